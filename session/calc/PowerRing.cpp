/*
 * Holds the ring of past sums behind the energy-per-period subtraction and sizes it on first use.
 * Reset clears it and asks to release its memory, so the next Advance sizes it anew.
 */
#include "session/calc/PowerRing.h"

#include <new>

bool PowerRing::Advance(std::int64_t sample, double energy, std::size_t period, double* lastPeriodEnergy) {
    if (m_ring.empty()) {
        try {
            m_ring.assign(period, 0.0);
        } catch (const std::bad_alloc&) {
            return false;
        }
        // A period of 0 makes an empty ring, which is refused like a failed allocation.
        if (m_ring.empty())
            return false;
    }
    m_energy += energy;
    const auto length = static_cast<std::int64_t>(m_ring.size());
    // Negative samples also wrap into the range: sample -1 with 5 slots gives ((-1 % 5) + 5) % 5 =
    // 4.
    const auto slot = static_cast<std::size_t>((sample % length + length) % length);
    *lastPeriodEnergy = m_energy - m_ring[slot];
    m_ring[slot] = m_energy;
    return true;
}

void PowerRing::Reset() {
    m_energy = 0;
    m_ring.clear();
    m_ring.shrink_to_fit();
}
