#pragma once

// Saving the picture of the picture export dialog: the worker that "Экспорт" starts. It takes a copy of the
// picture the dialog's view last painted (1024 x 768 colours, the top row first), fills an image with it row
// by row and saves it as a JPEG file when the file's name ends in ".jpg" or ".jpeg" (in any case), else as a
// BMP file. Progress and the status line go to the dialog by the worker messages, the question about an
// existing file to the user through the shell's boxes, the outcome to the dialog as exactly one
// UM_EXPORT_DONE. A picture of a session that another program has cut short may show zeros read past the cut:
// it is not saved.

#include "messages/PrivateMessages.h"
#include "platform/core/RgbImage.h"
#include "platform/core/Types.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class CMessageTarget;
class CTavikDoc;

inline constexpr int kPictureWidth = 1024;
inline constexpr int kPictureHeight = 768;

// The range of the progress bar (UM_PROGRESS_RANGE), swept as the rows are filled.
inline constexpr WPARAM kPictureExportProgressRange = 3000;

enum PictureExportResult : int {
    kPictureExportDone = 0,
    kPictureExportStopped = 1,   // by "Остановить", or declined at the question
    kPictureExportFileError = 2, // the file could not be written
    kPictureExportNothing = 3,   // no picture or no path
    // Another program cut a file of the session short: the picture may show zeros read past the cut.
    kPictureExportReadError = 4,
};

// Set by the dialog on the GUI thread to stop a run, read by the worker before every row and before the
// save; cleared when a run starts and when the outcome arrives.
extern std::atomic<int> g_bStopPictureExport;

struct PictureExportJob {
    CMessageTarget* Dialog = nullptr;
    // The picture, kPictureWidth x kPictureHeight colours, row y at y * kPictureWidth. A copy: the view
    // paints its own picture again meanwhile.
    std::vector<COLORREF> Pixels;
    // The text of "Файл данных" (UTF-8).
    std::string Path;
    // The document whose session the picture shows, asked before the picture is saved whether a file of the
    // session was cut short; none for a picture of no document's session.
    const CTavikDoc* Document = nullptr;
};

// JPEG when the file's name ends in ".jpg" or ".jpeg", in any case ("a.JPG", "a.Jpeg"), else BMP.
platform::ImageFileType PictureFileTypeOf(const std::string& path);

// The worker; returns 0. Started through platform::WorkerThread.
int ExportPictureThread(std::unique_ptr<PictureExportJob> job);
