#pragma once

// Failures of the disk that tests cannot cause otherwise, made on purpose: every write through WritableFile
// or a read-write ExclusiveFile asks here first whether to fail, and so does every sync of a card file, of
// an output and of the folder it is put in, and every rename that puts an output in place. Nothing but tests
// sets a fault; with none set every write goes through.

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
// Makes the count-th output put in place from now (1: the next one), and every one after it, fail to be
// renamed over its target; 0 lets every rename through again.
void FailRenamesFrom(std::uint64_t count);
// Lets every write, sync, close and rename through again.
void ClearWriteFaults();

// Makes every file system seem to offer no unnamed temporary files, as a FAT card does: outputs are written
// under hidden names then. It stands for the disk, not for a fault, so ClearWriteFaults leaves it as it is.
void OfferNoUnnamedTemporaries(bool refuse);

// For the writers: counts one write and tells whether it is to fail.
bool WriteFailsNow();
// For the writers: whether a close is to report lost data.
bool WriteBackFailsNow();
// For the writers: whether a sync is to report lost data.
bool SyncFailsNow();
// For the outputs put in place: counts one rename and tells whether it is to fail.
bool RenameFailsNow();
// For the outputs: whether unnamed temporaries are to be passed over.
bool UnnamedTemporariesRefused();

} // namespace platform
