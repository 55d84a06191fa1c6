#pragma once

// The conversion of recorded sessions: the worker that the conversion dialog starts when the user presses
// "Преобразовать". For each session selected in the dialog's list, in list order, it checks the session
// header, asks the user about too little space and about files that exist, reads the session's run of
// blocks from the data ring once, and writes either a session pair (.gv and .ext in GV_3X) or a text table
// of physical values (.txt). Missing block numbers are filled with the last sample. A session's files are
// written under temporary names and replace the files they are named after once they are whole; only then
// does it let the dialog close the session the viewer shows over them, so a write that fails, or a stop,
// leaves that session open and its files as they were. A write that fails leaves the folder as it was; a
// stop, or a fault of the card, keeps what was written. It tells the dialog of every session it leaves
// unwritten. Progress and the outcome go to the dialog by synchronous messages; questions and errors go to
// the user through the shell's boxes.

#include "card/ConversionPaths.h"
#include "card/ConversionResult.h"
#include "card/DataFileSurvey.h"
#include "platform/core/Types.h"
#include "session/OutputLocation.h"
#include "session/WorkerMessages.h"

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
// (UM_PROGRESS_POS).

// wParam the number of sessions listed: the range of the overall bar, sent once at the start.
inline constexpr UINT UM_TOTAL_PROGRESS_RANGE = WM_USER + 103;
// wParam the list index of the session in hand.
inline constexpr UINT UM_TOTAL_PROGRESS_POS = WM_USER + 104;
// wParam a profile id, lParam a ProfileRecord* that the worker owns: the dialog loads the profile into the
// record on the GUI thread, where the database lives, and answers nonzero; it answers 0 when it cannot, and
// at once for profile id 0. The session is then converted from its channel descriptors.
inline constexpr UINT UM_CONVERT_LOAD_PROFILE = WM_USER + 121;
// lParam a const std::vector<std::string>* naming the files a session's new files are about to replace, sent
// once the new files are whole (the user having allowed writing over those that exist): the dialog closes the
// session the viewer shows when it is held through one of them, so that the worker can replace them. The
// answer is not used.
inline constexpr UINT UM_CONVERT_RELEASE_OUTPUT = WM_USER + 122;
// wParam the list index of a selected session that the run leaves without its files (a faulty header, a No
// to a question, files that do not open) and goes on: the dialog names such sessions when the run ends.
inline constexpr UINT UM_CONVERT_SESSION_UNWRITTEN = WM_USER + 123;
// lParam a ConvertResult, wParam the number of missing blocks filled (for kConvertDone and for a stop by the
// button, else 0): the worker has ended; the dialog's buffers are its own again.
inline constexpr UINT UM_CONVERT_DONE = WM_USER + 141;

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
