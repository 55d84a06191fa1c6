/*
 * Restart clears, then sizes the code buffer to a power of two so that Append and Code pick slots
 * by sample & mask. For example, length 1000 gives 1024 slots and mask 1023. The buffer only
 * grows.
 */
#include "session/calc/RunningCodes.h"

#include <bit>

bool RunningCodes::Restart(int channel, std::int64_t first, std::int64_t length) {
    Clear();
    if (length < 1 || length > kCapacity)
        return false;
    const auto room = std::bit_ceil(static_cast<std::uint64_t>(length));
    if (m_codes.size() < room)
        m_codes.assign(room, 0.0);
    m_mask = static_cast<std::int64_t>(m_codes.size()) - 1;
    m_channel = channel;
    m_lo = m_hi = first;
    return true;
}
