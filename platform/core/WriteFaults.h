#pragma once

// Failures of the disk that tests cannot cause otherwise, made on purpose: every write through WritableFile
// or a read-write ExclusiveFile asks here first whether to fail, and so does every sync of a card file.
// Nothing but tests sets a fault; with none set every write goes through.

#include <cstdint>

namespace platform {

// Makes the count-th write from now (1: the next one) and every write after it fail without writing
// anything; 0 lets every write through again.
void FailWritesFrom(std::uint64_t count);
// Makes syncing and closing a file open for writing report that written data was lost (the file is closed
// all the same).
void FailWriteBack(bool fail);
// Makes only syncing report that written data was lost, while closing reports nothing: a local file system's
// close says nothing of a card that failed to take the data, so only a writer that syncs hears of it.
void FailSyncOnly(bool fail);
// Lets every write, sync and close through again.
void ClearWriteFaults();

// For the writers: counts one write and tells whether it is to fail.
bool WriteFailsNow();
// For the writers: whether a close is to report lost data.
bool WriteBackFailsNow();
// For the writers: whether a sync is to report lost data.
bool SyncFailsNow();

} // namespace platform
