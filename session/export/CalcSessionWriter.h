#pragma once

// Writing the calculated channels of the open session as a new session pair: the worker that "Сохранить
// сессию" of the calculated-channel dialog starts. It computes every calculated channel through the
// document in blocks of rows, each channel's operands read in runs (the first row by the direct form, every
// later one by the sequential form from the row before), and writes a GV_3X .gv whose analog channels are the
// calculated channels in list order (the first 32 of a longer list), with no digital channels, and its .ext.
// Both are written under temporary names and replace the pair named only when the run ends with its rows
// written (all of them, or those before a stop or a cut of the source): a write that fails leaves the folder
// as it was.
// Progress and the status line go to the dialog by the worker messages; the questions (too little space, an
// existing file), and the warning that results of the pair put in place lay beyond what their codes hold,
// go to the user through the shell's boxes; the outcome goes to the dialog as exactly one
// UM_CALC_SESSION_DONE.

#include "messages/PrivateMessages.h"
#include "platform/core/Types.h"
#include "session/output/OutputLocation.h"

#include <atomic>
#include <memory>
#include <string>

class CMessageTarget;
class CTavikDoc;

// The range of the progress bar (UM_PROGRESS_RANGE); the position is sent every 10,000 rows.
inline constexpr WPARAM kCalcSessionProgressRange = 65000;

enum CalcSessionResult : int {
    kCalcSessionDone = 0,
    kCalcSessionStopped = 1,   // by "Прервать", or declined at a question
    kCalcSessionFileError = 2, // a file could not be opened, written or put in place (after a stop too)
    kCalcSessionNoMemory = 3,
    // No channel to write, or fewer rows than a session must hold: nothing was written.
    kCalcSessionInvalid = 4,
    // Another program cut a file of the open session short: the rows from there on are not written.
    kCalcSessionReadError = 5,
    kCalcSessionNoJob = 101, // no output path or no document
};

// Set by the dialog on the GUI thread to stop a run, read by the worker before every run of rows it takes (at
// most a hundred); cleared when a run starts and by the dialog when the outcome arrives.
extern std::atomic<int> g_bStopCalcSession;

struct CalcSessionJob {
    CMessageTarget* Dialog = nullptr;
    // The text of "Файл сессии:" (UTF-8); its extension is replaced by .gv and .ext.
    std::string Path;
    CTavikDoc* Document = nullptr;
    // Nonzero: only the rows of the fragment shown in the graph.
    int Fragment = 0;
    // Asked for the folder of the output file; when it cannot tell, nothing is asked.
    FreeSpaceQuery FreeSpace = FolderFreeSpace;
};

// The worker; returns 0. Started through platform::WorkerThread.
int WriteCalcSessionThread(std::unique_ptr<CalcSessionJob> job);
