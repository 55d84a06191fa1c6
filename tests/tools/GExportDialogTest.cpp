// "Экспорт данных сессии в графический файл" offscreen on a document with a session, driven as a user drives
// it: the picture its view paints and keeps, the range radios, the file chooser, and saves into a temporary
// folder read back by an independent reader.

#include "tools/GExportDialog.h"

#include "platform/core/ShellServices.h"
#include "platform/core/SystemColors.h"
#include "platform/ui/PainterDC.h"
#include "platform/ui/QtMessageDelivery.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/dialogs/FileDialog.h"
#include "resources/dialogs/DialogIds.h"
#include "resources/dialogs/ProgramTemplates.h"
#include "session/document/TavikDoc.h"
#include "session/samples/GraphRulers.h"
#include "session/settings/ProgramGlobals.h"
#include "tests/support/DialogItems.h"
#include "tests/support/ModalUser.h"
#include "tests/support/PictureReaders.h"
#include "tests/support/ProcessEvents.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLineEdit>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using testsupport::Item;
using testsupport::ShellCall;

constexpr COLORREF kPaper = RGB(250, 240, 230);

void Click(CDialog& dialog, int id) {
    Item<CButton>(dialog, id).click();
}

// The picture as drawing it afresh gives it, colour by colour, top row first.
std::vector<COLORREF> FreshPicture(const CSessionData* session, int rangeMode) {
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    {
        CPainterDC dc(image);
        CGExportView::DrawPicture(&dc, session, rangeMode);
    }
    std::vector<COLORREF> pixels;
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) {
            const QRgb rgb = image.pixel(x, y);
            pixels.push_back(RGB(qRed(rgb), qGreen(rgb), qBlue(rgb)));
        }
    return pixels;
}

class GExportDialogTest : public testing::Test {
protected:
    // The worker reports from its own thread; the delivery stays for the rest of the program.
    static void SetUpTestSuite() {
        RegisterProgramTemplates();
        platform::InstallQtMessageDelivery();
    }

    GExportDialogTest() {
        platform::InstallShellServices(&m_shell);
        SetSystemColors(DefaultSystemColors());
        g_strDefaultDataFilePath = m_dir.Path() + "/";
        g_crPrnColor = kPaper;
        g_bDrawScale = TRUE;
        testsupport::SessionPairRecipe recipe;
        recipe.analogCount = 2;
        recipe.digitalCount = 1;
        recipe.sampleCount = 1000;
        testsupport::WriteSessionPair(m_dir.File("s.gv"), recipe);
        m_doc.OpenSession(m_dir.File("s.gv"));
        if (!m_doc.HasSession())
            throw std::runtime_error("the session did not open");
        m_doc.SetViewRange(100, 300);
    }
    ~GExportDialogTest() override { platform::InstallShellServices(nullptr); }

    CSessionData* Session() const { return m_doc.GetSession(); }

    // Runs the dialog with the user's steps, the first of them on the dialog itself.
    void Run(CGExportDialog& dialog, testsupport::ModalUser& user) {
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(user.Done());
    }

    // Presses "Экспорт" and waits until the run has ended.
    static void Export(CGExportDialog& shown) {
        Click(shown, IDC_SESSION_EXPORT_START);
        CWnd& start = *shown.GetDlgItem(IDC_SESSION_EXPORT_START);
        EXPECT_TRUE(testsupport::ProcessEventsUntil([&] { return start.GetWindowText() == "Экспорт"; }));
    }

    testsupport::TempDir m_dir;
    testsupport::RecordingShell m_shell;
    CTavikDoc m_doc;
};

TEST_F(GExportDialogTest, OpensOnTheWholeSessionWithAFileNamedAfterTheSession) {
    CGExportDialog dialog(Session());
    testsupport::ModalUser user;
    user.Then<CGExportDialog>([&](CGExportDialog& shown) {
        // Session 7 of device 11, two analog and one digital channel.
        EXPECT_EQ(shown.GetDlgItem(IDC_SESSION_EXPORT_PATH)->GetWindowText(), m_dir.Path() + "/7_11_2_1.bmp");
        EXPECT_EQ(Item<CButton>(shown, IDC_SESSION_EXPORT_WHOLE).GetCheck(), BST_CHECKED);
        EXPECT_EQ(Item<CButton>(shown, IDC_SESSION_EXPORT_FRAGMENT).GetCheck(), BST_UNCHECKED);
        Click(shown, IDC_SESSION_EXPORT_CLOSE);
    });
    Run(dialog, user);
}

// Every paint draws the picture afresh and keeps exactly what it drew; the radios switch the range and the
// kept picture with it.
TEST_F(GExportDialogTest, TheViewKeepsThePictureOfItsRangeAsItLastPaintedIt) {
    const std::vector<COLORREF> whole = FreshPicture(Session(), CGExportView::kWholeSession);
    const std::vector<COLORREF> fragment = FreshPicture(Session(), CGExportView::kVisibleRange);
    ASSERT_NE(whole, fragment);
    EXPECT_EQ(whole[0], kPaper);
    EXPECT_NE(std::ranges::count_if(whole, [](COLORREF colour) { return colour != kPaper; }), 0);

    CGExportDialog dialog(Session());
    testsupport::ModalUser user;
    user.Then<CGExportDialog>([&](CGExportDialog& shown) {
        auto& view = dynamic_cast<CGExportView&>(*shown.GetDlgItem(IDC_SESSION_EXPORT_PREVIEW));
        EXPECT_TRUE(view.GetPixels() == whole);
        // The window shows the picture stretched over it: mostly the paper colour, inside the frame.
        const QImage window = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        int paper = 0;
        for (int y = 2; y < window.height() - 2; ++y)
            for (int x = 2; x < window.width() - 2; ++x)
                paper += window.pixel(x, y) == qRgb(250, 240, 230) ? 1 : 0;
        EXPECT_GT(paper, (window.width() - 4) * (window.height() - 4) / 2);
        Click(shown, IDC_SESSION_EXPORT_FRAGMENT);
        EXPECT_TRUE(view.GetPixels() == fragment);
        Click(shown, IDC_SESSION_EXPORT_WHOLE);
        EXPECT_TRUE(view.GetPixels() == whole);
        Click(shown, IDC_SESSION_EXPORT_CLOSE);
    });
    Run(dialog, user);
}

// A curve of the paper's colour would vanish from the picture: it is drawn in the frame colour.
TEST_F(GExportDialogTest, ACurveOfThePapersColourIsDrawnInTheFrameColour) {
    constexpr COLORREF kFrame = RGB(0, 200, 0);
    // The digital channel's trace, which lies inside the plot.
    g_crPrnColor = Session()->GetChannelColor(32);
    g_crPrnRuleTextAndScaleColor = kFrame;
    g_bDrawScale = FALSE;
    const std::vector<COLORREF> picture = FreshPicture(Session(), CGExportView::kVisibleRange);
    g_crPrnRuleTextAndScaleColor = RGB(0, 0, 0);

    // Inside the plot, clear of the rulers' axes along its top and left edges.
    const auto countInPlot = [&picture](COLORREF colour) {
        int found = 0;
        for (int y = kTimeRulerHeight + 2; y < kPictureHeight; ++y)
            for (int x = kValueRulerWidth + 2; x < kPictureWidth; ++x)
                found += picture[static_cast<std::size_t>(y * kPictureWidth + x)] == colour ? 1 : 0;
        return found;
    };
    EXPECT_GT(countInPlot(kFrame), 100);
}

// The saved file holds the very picture the view shows, the fragment here, read back by an independent
// reader; the progress and status are reset and the controls given back.
TEST_F(GExportDialogTest, ASavedBmpHoldsThePictureTheViewShows) {
    const std::string path = m_dir.File("picture.bmp");
    CGExportDialog dialog(Session());
    testsupport::ModalUser user;
    user.Then<CGExportDialog>([&](CGExportDialog& shown) {
        Item<CEdit>(shown, IDC_SESSION_EXPORT_PATH).SetWindowText(path);
        Click(shown, IDC_SESSION_EXPORT_FRAGMENT);
        Export(shown);
        EXPECT_EQ(shown.GetDlgItem(IDC_SESSION_EXPORT_STATUS)->GetWindowText(), "");
        for (const int id : {IDC_SESSION_EXPORT_WHOLE, IDC_SESSION_EXPORT_FRAGMENT, IDC_SESSION_EXPORT_PATH,
                             IDC_SESSION_EXPORT_BROWSE})
            EXPECT_TRUE(shown.GetDlgItem(id)->IsWindowEnabled()) << id;
        Click(shown, IDC_SESSION_EXPORT_CLOSE);
    });
    Run(dialog, user);

    EXPECT_THAT(m_shell.MessageBoxes(), ElementsAre(ShellCall{ShellCall::MessageBox, "OK", kProgramTitle,
                                                              MB_OK | MB_ICONINFORMATION, IDOK}));
    const std::optional<testsupport::DecodedPicture> saved = testsupport::ReadBmpWithPython(path);
    ASSERT_TRUE(saved);
    std::vector<COLORREF> read;
    for (int y = 0; y < saved->height; ++y)
        for (int x = 0; x < saved->width; ++x) {
            const std::uint32_t rgb = saved->At(x, y);
            read.push_back(RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF));
        }
    EXPECT_TRUE(read == FreshPicture(Session(), CGExportView::kVisibleRange));
}

TEST_F(GExportDialogTest, AFileThatCannotBeWrittenIsReportedAsAWriteError) {
    CGExportDialog dialog(Session());
    testsupport::ModalUser user;
    user.Then<CGExportDialog>([&](CGExportDialog& shown) {
        Item<CEdit>(shown, IDC_SESSION_EXPORT_PATH).SetWindowText(m_dir.File("missing/picture.jpg"));
        Export(shown);
        Click(shown, IDC_SESSION_EXPORT_CLOSE);
    });
    Run(dialog, user);
    EXPECT_THAT(m_shell.MessageBoxes(),
                ElementsAre(ShellCall{ShellCall::MessageBox, "Ошибка при записи файла", kProgramTitle,
                                      MB_OK | MB_ICONERROR, IDOK}));
}

// A name with an extension gives it, whatever its length; otherwise the last three characters stand for one.
TEST(GExportFileChoiceTest, TheNamesExtensionOrElseItsLastThreeCharactersAreTheDefaultExtension) {
    struct Case {
        const char* text;
        const char* extension;
        const char* name;
    };
    for (const Case& c :
         {Case{"/data/7_11_2_1.bmp", "bmp", "/data/7_11_2_1"}, Case{"a.jpg", "jpg", "a"},
          Case{"/d/снимок.jpg", "jpg", "/d/снимок"}, Case{"/d/снимок", "мок", "/d/сн"},
          Case{"abcd", "bcd", ""}, Case{"abc", "", "abc"}, Case{"ая", "", "ая"}, Case{"", "", ""},
          Case{"/d/снимок.jpeg", "jpeg", "/d/снимок"}, Case{"/d/A.JPG", "JPG", "/d/A"}}) {
        SCOPED_TRACE(c.text);
        const CGExportDialog::FileChoice choice = CGExportDialog::FileChoiceOf(c.text);
        EXPECT_EQ(choice.defaultExtension, c.extension);
        EXPECT_EQ(choice.fileName, c.name);
    }
}

// The chooser lists the kind of the current name first (a JPEG for ".JPEG" as for ".jpg") and adds the
// current extension to a bare name.
TEST_F(GExportDialogTest, TheChooserOffersTheCurrentKindFirstAndItsChoiceReplacesTheText) {
    CGExportDialog dialog(Session());
    testsupport::ModalUser user;
    user.Then<CGExportDialog>([&](CGExportDialog& shown) {
            Item<CEdit>(shown, IDC_SESSION_EXPORT_PATH).SetWindowText(m_dir.File("old.JPEG"));
            Click(shown, IDC_SESSION_EXPORT_BROWSE);
            EXPECT_EQ(shown.GetDlgItem(IDC_SESSION_EXPORT_PATH)->GetWindowText(), m_dir.File("chosen.JPEG"));
            Click(shown, IDC_SESSION_EXPORT_CLOSE);
        })
        .Then<CFileDialog>([&](CFileDialog& files) {
            EXPECT_EQ(files.defaultSuffix().toStdString(), "JPEG");
            ASSERT_FALSE(files.nameFilters().isEmpty());
            EXPECT_EQ(files.nameFilters().first().toStdString(), "JPG Files (*.jpg)");
            auto* name = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            EXPECT_EQ(name->text().toStdString(), "old");
            name->setText("chosen");
            static_cast<QDialog&>(files).accept();
        });
    Run(dialog, user);
}

} // namespace
