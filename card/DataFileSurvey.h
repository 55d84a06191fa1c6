#pragma once

// The survey of a card data file: which sessions data.rgd holds and where their blocks lie in the data
// ring. The conversion dialog runs it on a worker thread each time it opens a data file; the survey checks
// the header page, copies the session header table, finds the oldest and the newest block of the ring, cuts
// the ring from the oldest block on into runs of consecutive blocks of one session and pairs each run with
// the table entry of its session. Only block stamps are read, never samples, and the entries are not judged
// (the converter does that). Nothing is written to the card.

#include "messages/PrivateMessages.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <memory>
#include <string>

class CMessageTarget;

// The survey shows "Read <path>" in the status line (UM_FILE_STATUS_TEXT) when it starts, the empty text
// when it ends.

// The survey ends with UM_INDEX_DONE. The results it carries; the dialog treats any other value as an
// unexpected failure.
enum IndexResult : LPARAM {
    kIndexDone = 0,       // possibly with no pairs
    kIndexCannotOpen = 1, // the file does not open (the survey has shown the message box)
    kIndexReadError = 2,  // a short read, a file cut before the ring's middle, or a ring of one page
    kIndexBadHeader = 3,  // wrong signature, no session header table or no data ring
};

// The room of each buffer the dialog hands over: table entries, runs and pairs. A card announcing more
// entries, or holding more runs, is surveyed up to this many.
inline constexpr std::int32_t kSurveyCapacity = 1000;

// Consecutive blocks of the ring that belong to one session.
struct SessionRun {
    std::uint16_t SessionId = 0;
    std::uint32_t FirstBlockNumber = 0;
    // The absolute page of the run's first block.
    std::uint32_t FirstPage = 0;
    // Ring pages in the run, counted from the first page and wrapping with the ring.
    std::uint32_t BlockCount = 0;

    friend bool operator==(const SessionRun&, const SessionRun&) = default;
};

// A run and the first table entry (kRgdSessionHeaderSize bytes in the table buffer) of its session: what
// the dialog lists as a session.
struct SessionRunPair {
    const std::uint8_t* Entry = nullptr;
    const SessionRun* Run = nullptr;
};

// What the dialog hands the worker. The buffers and counts belong to the dialog, which allocates them
// before the worker starts (the counts at 0) and reads them only after UM_INDEX_DONE.
struct IndexDataFileJob {
    CMessageTarget* Dialog = nullptr;
    std::string Path;
    std::uint8_t* Header = nullptr; // kRgdPageSize bytes: page 0
    // kSurveyCapacity entries of kRgdSessionHeaderSize bytes, in table order.
    std::uint8_t* Table = nullptr;
    std::int32_t* EntryCount = nullptr;
    SessionRun* Runs = nullptr; // kSurveyCapacity runs
    std::int32_t* RunCount = nullptr;
    SessionRunPair* Pairs = nullptr; // kSurveyCapacity pairs
    std::int32_t* PairCount = nullptr;
};

// The worker: surveys job->Path into the job's buffers, sends every message synchronously to job->Dialog
// and ends with UM_INDEX_DONE whatever the outcome; the job is freed when it returns. Returns 0. Started
// through platform::WorkerThread: it still runs while UM_INDEX_DONE is handled.
int IndexDataFileThread(std::unique_ptr<IndexDataFileJob> job);
