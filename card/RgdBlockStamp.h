#pragma once

// The first six bytes of every block of the data ring: the session it belongs to and its number within the
// session. The rest of the block (506 bytes) holds the samples.

#include <compare>
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kRgdBlockStampSize = 6;
inline constexpr std::size_t kRgdBlockPayloadSize = 506;

struct RgdBlockStamp {
    std::uint16_t SessionId = 0;
    std::uint32_t BlockNumber = 0;

    friend bool operator==(const RgdBlockStamp&, const RgdBlockStamp&) = default;
    // The ring's write order: by session, then by block number, both unsigned.
    friend auto operator<=>(const RgdBlockStamp&, const RgdBlockStamp&) = default;
};

RgdBlockStamp DecodeRgdBlockStamp(const std::uint8_t* block);
void EncodeRgdBlockStamp(const RgdBlockStamp& stamp, std::uint8_t* block);

// A block never written since the card format (all zero) or an erased flash page (all 0xFF).
bool IsEmptyRgdBlock(const RgdBlockStamp& stamp);
// A block that a walk over the ring passes by: it belongs to no session, whatever its block number.
bool IsSkippedRgdBlock(const RgdBlockStamp& stamp);
