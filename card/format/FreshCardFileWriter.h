#pragma once

// The writer of a fresh data.rgd, the last step of both programs' card format: it creates the file in the
// card's root (emptying one that is there), writes the header page, zero-fills every page after it
// kFreshCardFilePagesPerStep pages to a write, and completes once the card holds them all. It tells its
// caller of every step, and asks before every write of zero pages whether to stop.

#include "card/format/RgdHeader.h"

#include <cstdint>
#include <string>

// The zero pages are written, and the caller told of them, this many at a time.
inline constexpr std::uint64_t kFreshCardFilePagesPerStep = 1000;

// What a stop at the user's request leaves on the card: the two programs' formats differ here.
enum class StoppedCardFile {
    // The header page and the zero pages written so far stay: the viewer's card format.
    KeptAsWritten,
    // The file is closed and deleted: the card writer's.
    Deleted,
};

// A fresh card file: where it goes, its header page and its size.
struct FreshCardFile {
    std::string Path;
    RgdHeader Header;
    // The whole file, header page included; a whole number of pages.
    std::uint64_t FileBytes = 0;
    StoppedCardFile AfterStop = StoppedCardFile::KeptAsWritten;
};

// What the writer tells its caller, on the writer's thread, in this order: Creating, Created,
// WritingHeaderPage, HeaderPageWritten, WritingZeroPages, then ZeroPagesWritten after every step and after
// the last one. A step that fails is not told as done.
class FreshCardFileSteps {
public:
    virtual void Creating() {}
    virtual void Created() {}
    virtual void WritingHeaderPage() {}
    virtual void HeaderPageWritten() {}
    virtual void WritingZeroPages(std::uint64_t /*pages*/) {}
    virtual void ZeroPagesWritten(std::uint64_t /*written*/) {}
    // Asked before every step of zero pages.
    virtual bool StopRequested() = 0;

protected:
    ~FreshCardFileSteps() = default;
};

enum class FreshCardFileOutcome {
    // The card holds every page.
    Completed,
    // Stopped at the caller's request; the file is left as StoppedCardFile says.
    Stopped,
    // A stopped file that was to be deleted and could not be.
    StoppedNotDeleted,
    // The file could not be created.
    NotCreated,
    // The card did not take the file whole: it was deleted.
    NotWritten,
};

struct FreshCardFileEnd {
    FreshCardFileOutcome Outcome = FreshCardFileOutcome::Completed;
    // The zero pages written when the writer ended.
    std::uint64_t ZeroPagesWritten = 0;
    // Why the file could not be created (errno), when it was not.
    int Error = 0;
};

FreshCardFileEnd WriteFreshCardFile(const FreshCardFile& file, FreshCardFileSteps& steps);
