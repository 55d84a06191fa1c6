#pragma once

// The running state of a power channel: the energy summed since the start of a run and a ring of the sums
// one base period back, so the energy of the last period is one subtraction per sample.

#include <cstddef>
#include <cstdint>
#include <vector>

class PowerRing {
public:
    // Adds energy to the sum and answers the energy of the last period ending at sample: the sum now less
    // the sum stored for the same ring slot a period ago (0 while the ring is still fresh). The ring is made
    // with period slots on first use and keeps that length until Reset. FALSE when the ring cannot be made.
    bool Advance(std::int64_t sample, double energy, std::size_t period, double* lastPeriodEnergy);

    // Empties the ring and sets the sum to 0, so the next run starts afresh.
    void Reset();

private:
    double m_energy = 0;
    std::vector<double> m_ring;
};
