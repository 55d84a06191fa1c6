#include "session/export/PictureExportThread.h"

#include "platform/core/MessageTarget.h"
#include "platform/core/ShellServices.h"
#include "platform/core/TextFormat.h"
#include "session/document/TavikDoc.h"
#include "session/settings/ProgramGlobals.h"

#include <algorithm>
#include <filesystem>

std::atomic<int> g_bStopPictureExport{0};

namespace {

constexpr std::size_t kPictureSize = static_cast<std::size_t>(kPictureWidth) * kPictureHeight;

class PictureExportRun {
public:
    explicit PictureExportRun(const PictureExportJob& job) : m_job(job) {}

    PictureExportResult Run();

private:
    bool MayOverwrite() const;
    // Fills the image row by row; false when stopped on the way.
    bool FillRows(platform::RgbImage& image);
    void Send(UINT message, WPARAM wParam, LPARAM lParam = 0) const {
        m_job.Dialog->SendMessage(message, wParam, lParam);
    }
    void SendStatus(const std::string& text) const {
        Send(UM_STATUS_TEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }

    const PictureExportJob& m_job;
};

PictureExportResult PictureExportRun::Run() {
    if (m_job.Pixels.size() != kPictureSize || m_job.Path.empty())
        return kPictureExportNothing;
    if (!MayOverwrite())
        return kPictureExportStopped;
    platform::RgbImage image(kPictureWidth, kPictureHeight);
    if (!image.IsValid())
        return kPictureExportFileError;
    // The bar follows the rows as they are filled, the one part of the run that takes its time in steps;
    // the save follows at once.
    Send(UM_PROGRESS_RANGE, kPictureExportProgressRange);
    SendStatus(FormatText("Write %s", m_job.Path.c_str()));
    const bool stopped = !FillRows(image) || g_bStopPictureExport;
    // Looked at as late as can be: the view may have painted the picture after a cut that no read of it met.
    const bool cut = !stopped && m_job.Document && m_job.Document->CheckSessionFilesCut();
    const bool saved = !stopped && !cut && image.Save(m_job.Path, PictureFileTypeOf(m_job.Path));
    Send(UM_PROGRESS_POS, 0);
    SendStatus("");
    if (stopped)
        return kPictureExportStopped;
    if (cut)
        return kPictureExportReadError;
    return saved ? kPictureExportDone : kPictureExportFileError;
}

bool PictureExportRun::MayOverwrite() const {
    std::error_code error;
    if (!std::filesystem::exists(m_job.Path, error))
        return true;
    return platform::Shell().MessageBox(
               FormatText("Файл %s уже существует. Перезаписать его?", m_job.Path.c_str()), kProgramTitle,
               MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool PictureExportRun::FillRows(platform::RgbImage& image) {
    const COLORREF* pixel = m_job.Pixels.data();
    WPARAM position = 0;
    for (int y = 0; y < kPictureHeight; ++y) {
        if (g_bStopPictureExport)
            return false;
        for (int x = 0; x < kPictureWidth; ++x)
            image.SetPixel(x, y, *pixel++);
        const auto reached = static_cast<WPARAM>((y + 1) * kPictureExportProgressRange / kPictureHeight);
        if (reached != position) {
            position = reached;
            Send(UM_PROGRESS_POS, position);
        }
    }
    return true;
}

} // namespace

platform::ImageFileType PictureFileTypeOf(const std::string& path) {
    // The extension of the file's own name, never a dot in a folder's name.
    std::string extension = std::filesystem::path(path).extension().string();
    std::ranges::transform(extension, extension.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return extension == ".jpg" || extension == ".jpeg" ? platform::ImageFileType::Jpeg
                                                       : platform::ImageFileType::Bmp;
}

int ExportPictureThread(std::unique_ptr<PictureExportJob> job) {
    if (!job || !job->Dialog)
        return 0;
    const PictureExportResult result = PictureExportRun(*job).Run();
    job->Dialog->SendMessage(UM_EXPORT_DONE, static_cast<WPARAM>(result), 0);
    return 0;
}
