#pragma once

// Exporting the open session as a text table: the worker that "Экспорт" of the text export dialog starts. It
// writes a line per sample (TextExportLine) of the whole session or of the visible fragment into the file the
// user named, reading the samples through the session object as the views do. The table is written under a
// temporary name that replaces the file named once the run ends with its lines written (all of them, or those
// before a stop or a cut of the session that its reads met): a write that fails, or a cut found only by the
// files' sizes when the table is to be put in place, leaves the folder as it was. Progress and the
// status line go to the dialog by the worker messages; the questions (too little space, an existing file) go
// to the user through the shell's boxes; the outcome goes to the dialog as exactly one UM_EXPORT_DONE.

#include "messages/PrivateMessages.h"
#include "platform/core/Types.h"
#include "session/output/OutputLocation.h"

#include <atomic>
#include <memory>
#include <string>

class CMessageTarget;
class CSessionData;
class CTavikDoc;

// The range of the progress bar (UM_PROGRESS_RANGE); the position is sent every 1000 lines.
inline constexpr WPARAM kTextExportProgressRange = 65535;

enum TextExportResult : int {
    kTextExportDone = 0,
    kTextExportStopped = 1,   // by "Остановить", or declined at a question
    kTextExportFileError = 2, // the file could not be created, written or put in place (after a stop too)
    kTextExportNothing = 3,   // no session or no path
    // Another program cut a file of the session short: the lines from there on would hold zeros.
    kTextExportReadError = 4,
    kTextExportNoLines = 5, // a range of less than two samples: no line to write, no file touched
};

// Set by the dialog on the GUI thread to stop a run, read by the worker before every line; cleared when a run
// starts, when the worker stops on it and when the outcome arrives.
extern std::atomic<int> g_bStopTextExport;

struct TextExportJob {
    CMessageTarget* Dialog = nullptr;
    CSessionData* Session = nullptr;
    // The document whose session it is, asked before every line whether a file of the session was cut
    // short; none for a session of no document, whose files nobody watches.
    const CTavikDoc* Document = nullptr;
    // The text of "Файл данных" (UTF-8).
    std::string Path;
    // 1: only the samples of the visible range.
    int Fragment = 0;
    // Asked for the folder of the output file; when it cannot tell, nothing is asked.
    FreeSpaceQuery FreeSpace = FolderFreeSpace;
};

// The worker; returns 0 and frees the job on every path. Started through platform::WorkerThread.
int ExportTextThread(std::unique_ptr<TextExportJob> job);
