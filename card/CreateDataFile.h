#pragma once

// The card file writer: the worker that the card format dialog starts once the card is formatted. It
// creates data.rgd on the card (replacing one that is there), writes the header page that lays the
// sections out and zero-fills every page after it. Each step is told to the dialog as a log line
// (UM_STATUS_TEXT: "Create File...", "Create Header...", "Create Section..." and "Ok" after each, or
// "Abort..." or "Error..." where the work ends), each line preceded by the bar's position (UM_PROGRESS_POS)
// in the range of the step (UM_PROGRESS_RANGE: 100, 512, then the pages after the header).

#include "card/CardFormatMessages.h"
#include "messages/PrivateMessages.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class CMessageTarget;

// Set by the dialog on the GUI thread when the user presses "Остановить", cleared by it when formatting
// starts; the writer reads it before every step of kFreshCardFilePagesPerStep pages (the bar moves once a
// step) and stops with kFormatStopped.
extern std::atomic<int> g_bStopFormat;

// What the dialog hands the writer: a copy, so that the dialog keeps nothing the writer uses. Every size is
// in bytes and a whole number of pages; the file is below 4 GiB.
struct CreateDataFileJob {
    CMessageTarget* Dialog = nullptr;
    std::string Path; // <mount point>/data.rgd
    std::uint64_t FileBytes = 0;
    std::uint64_t BatBytes = 0;
    std::uint64_t ShtBytes = 0;
    std::uint64_t ExtBytes = 0;
    std::uint64_t DatBytes = 0;
};

// Writes the file, waits until the card holds it, sends every message synchronously to job->Dialog and ends
// with exactly one UM_FORMAT_DONE whatever the outcome; a stopped file stays as far as it was written, one
// that could not be written whole is removed. Returns 0. Started through platform::WorkerThread.
int CreateDataFileThread(std::unique_ptr<CreateDataFileJob> job);
