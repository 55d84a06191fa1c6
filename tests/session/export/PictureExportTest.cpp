// The picture export's worker on a picture of known colours: the file type the name chooses, the picture the
// right way up as independent readers see it, what the dialog is told, and every way a run ends early.

#include "session/export/PictureExportThread.h"

#include "platform/core/ExclusiveFile.h"
#include "platform/core/MessageTarget.h"
#include "session/document/DocumentDialogs.h"
#include "session/document/MenuCommands.h"
#include "session/document/TavikDoc.h"
#include "session/settings/ProgramGlobals.h"
#include "tests/support/OtherProcess.h"
#include "tests/support/PictureReaders.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using ::testing::ElementsAre;
using testsupport::DecodedPicture;
using testsupport::ShellCall;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);

// Red in the top-left corner, blue in the bottom-left one, grey elsewhere: blocks of 64 x 64, large enough
// to keep their colour through JPEG's halving.
std::vector<COLORREF> CornerPicture() {
    std::vector<COLORREF> pixels(static_cast<std::size_t>(kPictureWidth) * kPictureHeight, kGrey);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            pixels[static_cast<std::size_t>(y) * kPictureWidth + x] = kRed;
            pixels[static_cast<std::size_t>(kPictureHeight - 1 - y) * kPictureWidth + x] = kBlue;
        }
    return pixels;
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Near(std::uint32_t rgb, COLORREF expected) {
    const auto differs = [](int a, int b) { return std::abs(a - b) > 12; };
    return !differs(static_cast<int>(rgb >> 16 & 0xFF), GetRValue(expected)) &&
           !differs(static_cast<int>(rgb >> 8 & 0xFF), GetGValue(expected)) &&
           !differs(static_cast<int>(rgb & 0xFF), GetBValue(expected));
}

// The dialog's side of a run: what the worker sends it, the status texts as they read during the call, and
// a stop pressed when the progress reaches a position.
class RecordingDialog : public CMessageTarget {
public:
    std::vector<WPARAM> Ranges;
    std::vector<WPARAM> Positions;
    std::vector<std::string> Statuses;
    std::vector<WPARAM> Results;
    std::optional<WPARAM> StopAt;

    void Reset() {
        Ranges.clear();
        Positions.clear();
        Statuses.clear();
        Results.clear();
        StopAt.reset();
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == UM_PROGRESS_RANGE)
            Ranges.push_back(wParam);
        else if (message == UM_PROGRESS_POS)
            Positions.push_back(wParam);
        else if (message == UM_STATUS_TEXT)
            Statuses.emplace_back(reinterpret_cast<const char*>(lParam));
        else if (message == UM_EXPORT_DONE)
            Results.push_back(wParam);
        if (message == UM_PROGRESS_POS && StopAt == wParam)
            g_bStopPictureExport = 1;
        return 0;
    }
};

class PictureExportTest : public ::testing::Test {
protected:
    PictureExportTest() {
        platform::InstallShellServices(&m_shell);
        g_bStopPictureExport = 0;
    }
    ~PictureExportTest() override {
        platform::InstallShellServices(nullptr);
        g_bStopPictureExport = 0;
    }

    // Runs the worker on the corner picture (or the pixels given) into path; the result it reported.
    std::optional<WPARAM> Export(const std::string& path, std::vector<COLORREF> pixels = CornerPicture()) {
        auto job = std::make_unique<PictureExportJob>();
        job->Dialog = &m_dialog;
        job->Pixels = std::move(pixels);
        job->Path = path;
        EXPECT_EQ(ExportPictureThread(std::move(job)), 0);
        EXPECT_EQ(m_dialog.Results.size(), 1u);
        return m_dialog.Results.empty() ? std::nullopt : std::optional<WPARAM>(m_dialog.Results.back());
    }

    testsupport::TempDir m_dir;
    testsupport::RecordingShell m_shell;
    RecordingDialog m_dialog;
};

// The file name's extension alone chooses the format, in any case: ".jpg" and ".jpeg" give a JPEG that djpeg
// decodes, anything else a BMP, a name merely ending in "jpg" and a name in a folder named like a JPEG file
// included.
TEST_F(PictureExportTest, AJpgOrJpegExtensionInAnyCaseGivesAJpegAndEitherFileKeepsTheCornersInPlace) {
    struct Case {
        const char* name;
        bool jpeg;
    };
    ASSERT_TRUE(std::filesystem::create_directory(m_dir.File("folder.jpg")));
    for (const Case& c : {Case{"a.jpg", true}, Case{"a.JPG", true}, Case{"a.jpeg", true},
                          Case{"a.JpEg", true}, Case{"a.bmp", false}, Case{"a.BMP", false},
                          Case{"ajpg", false}, Case{"a.jpg.bmp", false}, Case{"folder.jpg/a", false}}) {
        SCOPED_TRACE(c.name);
        m_dialog.Reset();
        const std::string path = m_dir.File(c.name);
        ASSERT_EQ(Export(path), std::optional<WPARAM>(kPictureExportDone));
        const std::string bytes = FileText(path);
        ASSERT_GE(bytes.size(), 2u);
        EXPECT_EQ(bytes.substr(0, 2), c.jpeg ? std::string("\xFF\xD8") : std::string("BM"));

        testsupport::BmpHeaders headers;
        const std::optional<DecodedPicture> picture =
            c.jpeg ? testsupport::DecodeJpegWithDjpeg(path) : testsupport::ReadBmpWithPython(path, &headers);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, 1024);
        EXPECT_EQ(picture->height, 768);
        if (!c.jpeg) {
            EXPECT_EQ(headers.bitsPerPixel, 24);
        }
        EXPECT_TRUE(Near(picture->At(0, 0), kRed)) << std::hex << picture->At(0, 0);
        EXPECT_TRUE(Near(picture->At(0, 767), kBlue)) << std::hex << picture->At(0, 767);
        EXPECT_TRUE(Near(picture->At(1023, 0), kGrey)) << std::hex << picture->At(1023, 0);
        std::filesystem::remove(path);
    }
}

// The bar sweeps its range as the rows are filled and is emptied at the end with the status line.
TEST_F(PictureExportTest, TheDialogSeesTheRowsGoByAndEverythingClearedAtTheEnd) {
    const std::string path = m_dir.File("p.bmp");
    ASSERT_EQ(Export(path), std::optional<WPARAM>(kPictureExportDone));
    EXPECT_THAT(m_dialog.Ranges, ElementsAre(kPictureExportProgressRange));
    EXPECT_THAT(m_dialog.Statuses, ElementsAre("Write " + path, ""));
    ASSERT_GE(m_dialog.Positions.size(), 2u);
    EXPECT_TRUE(std::is_sorted(m_dialog.Positions.begin(), m_dialog.Positions.end() - 1));
    EXPECT_EQ(m_dialog.Positions.end()[-2], kPictureExportProgressRange);
    EXPECT_EQ(m_dialog.Positions.back(), 0u);
    EXPECT_TRUE(m_shell.MessageBoxes().empty());
}

TEST_F(PictureExportTest, AnExistingFileIsAskedAboutAndNoKeepsIt) {
    const std::string path = m_dir.File("old.bmp");
    std::ofstream(path) << "old";
    m_shell.PlanAnswers({IDNO});
    EXPECT_EQ(Export(path), std::optional<WPARAM>(kPictureExportStopped));
    EXPECT_EQ(FileText(path), "old");
    EXPECT_TRUE(m_dialog.Ranges.empty());
    EXPECT_THAT(
        m_shell.MessageBoxes(),
        ElementsAre(ShellCall{ShellCall::MessageBox, "Файл " + path + " уже существует. Перезаписать его?",
                              kProgramTitle, MB_YESNO | MB_ICONQUESTION, IDNO}));

    m_dialog.Reset();
    m_shell.PlanAnswers({IDYES});
    EXPECT_EQ(Export(path), std::optional<WPARAM>(kPictureExportDone));
    EXPECT_EQ(FileText(path).substr(0, 2), "BM");
}

// The flag is read before every row and once more before the save; a stop at either writes nothing.
TEST_F(PictureExportTest, AStopBetweenRowsOrBeforeTheSaveWritesNothing) {
    for (const WPARAM stopAt : {WPARAM{3}, kPictureExportProgressRange}) {
        SCOPED_TRACE(stopAt);
        m_dialog.Reset();
        m_dialog.StopAt = stopAt;
        const std::string path = m_dir.File("stopped.jpg");
        EXPECT_EQ(Export(path), std::optional<WPARAM>(kPictureExportStopped));
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(m_dialog.Positions.back(), 0u);
        EXPECT_EQ(m_dialog.Statuses.back(), "");
        g_bStopPictureExport = 0;
    }
}

TEST_F(PictureExportTest, NoPictureOrNoPathIsNothingToExport) {
    EXPECT_EQ(Export(""), std::optional<WPARAM>(kPictureExportNothing));
    m_dialog.Reset();
    EXPECT_EQ(Export(m_dir.File("x.bmp"), {}), std::optional<WPARAM>(kPictureExportNothing));
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("x.bmp")));
    EXPECT_TRUE(m_dialog.Ranges.empty());
}

// The open session's own file is refused like any file the program holds, and so is a folder the user may not
// write in (tried as an ordinary user: root writes anywhere).
TEST_F(PictureExportTest, AHeldFileOrAReadOnlyFolderEndsWithAWriteError) {
    const std::string held = m_dir.File("open.gv");
    std::ofstream(held) << "session";
    {
        const platform::ExclusiveFile hold = platform::ExclusiveFile::Open(held);
        ASSERT_TRUE(hold);
        m_shell.PlanAnswers({IDYES});
        EXPECT_EQ(Export(held), std::optional<WPARAM>(kPictureExportFileError));
        EXPECT_EQ(FileText(held), "session");
    }

    const std::string folder = m_dir.File("read-only");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    ASSERT_EQ(chmod(m_dir.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    const std::optional<int> outcome = testsupport::RunAsOrdinaryUser([&] {
        RecordingDialog dialog;
        auto job = std::make_unique<PictureExportJob>();
        job->Dialog = &dialog;
        job->Pixels = CornerPicture();
        job->Path = folder + "/a.bmp";
        ExportPictureThread(std::move(job));
        return dialog.Results.size() == 1 ? static_cast<int>(dialog.Results[0]) : 100;
    });
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(outcome, std::optional<int>(kPictureExportFileError));
    EXPECT_FALSE(std::filesystem::exists(folder + "/a.bmp"));
}

// "В графический файл" hands the dialog the document, whose session it shows, and nothing without a session.
TEST_F(PictureExportTest, TheDocumentsCommandOpensTheDialogOnItsSession) {
    struct ExportDialogs : DocumentDialogs {
        bool ChooseSessionToOpen(const std::string&, std::string*) override { return false; }
        void ExportPicture(CTavikDoc& document) override { documents.push_back(&document); }
        std::vector<CTavikDoc*> documents;
    } dialogs;
    InstallDocumentDialogs(&dialogs);
    CTavikDoc doc;
    doc.SendMessage(WM_COMMAND, ID_EXPORT_PICTURE);
    testsupport::WriteSessionPair(m_dir.File("s.gv"), testsupport::SessionPairRecipe{});
    doc.OpenSession(m_dir.File("s.gv"));
    doc.SendMessage(WM_COMMAND, ID_EXPORT_PICTURE);
    InstallDocumentDialogs(nullptr);
    ASSERT_TRUE(doc.HasSession());
    EXPECT_EQ(dialogs.documents, std::vector<CTavikDoc*>{&doc});
}

} // namespace
