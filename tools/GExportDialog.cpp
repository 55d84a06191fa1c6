/*
 * Implements the graphic-export dialog's hooks on top of CSessionExportDialog. Session and range
 * changes go to the preview view, which repaints at once. The "..." button proposes a name and
 * default extension taken from the path edit's text. Starting an export packs the view's last
 * painted pixels, the path and the document into a PictureExportJob and hands it to the worker
 * with ExportPictureThread. Stopping sets the global g_bStopPictureExport.
 */
#include "tools/GExportDialog.h"

#include "platform/ui/dialogs/DataExchange.h"
#include "platform/ui/dialogs/FileDialog.h"
#include "resources/dialogs/DialogIds.h"
#include "session/export/PictureExportThread.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

// The first filter pair is the type the save dialog starts on. ChooseFile picks this order only
// when the text names a JPEG file; any other text gets the BMP-first order below.
constexpr const char* kJpegFirstFilter = "JPG Files (*.jpg)|*.jpg|BMP Files (*.bmp)|*.bmp||";
constexpr const char* kBmpFirstFilter = "BMP Files (*.bmp)|*.bmp|JPG Files (*.jpg)|*.jpg||";

// The byte offset at which the last count characters of a UTF-8 text begin (0 when it has no more).
std::size_t OffsetOfLastCharacters(const std::string& text, int count) {
    std::size_t offset = text.size();
    while (count > 0 && offset > 0) {
        --offset;
        // UTF-8 continuation bytes have the top bits 10, so only lead and ASCII bytes count as
        // characters. For "abé" (é is 0xC3 0xA9) and count 1, the offset steps 4→3 (0xA9, no
        // count) and 3→2 (0xC3, count reaches 0), returning 2.
        if ((static_cast<unsigned char>(text[offset]) & 0xC0) != 0x80)
            --count;
    }
    // When the text holds fewer than count characters, the loop stops at 0 and the whole text is
    // covered.
    return offset;
}

// Counts code points, not bytes, by the same lead-byte test as above.
int CharacterCount(const std::string& text) {
    return static_cast<int>(std::ranges::count_if(
        text, [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
}

} // namespace

CGExportDialog::CGExportDialog(CSessionData* session, const CTavikDoc* document, CWnd* parent)
    : CSessionExportDialog(IDD_GEXPORT_DIALOG, session, parent), m_document(document) {}

void CGExportDialog::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, IDC_SESSION_EXPORT_PREVIEW, m_view);
    CSessionExportDialog::DoDataExchange(pDX);
}

void CGExportDialog::ShowSession(CSessionData* session) {
    m_view.SetSession(session);
}

void CGExportDialog::ShowRange(bool fragment) {
    m_view.SetRangeMode(fragment ? CGExportView::kVisibleRange : CGExportView::kWholeSession);
}

CGExportDialog::FileChoice CGExportDialog::FileChoiceOf(const std::string& text) {
    const std::string extension = std::filesystem::path(text).extension().string();
    // extension() keeps the dot, so a size above 1 skips a bare trailing "." ("name." gives "." of
    // size 1). For "out.jpeg" the extension is ".jpeg", giving {"jpeg", "out"}.
    if (extension.size() > 1)
        return {extension.substr(1), text.substr(0, text.size() - extension.size())};
    if (CharacterCount(text) < 4)
        return {"", text};
    // Without a real extension the last three characters become the extension and four are dropped
    // from the name. For example, "myfilebmp" gives {"bmp", "myfil"}.
    return {text.substr(OffsetOfLastCharacters(text, 3)), text.substr(0, OffsetOfLastCharacters(text, 4))};
}

// The worker asks before it writes over a file, so the chooser does not ask as well.
void CGExportDialog::ChooseFile() {
    const std::string text = PathEdit().GetWindowText();
    const FileChoice choice = FileChoiceOf(text);
    const char* filter =
        PictureFileTypeOf(text) == platform::ImageFileType::Jpeg ? kJpegFirstFilter : kBmpFirstFilter;
    // FALSE makes this a save dialog. Without OFN_OVERWRITEPROMPT there is no overwrite question.
    CFileDialog dialog(FALSE, choice.defaultExtension.c_str(), choice.fileName.c_str(), OFN_HIDEREADONLY,
                       filter, this);
    // On cancel the edit keeps the text the user typed.
    if (dialog.DoModal() == IDOK)
        PathEdit().SetWindowText(dialog.GetPathName());
}

bool CGExportDialog::StartExport(platform::WorkerThread& worker, bool, const std::string& path) {
    auto job = std::make_unique<PictureExportJob>();
    job->Dialog = this;
    job->Pixels = m_view.GetPixels();
    job->Path = path;
    job->Document = m_document;
    // The job's ownership passes to the worker, and the caller gets Start's result as whether the
    // export began.
    return worker.Start(ExportPictureThread, std::move(job));
}

void CGExportDialog::SetStopFlag(int stop) {
    g_bStopPictureExport = stop;
}
