#include "tools/TavikOpenFileDialog.h"
#include "tools/TavikSaveAsFileDialog.h"

#include "platform/core/ExclusiveFile.h"
#include "platform/core/ShellServices.h"
#include "session/document/TavikDoc.h"
#include "session/settings/ProgramGlobals.h"
#include "session/settings/SettingsFile.h"
#include "tests/support/FileDialogUser.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/WidgetEvents.h"
#include "tools/SessionPreview.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

using testsupport::PressKey;
using testsupport::SendMouse;

using Step = testsupport::FileDialogStep<CFileDialog>;
using testsupport::RunFileDialog;

Step Select(const char* name) {
    return [name](CFileDialog& dialog) {
        return testsupport::SelectFileInDialog(dialog, QString::fromUtf8(name));
    };
}

// Types a folder's name and presses Open: the dialog enters the folder.
Step Enter(const char* folder) {
    return [folder](CFileDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QString::fromUtf8(folder));
        static_cast<QDialog&>(dialog).accept();
        return true;
    };
}

Step Do(std::function<void(CFileDialog&)> action) {
    return [action](CFileDialog& dialog) {
        action(dialog);
        return true;
    };
}

// The preview of either dialog.
CTavikPreView& PreviewOf(const CFileDialog& dialog) {
    for (const UINT id : {CTavikOpenFileDialog::IDC_PREVIEW, CTavikSaveAsFileDialog::IDC_PREVIEW})
        if (auto* preview = dynamic_cast<CTavikPreView*>(dialog.GetDlgItem(static_cast<int>(id))))
            return *preview;
    throw std::logic_error("the dialog has no preview");
}

// A click of the left button in the middle of a widget.
void Click(QWidget& widget) {
    const QPoint centre = widget.rect().center();
    SendMouse(widget, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
}

class FileDialogsTest : public testing::Test {
protected:
    void SetUp() override {
        platform::InstallShellServices(&shell);
        std::filesystem::create_directory(dir.File("inner"));
        for (const char* name : {"a.gv", "b.gv", "inner/c.gv", "inner/d.gv"})
            testsupport::WriteSessionPair(dir.File(name), {});
        std::ofstream(dir.File("TAVIK_3.ini")) << "[OtherSettings]\n";
        g_strIniPath = dir.File("TAVIK_3.ini");
        g_bOpenFilePreView = TRUE;
    }
    void TearDown() override { platform::InstallShellServices(nullptr); }

    testsupport::TempDir dir;
    testsupport::RecordingShell shell;
};

// Entering a folder: the first file selected there is not previewed, the next one is.
TEST_F(FileDialogsTest, TheFirstSelectionAfterEnteringAFolderShowsNothing) {
    CTavikOpenFileDialog dialog(dir.Path());
    std::vector<bool> shown;
    const auto record = [&](CFileDialog& d) { shown.push_back(PreviewOf(d).GetSession() != nullptr); };
    RunFileDialog(dialog, {Select("a.gv"), Do(record), Enter("inner"), Do(record), Select("c.gv"), Do(record),
                           Select("d.gv"), Do(record), Do([](CFileDialog& d) { d.reject(); })});
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false, true}));
    EXPECT_FALSE(platform::IsHeldExclusively(dir.File("inner/d.gv")));
}

// The file selected in the folder left is no longer the dialog's: checking the box again in the new folder,
// before anything is selected there, previews nothing.
TEST_F(FileDialogsTest, NoFileOfTheFolderLeftIsPreviewed) {
    CTavikOpenFileDialog dialog(dir.Path());
    bool shown = true;
    const auto pressBox = [](CFileDialog& d) {
        Click(*d.GetDlgItem(CTavikOpenFileDialog::IDC_PREVIEW_CHECK)->Widget());
    };
    RunFileDialog(dialog, {Select("a.gv"), Enter("inner"), Do(pressBox), Do(pressBox),
                           Do([&](CFileDialog& d) { shown = PreviewOf(d).GetSession() != nullptr; }),
                           Do([](CFileDialog& d) { d.reject(); })});
    EXPECT_FALSE(shown);
    EXPECT_FALSE(platform::IsHeldExclusively(dir.File("a.gv")));
}

// The check box is pressed off and on again: unchecked, nothing is opened; its state is kept in the settings
// file, and the next run starts as the last one left it.
TEST_F(FileDialogsTest, ThePreviewCheckBoxDecidesAndSurvivesARestart) {
    struct Seen {
        bool checked;
        bool shown;
        bool held;
    };
    std::vector<Seen> seen;
    const auto record = [&](CFileDialog& d) {
        auto* box = dynamic_cast<CKorvButton*>(d.GetDlgItem(CTavikOpenFileDialog::IDC_PREVIEW_CHECK));
        seen.push_back({box->GetCheck() == BST_CHECKED, PreviewOf(d).GetSession() != nullptr,
                        platform::IsHeldExclusively(dir.File("a.gv"))});
    };
    const auto pressBox = [](CFileDialog& d) {
        Click(*d.GetDlgItem(CTavikOpenFileDialog::IDC_PREVIEW_CHECK)->Widget());
    };
    {
        CTavikOpenFileDialog dialog(dir.Path());
        RunFileDialog(dialog, {Select("a.gv"), Do(record), Do(pressBox), Do(record), Select("b.gv"),
                               Select("a.gv"), Do(record), Do([](CFileDialog& d) { d.reject(); })});
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].checked && seen[0].shown && seen[0].held);
    for (const Seen& s : {seen[1], seen[2]})
        EXPECT_FALSE(s.checked || s.shown || s.held);
    EXPECT_EQ(ReadOpenFilePreView(), 0);

    g_bOpenFilePreView = TRUE;
    LoadSettings();
    EXPECT_FALSE(g_bOpenFilePreView);
    seen.clear();
    {
        CTavikOpenFileDialog dialog(dir.Path());
        RunFileDialog(dialog, {Select("a.gv"), Do(record), Do(pressBox), Do(record),
                               Do([](CFileDialog& d) { d.reject(); })});
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].checked || seen[0].shown);
    // Checking the box previews the file already selected.
    EXPECT_TRUE(seen[1].checked && seen[1].shown);
    EXPECT_EQ(ReadOpenFilePreView(), 1);
    EXPECT_FALSE(platform::IsHeldExclusively(dir.File("a.gv")));
}

// The preview lets the pair go as the name is accepted, so the document then opens it.
TEST_F(FileDialogsTest, TheDocumentOpensTheFileAcceptedAfterItsPreview) {
    CTavikOpenFileDialog dialog(dir.Path());
    bool previewed = false;
    ASSERT_EQ(RunFileDialog(dialog, {Select("a.gv"), Do([&](CFileDialog& d) {
                                         previewed = PreviewOf(d).GetSession() != nullptr;
                                         static_cast<QDialog&>(d).accept();
                                     })}),
              IDOK);
    EXPECT_TRUE(previewed);
    EXPECT_EQ(PreviewOf(dialog).GetSession(), nullptr);
    ASSERT_EQ(dialog.GetPathName(), dir.File("a.gv"));
    CTavikDoc document;
    document.OpenSession(dialog.GetPathName());
    EXPECT_TRUE(document.HasSession());
    EXPECT_TRUE(shell.MessageBoxes().empty());
}

// Pixels of the picture inside its frame that are not the background.
int PaintedPixels(CTavikPreView& preview) {
    const QImage picture = preview.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int painted = 0;
    for (int y = 2; y < picture.height() - 2; ++y)
        for (int x = 2; x < picture.width() - 2; ++x)
            painted += picture.pixel(x, y) != testsupport::ToQRgb(g_crViewColor) ? 1 : 0;
    return painted;
}

// The pair of the session open in the viewer is held by the document, so the preview cannot hold it: it
// shows the document's own session instead, and lets it be when the dialog ends.
TEST_F(FileDialogsTest, TheSessionOpenInTheViewerIsPreviewedFromTheDocument) {
    g_crViewColor = RGB(0, 0, 0);
    CTavikDoc document;
    document.OpenSession(dir.File("a.gv"));
    ASSERT_TRUE(document.HasSession());
    CTavikOpenFileDialog dialog(dir.Path(), &document);
    struct Seen {
        CSessionData* session;
        int painted;
    };
    std::vector<Seen> seen;
    const auto record = [&](CFileDialog& d) {
        seen.push_back({PreviewOf(d).GetSession(), PaintedPixels(PreviewOf(d))});
    };
    RunFileDialog(dialog, {Select("a.gv"), Do(record), Select("b.gv"), Do(record), Select("a.gv"), Do(record),
                           Do([](CFileDialog& d) { d.reject(); })});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].session, document.GetSession());
    EXPECT_GT(seen[0].painted, 0);
    // Another file is previewed by the dialog's own hold.
    EXPECT_NE(seen[1].session, nullptr);
    EXPECT_NE(seen[1].session, document.GetSession());
    EXPECT_EQ(seen[2].session, document.GetSession());
    EXPECT_EQ(seen[2].painted, seen[0].painted);
    EXPECT_TRUE(document.HasSession());
    EXPECT_EQ(PreviewOf(dialog).GetSession(), nullptr);
    EXPECT_TRUE(shell.MessageBoxes().empty());
}

// However a radio gets checked (a click, a press dragged off without a click, the arrow keys and the space
// bar), the choice and the preview's mode follow the radio that shows checked.
TEST_F(FileDialogsTest, TheSaveAsChoiceFollowsTheCheckedRadioByMouseAndByKeyboard) {
    SessionPreview session;
    ASSERT_TRUE(session.Load(dir.File("a.gv")));
    session.Session()->SetViewRange(100, 300);
    CTavikSaveAsFileDialog dialog(session.Session());
    dialog.SetInitialFolder(dir.Path());

    struct Seen {
        const char* after;
        bool fragmentChecked;
        BOOL fragment;
        int mode;
    };
    std::vector<Seen> seen;
    const auto radio = [](CFileDialog& d, UINT id) { return d.GetDlgItem(static_cast<int>(id))->Widget(); };
    const auto record = [&](const char* after) {
        return Do([&seen, &dialog, after](CFileDialog& d) {
            auto* fragment = dynamic_cast<CButton*>(d.GetDlgItem(CTavikSaveAsFileDialog::IDC_FRAGMENT));
            seen.push_back(
                {after, fragment->GetCheck() == BST_CHECKED, dialog.IsFragment(), PreviewOf(d).GetMode()});
        });
    };
    RunFileDialog(
        dialog,
        {record("opening"),
         Do([&](CFileDialog& d) { Click(*radio(d, CTavikSaveAsFileDialog::IDC_FRAGMENT)); }),
         record("a click on the fragment"), Do([&](CFileDialog& d) {
             QWidget& whole = *radio(d, CTavikSaveAsFileDialog::IDC_WHOLE_SESSION);
             SendMouse(whole, QEvent::MouseButtonPress, whole.rect().center(), Qt::LeftButton,
                       Qt::LeftButton);
             const QPoint away(whole.width() + 40, whole.height() + 40);
             SendMouse(whole, QEvent::MouseMove, away, Qt::NoButton, Qt::LeftButton);
             SendMouse(whole, QEvent::MouseButtonRelease, away, Qt::LeftButton, Qt::NoButton);
         }),
         record("a press on the whole session dragged off"), Do([&](CFileDialog& d) {
             QWidget& fragment = *radio(d, CTavikSaveAsFileDialog::IDC_FRAGMENT);
             fragment.setFocus();
             PressKey(fragment, Qt::Key_Up);
             PressKey(*QApplication::focusWidget(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
         }),
         record("up and space"), Do([&](CFileDialog& d) {
             QWidget& whole = *radio(d, CTavikSaveAsFileDialog::IDC_WHOLE_SESSION);
             whole.setFocus();
             PressKey(whole, Qt::Key_Down);
             PressKey(*QApplication::focusWidget(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
         }),
         record("down and space"), Do([](CFileDialog& d) { d.reject(); })});
    const std::vector<std::pair<const char*, bool>> expected = {
        {"opening", false},
        {"a click on the fragment", true},
        {"a press on the whole session dragged off", true},
        {"up and space", false},
        {"down and space", true}};
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(seen[i].after);
        EXPECT_EQ(seen[i].fragmentChecked, expected[i].second);
        EXPECT_EQ(seen[i].fragment, expected[i].second ? TRUE : FALSE);
        EXPECT_EQ(seen[i].mode,
                  expected[i].second ? CTavikPreView::kVisibleRange : CTavikPreView::kWholeRecording);
    }
    EXPECT_EQ(PreviewOf(dialog).GetSession(), session.Session());
}

} // namespace
