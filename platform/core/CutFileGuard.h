#pragma once

// Keeps reads of mapped views alive when another program cuts their file short.
//
// Holding a file without sharing does not stop other programs from shortening it, and a read of a mapped page
// that now lies past the end of its file raises SIGBUS, which would end the program. A handler of SIGBUS
// looks the faulting address up among the live views: inside one, it maps zero pages over the rest of that
// view, so the read runs again and finds zeros, and raises the view's flag for its owner to notice; any other
// address goes to the handler that was there before. The handler allocates nothing and takes no lock: the
// views are kept in a fixed table of atomic places.

#include <atomic>
#include <cstdint>

namespace platform {

// Registers the live view of the bytes begin .. begin + length - 1 so that a read of its lost pages reads
// zeros and raises *cut, which must outlive the registration. The first call installs the handler. Answers
// the view's place, or -1 when every place is taken or the handler cannot be installed: such a view must not
// be read.
int GuardView(const void* begin, std::uint64_t length, std::atomic<bool>* cut);

// Frees the place GuardView gave, before the view is unmapped.
void ReleaseViewGuard(int place);

} // namespace platform
