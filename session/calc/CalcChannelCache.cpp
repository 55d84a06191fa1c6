/*
 * Keeps a calculated channel's results and three min/max levels built from them, and answers reads
 * by recording index. Build fills m_results and m_start. BuildLevels then makes the 100-sample
 * level straight from the results, and makes each coarser level by folding ten entries of the
 * level below; Free empties all of it. Every reader subtracts the cache's start (for a level, that
 * start divided by the level's samples per entry) and yields 0 or an empty pair outside the range
 * it holds.
 */
#include "session/calc/CalcChannelCache.h"

#include "session/samples/SaturatingInt32.h"

namespace {

// Each coarser entry folds this many finer entries, so the levels hold 100, 1,000 and 10,000
// samples per entry.
constexpr std::int64_t kEntriesPerFold = 10;

// The fold of entries 10j .. 10j + 9 of a finer level for every whole group of ten samples' worth.
bool FoldTens(const std::vector<CodePair>& finer, std::size_t entries, std::vector<CodePair>& coarser) {
    try {
        coarser.resize(entries);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (std::size_t j = 0; j < entries; ++j)
        coarser[j] = FoldRun<CodePair>(static_cast<std::int64_t>(j) * kEntriesPerFold, kEntriesPerFold,
                                       static_cast<std::int64_t>(finer.size()),
                                       [&](std::int64_t k) { return finer[static_cast<std::size_t>(k)]; });
    return true;
}

} // namespace

void CalcChannelCache::Free() {
    m_start = 0;
    m_clipped = false;
    // Swapped with empty vectors so that the memory is given back, not only the sizes cleared.
    Results().swap(m_results);
    std::vector<CodePair>().swap(m_level100);
    std::vector<CodePair>().swap(m_level1000);
    std::vector<CodePair>().swap(m_level10000);
}

bool CalcChannelCache::BuildLevels() {
    // Integer division truncates: 2,350 results give 23 entries here, 2 at the 1,000 level and
    // none at 10,000, and the last 50 results fall in no entry.
    const std::size_t entries = m_results.size() / 100;
    try {
        m_level100.resize(entries);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (std::size_t j = 0; j < entries; ++j)
        m_level100[j] = ResultMinMax(m_start + static_cast<std::int64_t>(j) * 100, 100);
    // Coarser sizes come from the result count, not from the finer level's size; && stops at the
    // first allocation failure, after which Build frees everything.
    return FoldTens(m_level100, m_results.size() / 1000, m_level1000) &&
           FoldTens(m_level1000, m_results.size() / 10000, m_level10000);
}

double CalcChannelCache::Result(std::int64_t i) const {
    const std::int64_t j = i - m_start;
    return j >= 0 && j < Count() ? m_results[static_cast<std::size_t>(j)] : 0;
}

const std::vector<CodePair>& CalcChannelCache::Level(CurveForm form) const {
    switch (form) {
    case CurveForm::Level1000:
        return m_level1000;
    case CurveForm::Level10000:
        return m_level10000;
    default:
        return m_level100;
    }
}

std::int64_t CalcChannelCache::LevelStart(CurveForm form) const {
    return m_start / static_cast<std::int64_t>(SamplesPerItem(form));
}

std::int64_t CalcChannelCache::LevelCount(CurveForm form) const {
    return static_cast<std::int64_t>(Level(form).size());
}

CodePair CalcChannelCache::LevelEntry(CurveForm form, std::int64_t k) const {
    const std::vector<CodePair>& level = Level(form);
    const std::int64_t j = k - LevelStart(form);
    return j >= 0 && j < static_cast<std::int64_t>(level.size()) ? level[static_cast<std::size_t>(j)]
                                                                 : CodePair{};
}

CodePair CalcChannelCache::ResultMinMax(std::int64_t start, std::int64_t count) const {
    return FoldRun<CodePair>(start - m_start, count, Count(), [&](std::int64_t j) {
        // Each result is saturated to int32 and is both the maximum and the minimum of a one-item
        // pair.
        const std::int32_t code = SaturateToInt32(m_results[static_cast<std::size_t>(j)]);
        return CodePair{code, code};
    });
}

CodePair CalcChannelCache::LevelMinMax(CurveForm form, std::int64_t start, std::int64_t count) const {
    const std::vector<CodePair>& level = Level(form);
    return FoldRun<CodePair>(start - LevelStart(form), count, static_cast<std::int64_t>(level.size()),
                             [&](std::int64_t j) { return level[static_cast<std::size_t>(j)]; });
}
