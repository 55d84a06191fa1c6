#pragma once

// The codes of one channel over the samples a running mean or RMS covered last. Moving the window on by one
// sample then reads only the sample that enters it: the one that leaves lies a window's length behind in the
// session file, and reading it again would move the session's file view back and forth wherever the window
// spans the end of a view.

#include <cstdint>
#include <vector>

class RunningCodes {
public:
    // The longest window kept; a longer one reads both ends from the session.
    static constexpr std::int64_t kCapacity = std::int64_t{1} << 19;

    // Forgets every code, as when the channel's session changes.
    void Clear() {
        m_channel = -1;
        m_lo = m_hi = 0;
    }

    // True when it holds channel's code of every sample lo .. hi - 1.
    bool Holds(int channel, std::int64_t lo, std::int64_t hi) const {
        return channel == m_channel && lo >= m_lo && hi <= m_hi;
    }
    // Starts over with channel's codes from sample first on, with room for a window of length samples;
    // false (and nothing held) when that is longer than kCapacity.
    bool Restart(int channel, std::int64_t first, std::int64_t length);
    // The sample whose code Append takes next.
    std::int64_t End() const { return m_hi; }
    // Takes the code of sample End(); the oldest code is forgotten when the room is full.
    void Append(double code) {
        if (m_hi - m_lo == static_cast<std::int64_t>(m_codes.size()))
            ++m_lo;
        m_codes[static_cast<std::size_t>(m_hi & m_mask)] = code;
        ++m_hi;
    }
    // The code of a held sample.
    double Code(std::int64_t sample) const { return m_codes[static_cast<std::size_t>(sample & m_mask)]; }

private:
    int m_channel = -1;
    std::int64_t m_lo = 0;
    std::int64_t m_hi = 0;
    std::int64_t m_mask = 0;
    std::vector<double> m_codes;
};
