#pragma once

// The session object's hit test at the points of a grid over the plot, for channels of both kinds, with every
// call timed on its own: a click must answer at once wherever it falls. Besides the worst call of the run,
// which a preemption of the process can set, the worst point reports the slowest point's fastest call over
// the sweeps: what that point costs undisturbed.

#include "session/samples/SessionData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace bench {

class HitTestGrid {
public:
    HitTestGrid(CSessionData& session, int plotWidth, int plotHeight)
        : m_session(session), m_plotWidth(plotWidth), m_plotHeight(plotHeight),
          m_first(session.GetViewStart()), m_last(session.GetViewEnd()) {}

    // One sweep untimed, so that the timed ones find the .gv window mapped and its pages cached. What the
    // timing keeps is allocated here too, so that it is not counted in the heap the calls take.
    void WarmUp() {
        const std::size_t points = Sweep(
            [&](std::size_t, int number, int x, int y) { benchmark::DoNotOptimize(Hit(number, x, y)); });
        m_fastest.assign(points, std::numeric_limits<double>::max());
    }

    // Sweeps once per iteration of the state's loop, timing every call; sets the items processed and the
    // counters mean_us, worst_us, worst_point_us and hit_share, and answers the worst point in nanoseconds.
    double TimeCalls(benchmark::State& state) {
        using Clock = std::chrono::steady_clock;
        double worst = 0;
        double total = 0;
        std::int64_t calls = 0;
        std::int64_t hits = 0;
        for (auto _ : state) {
            Sweep([&](std::size_t point, int number, int x, int y) {
                const Clock::time_point started = Clock::now();
                const BOOL isHit = Hit(number, x, y);
                const double nanoseconds =
                    std::chrono::duration<double, std::nano>(Clock::now() - started).count();
                m_fastest[point] = std::min(m_fastest[point], nanoseconds);
                worst = std::max(worst, nanoseconds);
                total += nanoseconds;
                ++calls;
                hits += isHit ? 1 : 0;
            });
        }
        const double worstPoint =
            m_fastest.empty() ? 0 : *std::max_element(m_fastest.begin(), m_fastest.end());
        state.SetItemsProcessed(calls);
        if (calls > 0) {
            state.counters["mean_us"] = total / static_cast<double>(calls) / 1000;
            state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(calls);
        }
        state.counters["worst_us"] = worst / 1000;
        state.counters["worst_point_us"] = worstPoint / 1000;
        return worstPoint;
    }

private:
    static constexpr std::array kChannels{0, 9, 17, 31, 32, 45, 70, 95};
    static constexpr int kColumnStep = 40;
    static constexpr int kRowStep = 50;

    template <typename Each>
    std::size_t Sweep(Each each) {
        std::size_t point = 0;
        for (const int number : kChannels)
            for (int x = kColumnStep / 2; x < m_plotWidth; x += kColumnStep)
                for (int y = kRowStep / 2; y < m_plotHeight; y += kRowStep)
                    each(point++, number, x, y);
        return point;
    }
    BOOL Hit(int number, int x, int y) {
        return m_session.HitTestChannel(x, y, 0, 0, m_plotWidth, m_plotHeight, number, m_first, m_last, FALSE,
                                        FALSE, FALSE);
    }

    CSessionData& m_session;
    int m_plotWidth;
    int m_plotHeight;
    double m_first;
    double m_last;
    // The fastest call at each point over the sweeps.
    std::vector<double> m_fastest;
};

} // namespace bench
