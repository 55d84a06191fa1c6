#pragma once

// The conversion of recorded sessions: the worker that the conversion dialog starts when the user presses
// "Преобразовать". For each session selected in the dialog's list, in list order, it checks the session
// header, asks the user about too little space and about files that exist, reads the session's run of
// blocks from the data ring once, and writes either a session pair (.gv and .ext in GV_3X) or a text table
// of physical values (.txt). Missing block numbers are filled with the last sample. A session's files are
// written under temporary names and replace the files they are named after once they are whole; only then
// does it let the dialog close the session the viewer shows over them, so a write that fails, or a stop,
// leaves that session open and its files as they were. A write that fails leaves the folder as it was; a
// stop, or a fault of the card, keeps what was written, and a stop whose files cannot be closed or put in
// place (those of the session the viewer shows among them) ends with the write error. It tells the dialog of
// every session it leaves unwritten. Progress and the outcome go to the dialog by synchronous messages;
// questions and errors go to the user through the shell's boxes.

#include "card/ConversionPaths.h"
#include "card/ConversionResult.h"
#include "card/DataFileSurvey.h"
#include "messages/PrivateMessages.h"
#include "platform/core/Types.h"
#include "session/output/OutputLocation.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CMessageTarget;

// Every message is sent synchronously to the dialog. The status line (UM_FILE_STATUS_TEXT) shows "Write
// <file>" while a session is written, the empty text after it. The session's bar gets the range
// kSessionProgressRange (UM_PROGRESS_RANGE) once the session's output files are open, then its positions
// (UM_PROGRESS_POS). The overall bar gets the range UM_TOTAL_PROGRESS_RANGE and the positions
// UM_TOTAL_PROGRESS_POS; each session's profile is loaded through UM_CONVERT_LOAD_PROFILE, its files are
// released to it through UM_CONVERT_RELEASE_OUTPUT, a session left without its files is named by
// UM_CONVERT_SESSION_UNWRITTEN, and the run ends with UM_CONVERT_DONE (messages/PrivateMessages.def says what
// each carries).

// The bar range of UM_PROGRESS_RANGE.
inline constexpr WPARAM kSessionProgressRange = 65535;

// Set by the dialog on the GUI thread when the user presses the button a second time; the worker reads it
// before every block, clears it and stops with kConvertStopped. Atomic because two threads share it.
extern std::atomic<int> g_bStopConvert;
// "Да для всех" was answered in this run: no more questions about existing files until the next run, which
// clears it when it starts.
extern std::atomic<int> g_bYesToAll;

// What the dialog hands the worker. The buffers belong to the dialog, which leaves them untouched until
// UM_CONVERT_DONE; session i of the list is Pairs[i] with ProfileIds[i], Names[i] and TextFlags[i].
struct ConvertSessionsJob {
    CMessageTarget* Dialog = nullptr;
    std::string Path;                     // data.rgd
    const std::uint8_t* Header = nullptr; // page 0 as the survey read it: where the data ring lies
    std::int32_t SessionCount = 0;        // at most kSurveyCapacity are looked at
    const SessionRunPair* Pairs = nullptr;
    const std::int32_t* ProfileIds = nullptr; // 0: none
    // The output file of each session, UTF-8 with "/" separators; its extension is replaced by .gv and .ext,
    // or by .txt.
    const std::string* Names = nullptr;
    const std::int32_t* TextFlags = nullptr;              // nonzero: a text table
    std::array<std::int32_t, kSurveyCapacity> Selected{}; // nonzero: list item i was selected
    FreeSpaceQuery FreeSpace = FolderFreeSpace;
};

// The worker: converts the selected sessions, sends every message synchronously to job->Dialog and ends with
// exactly one UM_CONVERT_DONE whatever the outcome; the job is freed when it returns. Returns 0. Started
// through platform::WorkerThread: it still runs while UM_CONVERT_DONE is handled.
int ConvertSessionsThread(std::unique_ptr<ConvertSessionsJob> job);
