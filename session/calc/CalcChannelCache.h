#pragma once

// The results of a calculated channel over the range of samples that was visible when it was built, and
// their minimum/maximum levels of 100, 1,000 and 10,000 samples, from which the channel is drawn as a
// recorded channel is drawn from its samples and .ext records. Indexes are counted from the start of the
// recording and placed relative to the cached range; everything outside it, and everything without a
// cache, reads as 0.

#include "platform/core/LargeBlockAllocator.h"
#include "session/samples/CurveGeometry.h"
#include "session/samples/MinMaxPair.h"
#include "session/samples/SampleIndex.h"
#include "session/samples/SaturatingInt32.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <vector>

class CalcChannelCache {
public:
    // The rows computed between two questions whether a build may go on, their operands read in runs of as
    // many samples.
    static constexpr std::int64_t kRowsPerBlock = 65536;

    // The samples trunc(first) .. trunc(last), computed block by block: computeRun(begin, count, previous,
    // out) puts the results of the positions first + begin .. first + begin + count - 1 into out, previous
    // being the result before them; then the levels. proceed() is asked before every block of rows. False,
    // with nothing kept, when the range holds no sample, memory runs out or proceed() says no.
    template <typename ComputeRun, typename Proceed>
    bool Build(double first, double last, ComputeRun computeRun, Proceed proceed);
    template <typename ComputeRun>
    bool Build(double first, double last, ComputeRun computeRun) {
        return Build(first, last, computeRun, [] { return true; });
    }
    void Free();

    bool IsBuilt() const { return !m_results.empty(); }
    // Whether a result of the build lies beyond what a code holds, so that it is drawn held at the limit.
    bool IsClipped() const { return m_clipped; }
    std::int64_t Start() const { return m_start; }
    std::int64_t Count() const { return static_cast<std::int64_t>(m_results.size()); }

    // The result of sample i.
    double Result(std::int64_t i) const;
    // The (maximum, minimum) pair of a level's entry k, counted in units of the level's samples from the
    // recording's start, and the number of entries the level holds.
    CodePair LevelEntry(CurveForm form, std::int64_t k) const;
    std::int64_t LevelCount(CurveForm form) const;

    // Folds over the runs start .. start + count - 1, starting from the item at start: of the results as
    // codes, and of a level's entries.
    CodePair ResultMinMax(std::int64_t start, std::int64_t count) const;
    CodePair LevelMinMax(CurveForm form, std::int64_t start, std::int64_t count) const;

private:
    bool BuildLevels();
    const std::vector<CodePair>& Level(CurveForm form) const;
    // The first entry of a level relative to the recording's start.
    std::int64_t LevelStart(CurveForm form) const;

    std::int64_t m_start = 0;
    // Written once from end to end: a whole session's results take their first faults in huge pages.
    using Results = std::vector<double, platform::LargeBlockAllocator<double>>;
    Results m_results;
    std::vector<CodePair> m_level100;
    std::vector<CodePair> m_level1000;
    std::vector<CodePair> m_level10000;
    bool m_clipped = false;
};

template <typename ComputeRun, typename Proceed>
bool CalcChannelCache::Build(double first, double last, ComputeRun computeRun, Proceed proceed) {
    Free();
    const std::int64_t start = SampleIndexOf(first);
    const std::int64_t end = SampleIndexOf(last);
    if (start < 0 || end < start)
        return false;
    const std::int64_t count = end - start + 1;
    // Only reserved: the memory is first touched block by block, after proceed() was asked, so that a build
    // told to stop stops within a block even where touching tens of megabytes takes a noticeable time.
    try {
        m_results.reserve(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    m_start = start;
    // The results are computed at the view's own positions, so a fractional start reads its channels
    // where the view does.
    double previous = 0;
    for (std::int64_t begin = 0; begin < count; begin += kRowsPerBlock) {
        if (!proceed()) {
            Free();
            return false;
        }
        const std::int64_t rows = std::min(kRowsPerBlock, count - begin);
        m_results.resize(static_cast<std::size_t>(begin + rows));
        double* out = m_results.data() + begin;
        computeRun(begin, rows, previous, out);
        previous = out[rows - 1];
    }
    m_clipped = std::ranges::any_of(m_results, IsBeyondInt32);
    if (!BuildLevels()) {
        Free();
        return false;
    }
    return true;
}
