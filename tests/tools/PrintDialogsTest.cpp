// The print setup with its print options panel and the two editors, offscreen on a document with a session,
// driven as a user drives them: clicks on the check boxes and buttons, rows clicked and keys pressed in the
// legend's lists, Enter typed into the text editor.

#include "tools/DefinePrintCaptionDialog.h"
#include "tools/DefinePrintLegendDialog.h"
#include "tools/PrintSetupDialog.h"

#include "platform/core/SystemColors.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/MultiLineEdit.h"
#include "resources/dialogs/DialogIds.h"
#include "resources/dialogs/ProgramTemplates.h"
#include "session/document/TavikDoc.h"
#include "session/settings/ProgramGlobals.h"
#include "session/settings/SettingsFile.h"
#include "tests/support/DialogItems.h"
#include "tests/support/ModalUser.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPrinter>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

using testsupport::Item;

// The settings file as it stands before every test, with CR LF line endings and BlackPrint off;
// comparing against it byte for byte shows that nothing was written to the file.
constexpr char kSettings[] = "[ViewAndPrnSettings]\r\nBlackPrint=0\r\n";

// Reads in binary so the CR LF pairs come back unchanged for the byte-for-byte comparison.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A left click in the middle of the row.
void ClickRow(CListBox& list, int row) {
    CRect rect;
    // An ASSERT in a void helper returns from ClickRow alone; a row with no rectangle fails the
    // test without sending a click.
    ASSERT_NE(list.GetItemRect(row, &rect), LB_ERR);
    // The row's centre is shifted by the viewport's top-left within the list, because the mouse
    // events go to the viewport rather than to the list itself.
    const QPoint at = QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2) -
                      list.viewport()->geometry().topLeft();
    testsupport::SendMouse(*list.viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    // The release reports no buttons still held, which completes the click.
    testsupport::SendMouse(*list.viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

class PrintDialogsTest : public testing::Test {
protected:
    // Registered once for the suite, before any dialog is built from its template id.
    static void SetUpTestSuite() { RegisterProgramTemplates(); }

    // Each test starts with a recording shell and default system colours. It also gets its own
    // settings file holding kSettings, black ink off, and a landscape printer, so a switch to
    // portrait can be seen.
    PrintDialogsTest() {
        platform::InstallShellServices(&m_shell);
        SetSystemColors(DefaultSystemColors());
        // Settings reads and writes go to this file in the temporary directory.
        g_strIniPath = m_dir.File("TAVIK_3.ini");
        std::ofstream(g_strIniPath, std::ios::binary) << kSettings;
        g_bBlackPrint = FALSE;
        m_printer.setPageOrientation(QPageLayout::Landscape);
    }
    // Clears the globals the constructor set, so a later test sees neither this settings path nor
    // a black ink left on by OK.
    ~PrintDialogsTest() override {
        platform::InstallShellServices(nullptr);
        g_strIniPath.clear();
        g_bBlackPrint = FALSE;
    }

    // Writes a session pair with the given channel counts and opens it; the ASSERT only leaves
    // this helper, so a caller continues even if the session failed to open.
    void Open(int analog, int digital) {
        testsupport::SessionPairRecipe recipe;
        recipe.analogCount = analog;
        recipe.digitalCount = digital;
        testsupport::WriteSessionPair(m_dir.File("s.gv"), recipe);
        m_doc.OpenSession(m_dir.File("s.gv"));
        ASSERT_TRUE(m_doc.HasSession());
    }

    testsupport::TempDir m_dir;
    testsupport::RecordingShell m_shell;
    QPrinter m_printer{QPrinter::HighResolution};
    // Members are destroyed in reverse order, so the document goes before the printer, the shell
    // and the temporary directory that holds its files.
    CTavikDoc m_doc;
};

// The user switches the caption on, writes two lines into its editor (Enter starts the second), switches
// black ink on, switches the legend on and picks analog channel 1 alone for it, and ends the setup with OK or
// Cancel: only OK changes the document, the settings file and the program's black ink.
TEST_F(PrintDialogsTest, OkWritesTheOptionsBackAndCancelLeavesEverythingAsItWas) {
    // Cancel runs first, then OK. Each round reopens the session and sets every option again, so
    // both rounds start from the same state.
    for (const int ending : {IDCANCEL, IDOK}) {
        Open(2, 2);
        // Starting state: caption off with a prior text, info on, legend off, legend flag 0 set
        // and flag 1 clear.
        m_doc.SetPrintCaption(0);
        m_doc.SetPrintCaptionText("старый");
        m_doc.SetPrintInfo(1);
        m_doc.SetPrintInfoText("i");
        m_doc.SetPrintLegend(0);
        m_doc.SetPrintLegendChannel(0, 1);
        m_doc.SetPrintLegendChannel(1, 0);

        // Each step runs when a dialog of its type shows, in the order given; Done checks that
        // every step ran.
        testsupport::ModalUser user;
        user.Then<CPrintSetupDialog>([](CPrintSetupDialog& dialog) {
                auto& caption = Item<CButton>(dialog, IDC_PRINT_CAPTION);
                auto& defineCaption = Item<CButton>(dialog, IDC_PRINT_DEFINE_CAPTION);
                EXPECT_EQ(caption.GetCheck(), 0);
                // A define button is enabled only while its check box is on, so caption's is off
                // here, info's is on and legend's is off.
                EXPECT_FALSE(defineCaption.IsWindowEnabled());
                EXPECT_EQ(Item<CButton>(dialog, IDC_PRINT_INFO).GetCheck(), 1);
                EXPECT_TRUE(Item<CButton>(dialog, IDC_PRINT_DEFINE_INFO).IsWindowEnabled());
                EXPECT_FALSE(Item<CButton>(dialog, IDC_PRINT_DEFINE_LEGEND).IsWindowEnabled());
                // Ticking the caption box enables its define button straight away.
                caption.click();
                EXPECT_TRUE(defineCaption.IsWindowEnabled());
                Item<CButton>(dialog, IDC_PRINT_BLACK).click();
                // Opens the caption editor, handled by the next step; the legend editor that
                // follows is handled by the step after it.
                defineCaption.click();
                Item<CButton>(dialog, IDC_PRINT_LEGEND).click();
                Item<CButton>(dialog, IDC_PRINT_DEFINE_LEGEND).click();
            })
            .Then<CDefinePrintCaptionDialog>([](CDefinePrintCaptionDialog& editor) {
                EXPECT_EQ(editor.windowTitle().toStdString(), "Заголовок сессии");
                auto& text = Item<CMultiLineEdit>(editor, IDC_PRINT_TEXT);
                EXPECT_EQ(text.GetWindowText(), "старый");
                text.SetWindowText("Фидер");
                // The cursor goes to the end so that Enter and the 2 land after the new text; the
                // stored result is the text, a newline, then 2.
                text.moveCursor(QTextCursor::End);
                testsupport::PressKey(text, Qt::Key_Return, Qt::NoModifier, "\r");
                // Enter must stay in the editor as a line break and must not close the dialog
                // through a default button.
                ASSERT_TRUE(editor.isVisible()) << "Enter in the text starts a new line";
                testsupport::PressKey(text, Qt::Key_2, Qt::NoModifier, "2");
                Item<CButton>(editor, IDC_PRINT_TEXT_APPLY).click();
            })
            .Then<CDefinePrintLegendDialog>([](CDefinePrintLegendDialog& editor) {
                // Clicking analog row 1 clears flag 0 and sets flag 1, which OK then writes back
                // as channel 0 off and channel 1 on.
                ClickRow(Item<CListBox>(editor, IDC_LEGEND_ANALOG), 1);
                Item<CButton>(editor, IDC_LEGEND_APPLY).click();
            })
            .Then<CPrintSetupDialog>(
                [ending](CPrintSetupDialog& dialog) { Item<CButton>(dialog, ending).click(); });
        CPrintSetupDialog dialog(&m_doc, &m_printer);
        // DoModal returns the id of the button the last step clicked.
        EXPECT_EQ(dialog.DoModal(), ending);
        EXPECT_TRUE(user.Done());

        const bool ok = ending == IDOK;
        EXPECT_EQ(m_doc.GetPrintCaption(), ok ? 1 : 0) << ending;
        EXPECT_EQ(m_doc.GetPrintCaptionText(), ok ? "Фидер\n2" : "старый") << ending;
        // Info was never touched, so its text stays the same after either ending.
        EXPECT_EQ(m_doc.GetPrintInfoText(), "i");
        EXPECT_EQ(m_doc.GetPrintLegend(), ok ? 1 : 0) << ending;
        EXPECT_EQ(m_doc.GetPrintLegendChannel(0), ok ? 0 : 1) << ending;
        EXPECT_EQ(m_doc.GetPrintLegendChannel(1), ok ? 1 : 0) << ending;
        EXPECT_EQ(g_bBlackPrint, ok ? TRUE : FALSE) << ending;
        // Only OK writes BlackPrint to the settings file; after Cancel the file still equals
        // kSettings.
        if (ok)
            EXPECT_EQ(ReadBlackPrint(), 1);
        else
            EXPECT_EQ(ReadFile(g_strIniPath), kSettings) << "the settings file is left byte for byte";
    }
}

// With a null document, the caption and black ink controls are absent. OK still applies the
// orientation and writes nothing to the settings file.
TEST_F(PrintDialogsTest, WithoutADocumentOnlyThePrinterIsSetUp) {
    CPrintSetupDialog dialog(nullptr, &m_printer);
    // Created modeless, so the test drives it directly without a ModalUser.
    ASSERT_TRUE(dialog.Create(IDD_PRINT_SETUP_DIALOG));
    EXPECT_EQ(dialog.GetDlgItem(IDC_PRINT_CAPTION), nullptr);
    EXPECT_EQ(dialog.GetDlgItem(IDC_PRINT_BLACK), nullptr);
    auto& portrait = Item<CButton>(dialog, IDC_PRINT_SETUP_PORTRAIT);
    // Landscape starts checked because the fixture set the printer to landscape.
    EXPECT_EQ(Item<CButton>(dialog, IDC_PRINT_SETUP_LANDSCAPE).GetCheck(), 1);
    portrait.click();
    Item<CButton>(dialog, IDOK).click();
    EXPECT_EQ(m_printer.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(ReadFile(g_strIniPath), kSettings);
}

// Analog channel 0 and 2 and digital channel 33 are flagged; a click on analog row 1 leaves only channel 1 of
// the analog list flagged and the digital list as it was; Ctrl+A in each list then flags all 96.
TEST_F(PrintDialogsTest, TheLegendsFirstClickReplacesThatListsFlagsAndCtrlAFlagsEveryChannel) {
    // With 32 analog and 64 digital channels, flags 0 to 31 map to the analog rows and 32 to 95 to
    // the digital rows, so flag 33 is digital row 1.
    Open(32, 64);
    CDefinePrintLegendDialog dialog(&m_doc);
    // The flags are set before Create. Even so, the next check shows that the list selection
    // starts empty.
    for (const int channel : {0, 2, 33})
        dialog.SetLegendFlag(channel, 1);
    ASSERT_TRUE(dialog.Create(IDD_DEFINE_PRINT_LEGEND_DIALOG));
    dialog.show();
    auto& analog = Item<CListBox>(dialog, IDC_LEGEND_ANALOG);
    auto& digital = Item<CListBox>(dialog, IDC_LEGEND_DIGITAL);
    ASSERT_EQ(analog.GetCount(), 32);
    ASSERT_EQ(digital.GetCount(), 64);
    EXPECT_EQ(analog.GetSelCount(), 0) << "no entry starts selected";

    // The click replaces only the analog list's flags (0 and 2 go, 1 is set); flag 33 in the
    // digital list is untouched.
    ClickRow(analog, 1);
    for (int channel = 0; channel < CDefinePrintLegendDialog::kFlags; ++channel)
        EXPECT_EQ(dialog.GetLegendFlag(channel), channel == 1 || channel == 33 ? 1 : 0) << channel;

    testsupport::PressKey(analog, Qt::Key_A, Qt::ControlModifier);
    testsupport::PressKey(digital, Qt::Key_A, Qt::ControlModifier);
    for (int channel = 0; channel < CDefinePrintLegendDialog::kFlags; ++channel)
        EXPECT_EQ(dialog.GetLegendFlag(channel), 1) << channel;
    // Flag 96 lies one past the 32 + 64 channels and stays clear after both Ctrl+A presses.
    EXPECT_EQ(dialog.GetLegendFlag(96), 0);
}

} // namespace
