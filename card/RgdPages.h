#pragma once

// Page arithmetic of the card data file: everything in data.rgd is addressed in 512-byte pages.

#include <bit>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "the card data file is a little-endian image");

inline constexpr std::uint64_t kRgdPageSize = 512;

// The byte offset of an absolute page. Computed in 64 bits so that a card larger than 4 GiB is addressed
// correctly instead of wrapping onto its first pages.
constexpr std::uint64_t RgdPageOffset(std::uint64_t absolutePage) {
    return absolutePage * kRgdPageSize;
}
