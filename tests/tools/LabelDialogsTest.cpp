// The label dialogs offscreen on a document with a session and labels, driven as a user drives them: clicks
// with and without Ctrl in the lists, keys typed into the name and pressed in the lists, the buttons.

#include "tools/DelLabelDialog.h"
#include "tools/GoToLabelDialog.h"
#include "tools/LabelSettingDialog.h"

#include "controls/KorvColorButton.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/core/SystemColors.h"
#include "platform/core/TextFormat.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/ListBox.h"
#include "resources/dialogs/DialogIds.h"
#include "resources/dialogs/ProgramTemplates.h"
#include "session/document/DocumentDialogs.h"
#include "session/document/LabelRecord.h"
#include "session/document/TavikDoc.h"
#include "tests/support/DialogItems.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/WidgetEvents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTimer>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Two different colours: labels given different ones make the properties dialog show the grey of
// COLOR_GRAYTEXT, and kBlue is also the colour then applied to both.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
// The code of a dialog the test's user left open.
constexpr int kLeftOpen = -2;

using testsupport::Item;

// Without an id this is the list of labels; the tests pass IDC_LABEL_ANALOG_CHANNELS or
// IDC_LABEL_DIGITAL_CHANNELS for the channel lists.
CListBox& List(CDialog& dialog, int id = IDC_LABEL_LIST) {
    return Item<CListBox>(dialog, id);
}

// Reads the text of every row, top row first; an empty list gives an empty vector.
std::vector<std::string> Rows(CListBox& list) {
    std::vector<std::string> rows;
    for (int row = 0; row < list.GetCount(); ++row) {
        std::string text;
        list.GetText(row, text);
        rows.push_back(text);
    }
    return rows;
}

// A left click on the row, with the modifiers held.
void ClickRow(CListBox& list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // A row that does not exist gives LB_ERR; the failed ASSERT then returns from this helper
    // only, and the calling test goes on without the click.
    CRect rect;
    ASSERT_NE(list.GetItemRect(row, &rect), LB_ERR);
    // The row's rectangle is in the list's coordinates, but mouse events go to the viewport, which
    // sits inside the list's frame. So the centre is shifted by the viewport's top left: a
    // rectangle 0..100 by 20..36 with the viewport at (1, 1) is clicked at (49, 27).
    const QPoint at = QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2) -
                      list.viewport()->geometry().topLeft();
    // A press followed by a release at the same place is a click; with Ctrl held, the click
    // toggles the row's selection instead of replacing the selection.
    testsupport::SendMouse(*list.viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton,
                           modifiers);
    testsupport::SendMouse(*list.viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton,
                           modifiers);
}

// Row 1 selected by a click, then row 3 selected and deselected again with Ctrl: row 1 is the only one
// selected while row 3 holds the keyboard focus.
void LeaveRowOneSelectedAndRowThreeFocused(CListBox& list) {
    // The second Ctrl click on row 3 takes it out of the selection but leaves the focus on it.
    // GetCurSel then answers 3, the focused row, although only row 1 is selected; the asserts
    // check that this state was reached before a test relies on it.
    ClickRow(list, 1);
    ClickRow(list, 3, Qt::ControlModifier);
    ClickRow(list, 3, Qt::ControlModifier);
    ASSERT_EQ(list.GetSelItems(), std::vector<int>{1});
    ASSERT_EQ(list.GetCurSel(), 3);
}

// One key press per character, with the character's code as the key and the character itself as
// the typed text.
void Type(QWidget& widget, const QString& text) {
    for (const QChar character : text)
        testsupport::PressKey(widget, character.unicode(), Qt::NoModifier, QString(character));
}

// Runs the properties dialog modally on the document's records, as the shell does, with the user's actions
// once it shows.
class ModalLabelDialogs : public DocumentDialogs {
public:
    // The document is held by reference and must outlive this object.
    explicit ModalLabelDialogs(const CTavikDoc& document) : m_document(document) {}

    // Never chooses a session: it answers false and leaves the output string as it is.
    bool ChooseSessionToOpen(const std::string&, std::string*) override { return false; }
    // The dialog edits the records passed in, and Records points at them so the test's checks can
    // read the working values.
    bool EditLabelRecords(LabelRecord* records, int count, int index) override {
        Records = records;
        CLabelSettingDialog dialog(records, count, index, &m_document);
        // The zero timer runs the user's actions only once DoModal has entered its loop. If the
        // user leaves the dialog shown, done(kLeftOpen) ends the loop so the test cannot hang, and
        // the call answers false because kLeftOpen is not IDOK.
        QTimer::singleShot(0, &dialog, [&] {
            User(dialog);
            if (dialog.isVisible())
                dialog.done(kLeftOpen);
        });
        // Only Apply's IDOK counts as accepted; Cancel and a dialog left open both give false.
        return dialog.DoModal() == IDOK;
    }

    // Must be set before the document edits labels, because calling an empty std::function throws
    // std::bad_function_call.
    std::function<void(CLabelSettingDialog&)> User;
    // The records the dialog edits, while it runs.
    LabelRecord* Records = nullptr;

private:
    const CTavikDoc& m_document;
};

class LabelDialogsTest : public testing::Test {
protected:
    // The dialog templates are registered once for the suite, before any test creates a dialog
    // from them.
    static void SetUpTestSuite() { RegisterProgramTemplates(); }

    LabelDialogsTest() {
        platform::InstallShellServices(&m_shell);
        SetSystemColors(DefaultSystemColors());
    }
    // Takes back the document dialogs a test installed, so a later test cannot reach the
    // ModalLabelDialogs of a finished one.
    ~LabelDialogsTest() override {
        InstallDocumentDialogs(nullptr);
        platform::InstallShellServices(nullptr);
    }

    // A session of the channels and samples given, showing samples 0 .. 1000.
    void Open(int analog, int digital, std::int64_t samples = 2000) {
        // The session pair is written to the temporary folder and then opened. A failed open ends
        // only this helper through the ASSERT.
        testsupport::SessionPairRecipe recipe;
        recipe.analogCount = analog;
        recipe.digitalCount = digital;
        recipe.sampleCount = samples;
        testsupport::WriteSessionPair(m_dir.File("s.gv"), recipe);
        m_doc.OpenSession(m_dir.File("s.gv"));
        ASSERT_TRUE(m_doc.HasSession());
        m_doc.SetViewRange(0, 1000);
    }

    // Labels "L0", "L1"... at the positions, each with its record changed by change.
    void AddLabels(
        const std::vector<double>& positions,
        const std::function<void(int, LabelRecord&)>& change = [](int, LabelRecord&) {}) {
        // Each record starts with its name and position, then change may alter it. For example,
        // {100, 200} gives L0 at 100 and L1 at 200, and the count is set to 2 only after every
        // SetLabel.
        for (int index = 0; index < static_cast<int>(positions.size()); ++index) {
            LabelRecord record;
            record.Name = FormatText("L%d", index);
            record.Position = positions[static_cast<std::size_t>(index)];
            change(index, record);
            ASSERT_TRUE(m_doc.SetLabel(index, &record));
        }
        m_doc.SetLabelCount(static_cast<int>(positions.size()));
    }

    // The names in the document's index order, which is the order the dialogs list them in.
    std::vector<std::string> LabelNames() const {
        std::vector<std::string> names;
        for (int index = 0; index < m_doc.GetLabelCount(); ++index)
            names.push_back(m_doc.GetLabelName(index));
        return names;
    }

    // The bindings of channels first .. first + count - 1 of the label.
    std::vector<int> Bindings(int label, int first, int count) const {
        std::vector<int> bindings;
        for (int channel = first; channel < first + count; ++channel)
            bindings.push_back(m_doc.GetLabelChannel(label, channel));
        return bindings;
    }

    template <class Dialog>
    std::unique_ptr<Dialog> Show(int templateId) {
        // The dialog is created modeless and shown. A failed Create is only an EXPECT, so the
        // dialog is still returned.
        auto dialog = std::make_unique<Dialog>(&m_doc);
        EXPECT_TRUE(dialog->Create(templateId));
        dialog->show();
        return dialog;
    }

    testsupport::TempDir m_dir;
    testsupport::RecordingShell m_shell;
    CTavikDoc m_doc;
};

TEST_F(LabelDialogsTest, DeletingRowsOneThreeAndFourOfSixLeavesTheOthersInOrder) {
    Open(2, 3);
    AddLabels({100, 200, 300, 400, 500, 600});
    auto dialog = Show<CDelLabelDialog>(IDD_DEL_LABEL_DIALOG);
    CListBox& list = List(*dialog);
    CWnd& remove = *dialog->GetDlgItem(IDC_LABEL_ACTION);
    ASSERT_THAT(Rows(list), ElementsAre("L0", "L1", "L2", "L3", "L4", "L5"));
    EXPECT_FALSE(remove.IsWindowEnabled()) << "nothing is selected at first";

    ClickRow(list, 1);
    EXPECT_TRUE(remove.IsWindowEnabled());
    ClickRow(list, 3, Qt::ControlModifier);
    ClickRow(list, 4, Qt::ControlModifier);
    // One press removes all three selected rows, 1, 3 and 4, together.
    Item<CButton>(*dialog, IDC_LABEL_ACTION).click();

    EXPECT_THAT(LabelNames(), ElementsAre("L0", "L2", "L5"));
    // The records close up without gaps: index 2 now holds L5, whose position was 600.
    EXPECT_EQ(m_doc.GetLabelPosition(2), 600);
    EXPECT_THAT(Rows(list), ElementsAre("L0", "L2", "L5"));
    EXPECT_FALSE(remove.IsWindowEnabled()) << "the refilled list has no selection";
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";

    Item<CButton>(*dialog, IDC_LABEL_CLOSE).click();
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(LabelDialogsTest, DeleteTakesTheSelectedRowNotTheFocusedOne) {
    Open(2, 3);
    AddLabels({100, 200, 300, 400, 500, 600});
    auto dialog = Show<CDelLabelDialog>(IDD_DEL_LABEL_DIALOG);
    LeaveRowOneSelectedAndRowThreeFocused(List(*dialog));

    Item<CButton>(*dialog, IDC_LABEL_ACTION).click();
    // Only L1, the selected row, is gone; L3, which held the focus, stays.
    EXPECT_THAT(LabelNames(), ElementsAre("L0", "L2", "L3", "L4", "L5"));
}

// The range is cut at the start of the recording, not shifted: each press halves the span.
TEST_F(LabelDialogsTest, GoToCentresTheViewOnTheFirstLabelAndStaysOpen) {
    Open(2, 3);
    AddLabels({10, 1500});
    auto dialog = Show<CGoToLabelDialog>(IDD_GO_TO_LABEL_DIALOG);
    // The first row is selected at the start, so Go acts on the label at 10.
    EXPECT_EQ(List(*dialog).GetCurSel(), 0);
    CButton& go = Item<CButton>(*dialog, IDC_LABEL_ACTION);

    // The expected ends agree with the span being kept, centred on 10 and cut at 0. A span of 1000
    // gives -490..510, kept as 0..510; a span of 510 then gives -245..265, kept as 0..265.
    go.click();
    EXPECT_EQ(m_doc.GetViewStart(), 0);
    EXPECT_EQ(m_doc.GetViewEnd(), 510);
    go.click();
    EXPECT_EQ(m_doc.GetViewStart(), 0);
    EXPECT_EQ(m_doc.GetViewEnd(), 265);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(LabelDialogsTest, PropertiesShowAndEditTheSelectedRowNotTheFocusedOne) {
    Open(2, 3);
    AddLabels({100, 200, 300, 400, 500, 600});
    ModalLabelDialogs dialogs(m_doc);
    InstallDocumentDialogs(&dialogs);
    dialogs.User = [](CLabelSettingDialog& dialog) {
        CListBox& list = List(dialog);
        LeaveRowOneSelectedAndRowThreeFocused(list);
        CEdit& name = Item<CEdit>(dialog, IDC_LABEL_NAME);
        // The name box shows the selected label, L1, and not L3, the focused one.
        EXPECT_EQ(name.GetWindowText(), "L1");
        // The typed x goes after the existing name, and the list row is renamed as the key is
        // typed.
        Type(name, "x");
        EXPECT_THAT(Rows(list), ElementsAre("L0", "L1x", "L2", "L3", "L4", "L5"));
        EXPECT_EQ(list.GetSelItems(), std::vector<int>{1}) << "the renamed row is selected again";
        Item<CButton>(dialog, IDC_LABEL_APPLY).click();
    };

    // EditLabels reaches the installed ModalLabelDialogs; the Apply press inside User is what
    // writes the names back.
    m_doc.EditLabels(0);
    EXPECT_THAT(LabelNames(), ElementsAre("L0", "L1x", "L2", "L3", "L4", "L5"));
}

// The name shown for several labels is the dialog's own write: the first key typed after it renames them.
TEST_F(LabelDialogsTest, TwoDifferentLabelsShowNoNameAndGreyAndTypingRenamesBothUntilCancelled) {
    Open(2, 3);
    // Both labels bind channels 1 and 33 and differ in colour, so with both selected the colour
    // box shows grey.
    AddLabels({100, 200}, [](int index, LabelRecord& record) {
        record.Color = index == 0 ? kRed : kBlue;
        record.Channel[1] = 1;
        record.Channel[33] = 1;
    });
    ModalLabelDialogs dialogs(m_doc);
    InstallDocumentDialogs(&dialogs);
    const auto renameBoth = [](CLabelSettingDialog& dialog) {
        Item<CButton>(dialog, IDC_LABEL_SELECT_ALL_LABELS).click();
        CEdit& name = Item<CEdit>(dialog, IDC_LABEL_NAME);
        EXPECT_EQ(name.GetWindowText(), "");
        EXPECT_EQ(Item<CKorvColorButton>(dialog, IDC_LABEL_COLOR).GetColor(), GetSysColor(COLOR_GRAYTEXT));
        Type(name, "N");
        EXPECT_THAT(Rows(List(dialog)), ElementsAre("N", "N"));
        EXPECT_EQ(List(dialog).GetSelItems(), (std::vector<int>{0, 1}));
    };

    dialogs.User = [&](CLabelSettingDialog& dialog) {
        renameBoth(dialog);
        // The picture of the dialog with both labels selected, to look at it as a user would.
        if (const char* png = std::getenv("TAVIK_LABEL_DIALOG_PNG")) {
            EXPECT_TRUE(dialog.grab().save(QString::fromUtf8(png)));
        }
        // Cancel throws the typed name away: the document keeps L0 and L1.
        Item<CButton>(dialog, IDC_LABEL_CANCEL).click();
    };
    m_doc.EditLabels(0);
    EXPECT_THAT(LabelNames(), ElementsAre("L0", "L1"));

    dialogs.User = [&](CLabelSettingDialog& dialog) {
        renameBoth(dialog);
        // Setting the button's colour and sending UWM_KORV_BUTTON_CLICKED with the colour as
        // lparam is how the test picks a colour for both selected labels.
        Item<CKorvColorButton>(dialog, IDC_LABEL_COLOR).SetColor(kBlue);
        dialog.SendMessage(UWM_KORV_BUTTON_CLICKED, IDC_LABEL_COLOR, static_cast<LPARAM>(kBlue));
        Item<CButton>(dialog, IDC_LABEL_APPLY).click();
    };
    m_doc.EditLabels(0);
    EXPECT_THAT(LabelNames(), ElementsAre("N", "N"));
    EXPECT_EQ(m_doc.GetLabelColor(0), kBlue);
    EXPECT_EQ(m_doc.GetLabelColor(1), kBlue);
}

// The buttons act on both kinds of channel, the menus on one kind each; only the channels of the session are
// bound.
TEST_F(LabelDialogsTest, ChannelButtonsAndMenusSetTheBindingsOfTheSelectedLabels) {
    Open(2, 3);
    AddLabels({100, 200, 300});
    ModalLabelDialogs dialogs(m_doc);
    InstallDocumentDialogs(&dialogs);
    // Reads the dialog's working records through Records, so it is only meaningful inside User,
    // while the dialog runs.
    const auto bound = [&](int label) {
        std::vector<int> channels;
        for (int channel = 0; channel < kLabelChannels; ++channel)
            if (dialogs.Records[label].Channel[channel])
                channels.push_back(channel);
        return channels;
    };
    dialogs.User = [&](CLabelSettingDialog& dialog) {
        // At opening only label 0 is selected. Two analog and three digital channels give slots 0,
        // 1 and 32 to 34; the other slots of kLabelChannels are never bound.
        Item<CButton>(dialog, IDC_LABEL_SELECT_ALL_CHANNELS).click();
        EXPECT_THAT(bound(0), ElementsAre(0, 1, 32, 33, 34));
        EXPECT_THAT(bound(1), ElementsAre()) << "only the selected label";

        // The menu commands reach the dialog as WM_COMMAND, here with the menu ids rather than the
        // button ids.
        dialog.SendMessage(WM_COMMAND, ID_LABEL_SELECT_ALL_LABELS, 0);
        EXPECT_EQ(List(dialog).GetSelCount(), 3);
        dialog.SendMessage(WM_COMMAND, ID_LABEL_SELECT_ALL_DIGITAL, 0);
        EXPECT_THAT(bound(2), ElementsAre(32, 33, 34));
        EXPECT_THAT(bound(1), ElementsAre(32, 33, 34)) << "the analog bindings stay";
        dialog.SendMessage(WM_COMMAND, ID_LABEL_SELECT_ALL_ANALOG, 0);
        EXPECT_THAT(bound(1), ElementsAre(0, 1, 32, 33, 34));
        dialog.SendMessage(WM_COMMAND, ID_LABEL_CLEAR_ANALOG, 0);
        EXPECT_THAT(bound(1), ElementsAre(32, 33, 34));

        // Clearing the label selection leaves row 0 selected, so the clear-channels button affects
        // label 0 only.
        dialog.SendMessage(WM_COMMAND, ID_LABEL_CLEAR_LABELS, 0);
        EXPECT_EQ(List(dialog).GetSelItems(), std::vector<int>{0});
        Item<CButton>(dialog, IDC_LABEL_CLEAR_CHANNELS).click();
        EXPECT_THAT(bound(0), ElementsAre());
        EXPECT_THAT(bound(1), ElementsAre(32, 33, 34));
        Item<CButton>(dialog, IDC_LABEL_APPLY).click();
    };

    m_doc.EditLabels(0);
    // After Apply, label 0 has no channel bound at all, while label 2 keeps the digital bindings
    // it was given.
    EXPECT_THAT(Bindings(0, 0, kLabelChannels), ElementsAreArray(std::vector<int>(kLabelChannels, 0)));
    EXPECT_EQ(m_doc.GetLabelChannel(2, 34), 1);
}

// Both labels bind different analog channels; Ctrl+A in the digital list binds and unbinds all 64 digital
// channels of both, and the analog bindings stay as they were.
TEST_F(LabelDialogsTest, CtrlATwiceInTheDigitalListBindsThenUnbindsEveryDigitalChannel) {
    Open(32, 64);
    AddLabels({100, 200}, [](int index, LabelRecord& record) {
        // Label 0 binds analog channel 0 and label 1 binds analog channel 31; both bind digital
        // slot 40.
        record.Channel[index == 0 ? 0 : 31] = 1;
        record.Channel[40] = 1;
    });
    ModalLabelDialogs dialogs(m_doc);
    InstallDocumentDialogs(&dialogs);
    const auto digitalBindings = [&](int label) {
        // The slots from kAnalogSlots on are the digital ones: 64 values for the 64 digital
        // channels opened here.
        const auto& channel = dialogs.Records[label].Channel;
        return std::vector<int>(channel.begin() + kAnalogSlots, channel.end());
    };
    dialogs.User = [&](CLabelSettingDialog& dialog) {
        EXPECT_EQ(List(dialog, IDC_LABEL_ANALOG_CHANNELS).GetCount(), 32);
        CListBox& digital = List(dialog, IDC_LABEL_DIGITAL_CHANNELS);
        EXPECT_EQ(digital.GetCount(), 64);
        Item<CButton>(dialog, IDC_LABEL_SELECT_ALL_LABELS).click();

        // With both labels selected, the first Ctrl+A selects all 64 digital rows and binds every
        // digital channel of both labels. The second Ctrl+A clears the selection and with it every
        // digital binding, slot 40 included.
        testsupport::PressKey(digital, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(digital.GetSelCount(), 64);
        EXPECT_THAT(digitalBindings(0), ElementsAreArray(std::vector<int>(64, 1)));
        EXPECT_THAT(digitalBindings(1), ElementsAreArray(std::vector<int>(64, 1)));

        testsupport::PressKey(digital, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(digital.GetSelCount(), 0);
        Item<CButton>(dialog, IDC_LABEL_APPLY).click();
    };

    m_doc.EditLabels(0);
    for (const int label : {0, 1})
        EXPECT_THAT(Bindings(label, kAnalogSlots, kDigitalSlots), ElementsAreArray(std::vector<int>(64, 0)));
    // The analog bindings are untouched by the digital list: label 0 keeps channel 0 and label 1
    // keeps channel 31.
    std::vector<int> analog0(32, 0);
    analog0[0] = 1;
    std::vector<int> analog1(32, 0);
    analog1[31] = 1;
    EXPECT_THAT(Bindings(0, 0, kAnalogSlots), ElementsAreArray(analog0));
    EXPECT_THAT(Bindings(1, 0, kAnalogSlots), ElementsAreArray(analog1));
}

} // namespace
