#pragma once

// Page arithmetic of the card data file: everything in data.rgd is addressed in 512-byte pages, and the whole
// file lies below 4 GiB.

#include <bit>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "the card data file is a little-endian image");

inline constexpr std::uint64_t kRgdPageSize = 512;

// The recorder computes byte offsets as 32-bit products, so a card file must end below 4 GiB; the largest
// size in whole megabytes is one megabyte short of it.
inline constexpr std::uint64_t kCardFileBytesLimit = std::uint64_t{1} << 32;
inline constexpr std::uint64_t kCardMegabyte = 1024 * 1024;
inline constexpr std::uint32_t kLargestCardFileMegabytes = 4095;
static_assert((kLargestCardFileMegabytes + 1) * kCardMegabyte == kCardFileBytesLimit);

// The byte offset of an absolute page. Computed in 64 bits so that a card larger than 4 GiB is addressed
// correctly instead of wrapping onto its first pages.
constexpr std::uint64_t RgdPageOffset(std::uint64_t absolutePage) {
    return absolutePage * kRgdPageSize;
}
