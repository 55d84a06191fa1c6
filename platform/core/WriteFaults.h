#pragma once

// Failures of the disk that tests cannot cause otherwise, made on purpose: every write through WritableFile
// or a read-write ExclusiveFile asks here first whether to fail. Nothing but tests sets a fault; with none
// set every write goes through.

#include <cstdint>

namespace platform {

// Makes the count-th write from now (1: the next one) and every write after it fail without writing
// anything; 0 lets every write through again.
void FailWritesFrom(std::uint64_t count);
// Makes syncing and closing a file open for writing report that written data was lost (the file is closed
// all the same).
void FailWriteBack(bool fail);
// Lets every write, sync and close through again.
void ClearWriteFaults();

// For the writers: counts one write and tells whether it is to fail.
bool WriteFailsNow();
// For the writers: whether a sync or close is to report lost data.
bool WriteBackFailsNow();

} // namespace platform
