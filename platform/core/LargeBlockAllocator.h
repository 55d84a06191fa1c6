#pragma once

// An allocator for large arrays that are filled once and then kept, like the summary levels of a long
// session (hundreds of megabytes). The first write to each page of fresh memory costs a page fault, and with
// 4 KiB pages those faults cost seconds for such an array. Blocks of 2 MiB or more are therefore offered to
// the system for huge pages, so that their first fill takes one fault per 2 MiB. They are ordinary heap
// blocks all the same, counted with the rest of the heap.

#include <cstddef>
#include <limits>
#include <new>

namespace platform {

// Throws std::bad_alloc when the memory cannot be had.
void* AllocateLargeBlock(std::size_t bytes);
void FreeLargeBlock(void* block) noexcept;

template <typename T>
class LargeBlockAllocator {
public:
    using value_type = T;

    LargeBlockAllocator() = default;
    template <typename U>
    LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(AllocateLargeBlock(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t) noexcept { FreeLargeBlock(block); }

    template <typename U>
    friend bool operator==(const LargeBlockAllocator&, const LargeBlockAllocator<U>&) noexcept {
        return true;
    }
};

} // namespace platform
