/*
 * Reads and writes a block's six-byte stamp, with the 16-bit session id at byte 0 and the 32-bit
 * block number at byte 2 in the machine's byte order and no padding between them. It then sorts
 * stamps into empty blocks and skipped blocks.
 */
#include "card/RgdBlockStamp.h"

#include <cstring>

namespace {

constexpr std::uint16_t kErasedSession = 0xFFFF;
constexpr std::uint32_t kErasedBlock = 0xFFFFFFFF;

} // namespace

RgdBlockStamp DecodeRgdBlockStamp(const std::uint8_t* block) {
    RgdBlockStamp stamp;
    std::memcpy(&stamp.SessionId, block, sizeof stamp.SessionId);
    std::memcpy(&stamp.BlockNumber, block + 2, sizeof stamp.BlockNumber);
    return stamp;
}

void EncodeRgdBlockStamp(const RgdBlockStamp& stamp, std::uint8_t* block) {
    std::memcpy(block, &stamp.SessionId, sizeof stamp.SessionId);
    std::memcpy(block + 2, &stamp.BlockNumber, sizeof stamp.BlockNumber);
}

// Both parts must match the same pattern, so a zero session with a nonzero block number is not
// empty, yet IsSkippedRgdBlock still passes it by.
bool IsEmptyRgdBlock(const RgdBlockStamp& stamp) {
    return (stamp.SessionId == 0 && stamp.BlockNumber == 0) ||
           (stamp.SessionId == kErasedSession && stamp.BlockNumber == kErasedBlock);
}

bool IsSkippedRgdBlock(const RgdBlockStamp& stamp) {
    return stamp.SessionId == 0 || stamp.SessionId == kErasedSession;
}
