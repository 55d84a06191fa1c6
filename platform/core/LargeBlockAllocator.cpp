#include "platform/core/LargeBlockAllocator.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

} // namespace

void* AllocateLargeBlock(std::size_t bytes) {
    void* block = ::operator new(bytes);
    if (bytes < kHugePage)
        return block;
    // The whole pages of the block; huge pages back the 2 MiB stretches that lie within them. This is only
    // advice: where the system has no huge pages to give, the block works the same with small pages.
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t end = (start + bytes) / page * page;
    if (end > first)
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    return block;
}

void FreeLargeBlock(void* block) noexcept {
    ::operator delete(block);
}

} // namespace platform
