/*
 * Replaces every global operator new and delete form so that each C++ allocation goes through
 * malloc or aligned_alloc and is counted by its usable size. A running total and a high-water mark
 * are kept in two atomics; HeapInUse and HeapPeak read them, and ResetHeapPeak starts a new peak
 * from the current total.
 */
#include "bench/HeapPeak.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <malloc.h>

namespace {

// Counting the usable size rather than the requested one lets Release subtract exactly what
// Counted added. Relaxed order is enough because the counters guard no other data.
std::atomic<std::int64_t> g_inUse{0};
std::atomic<std::int64_t> g_peak{0};

void* Counted(void* block) {
    if (!block)
        return nullptr;
    const auto size = static_cast<std::int64_t>(malloc_usable_size(block));
    const std::int64_t inUse = g_inUse.fetch_add(size, std::memory_order_relaxed) + size;
    std::int64_t peak = g_peak.load(std::memory_order_relaxed);
    // A failed compare_exchange reloads peak, so the loop retries only while this total still
    // beats the stored peak, and the highest total seen by any thread wins.
    while (inUse > peak && !g_peak.compare_exchange_weak(peak, inUse, std::memory_order_relaxed)) {
    }
    return block;
}

void* Allocate(std::size_t size) {
    // A zero-byte request asks for one byte, so that a null from malloc always means failure.
    void* block = Counted(std::malloc(size ? size : 1));
    if (!block)
        throw std::bad_alloc();
    return block;
}

void* TryAllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
    const auto align = static_cast<std::size_t>(alignment);
    // Rounds the size up to a multiple of the alignment, e.g. size 100 at alignment 64 gives 128,
    // and size 0 gives 64.
    return Counted(std::aligned_alloc(align, (size + align - 1) / align * align + (size ? 0 : align)));
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    void* block = TryAllocateAligned(size, alignment);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void Release(void* block) noexcept {
    if (!block)
        return;
    // The usable size is read before free, while the block is still valid.
    g_inUse.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
    std::free(block);
}

} // namespace

namespace bench {

std::int64_t HeapInUse() {
    return g_inUse.load(std::memory_order_relaxed);
}

std::int64_t HeapPeak() {
    return g_peak.load(std::memory_order_relaxed);
}

void ResetHeapPeak() {
    // Allocations freed before this call no longer count towards the next peak.
    g_peak.store(g_inUse.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

} // namespace bench

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Counted(std::malloc(size ? size : 1));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Counted(std::malloc(size ? size : 1));
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return TryAllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return TryAllocateAligned(size, alignment);
}
void operator delete(void* block) noexcept {
    Release(block);
}
void operator delete[](void* block) noexcept {
    Release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    Release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    Release(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    Release(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    Release(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    Release(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    Release(block);
}
