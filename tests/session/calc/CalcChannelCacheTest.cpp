/*
 * Tests CalcChannelCache by building it over sample ranges with callbacks that fill blocks of
 * results, then reading back single results, level entries and folded pairs. RunOf turns a
 * first-result function and a next-result function into the block filler that Build takes.
 * ResultAt gives each sample a distinct value of either sign, so FoldOfResults can work out each
 * expected pair on its own. Each test uses a fresh cache, except the one checking that a refused
 * build or Free clears a cache already built.
 */
#include "session/calc/CalcChannelCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();

// A result that differs from sample to sample and changes sign, so that a fold over the wrong samples or a
// level entry placed one off shows.
double ResultAt(std::int64_t sample) {
    // Multiplying by 7919 modulo 20011 scatters neighbouring samples, and subtracting 10005
    // spreads them over both signs. The .75 shows truncation: sample 0 gives -10004.25, which
    // folds as -10004.
    return static_cast<double>((sample * 7919) % 20011 - 10005) + 0.75;
}

// The blocks of a run from first, as a channel computes them: the first result by computeFirst(x), every
// further one by computeNext(x, the result before).
template <typename First, typename Next>
auto RunOf(double first, First computeFirst, Next computeNext) {
    // begin is a row offset from the build's first row, not a sample index. out receives count
    // results, and previous is the result before row begin as the caller passes it, so the chain
    // of computeNext continues across block boundaries.
    return [=](std::int64_t begin, std::int64_t count, double previous, double* out) {
        for (std::int64_t j = 0; j < count; ++j) {
            const std::int64_t row = begin + j;
            // Only row 0 uses computeFirst; row r is evaluated at first + r, so with first 20.25
            // row 3 is evaluated at 23.25.
            previous = out[j] =
                row == 0 ? computeFirst(first) : computeNext(first + static_cast<double>(row), previous);
        }
    };
}

// Builds over first .. last with every result taken from ResultAt by sample index.
bool BuildFromResultAt(CalcChannelCache& cache, double first, double last) {
    // Both callbacks ignore the previous result and truncate x to a sample index, which equals the
    // row's sample when first is whole.
    return cache.Build(first, last,
                       RunOf(
                           first, [](double x) { return ResultAt(static_cast<std::int64_t>(x)); },
                           [](double x, double) { return ResultAt(static_cast<std::int64_t>(x)); }));
}

// Truncates each result to int32 as the cache does. Seeding with sample first, rather than with an
// empty pair, keeps (0, 0) out of the fold.
CodePair FoldOfResults(std::int64_t first, std::int64_t count) {
    CodePair pair{static_cast<std::int32_t>(ResultAt(first)), static_cast<std::int32_t>(ResultAt(first))};
    for (std::int64_t i = first; i < first + count; ++i)
        FoldPair(pair,
                 CodePair{static_cast<std::int32_t>(ResultAt(i)), static_cast<std::int32_t>(ResultAt(i))});
    return pair;
}

// 150 rows give one full group of 100. Samples 100..149 form no entry, so entry 1 reads as the
// empty pair.
TEST(CalcChannelCacheTest, AViewOf150SamplesHoldsOneLevel100EntryAndNoCoarserOnes) {
    CalcChannelCache cache;
    ASSERT_TRUE(BuildFromResultAt(cache, 0, 149));
    EXPECT_EQ(cache.Count(), 150);
    EXPECT_EQ(cache.LevelCount(CurveForm::Level100), 1);
    EXPECT_EQ(cache.LevelCount(CurveForm::Level1000), 0);
    EXPECT_EQ(cache.LevelCount(CurveForm::Level10000), 0);
    EXPECT_EQ(cache.LevelEntry(CurveForm::Level100, 0), FoldOfResults(0, 100));
    EXPECT_EQ(cache.LevelEntry(CurveForm::Level100, 1), CodePair{});
}

// From 20.25 to 25.0 there are six rows, evaluated at 20.25 through 25.25, and the cache starts at
// sample 20. Result i is 100 doubled i - 20 times, so sample 25 holds 3200.
TEST(CalcChannelCacheTest, TheFirstResultIsComputedDirectlyAndEachFurtherOneFromTheOneBefore) {
    CalcChannelCache cache;
    std::vector<double> positions;
    ASSERT_TRUE(cache.Build(20.25, 25.0,
                            RunOf(
                                20.25,
                                [&](double x) {
                                    positions.push_back(x);
                                    return 100.0;
                                },
                                [&](double x, double previous) {
                                    positions.push_back(x);
                                    return previous * 2;
                                })));
    EXPECT_EQ(positions, (std::vector<double>{20.25, 21.25, 22.25, 23.25, 24.25, 25.25}));
    EXPECT_EQ(cache.Start(), 20);
    for (std::int64_t i = 20; i <= 25; ++i)
        EXPECT_EQ(cache.Result(i), 100.0 * std::pow(2, i - 20)) << i;
}

TEST(CalcChannelCacheTest, ReadersAnswerTheCachedRangeAndZeroAroundIt) {
    CalcChannelCache cache;
    ASSERT_TRUE(BuildFromResultAt(cache, 300, 1499));
    EXPECT_EQ(cache.Result(300), ResultAt(300));
    EXPECT_EQ(cache.Result(1499), ResultAt(1499));
    EXPECT_EQ(cache.Result(299), 0);
    EXPECT_EQ(cache.Result(1500), 0);
    // Level entries are counted from the recording's start: entry 3 is the cache's first.
    EXPECT_EQ(cache.LevelEntry(CurveForm::Level100, 3), FoldOfResults(300, 100));
    EXPECT_EQ(cache.LevelEntry(CurveForm::Level100, 14), FoldOfResults(1400, 100));
    EXPECT_EQ(cache.LevelEntry(CurveForm::Level100, 2), CodePair{});
    EXPECT_EQ(cache.LevelEntry(CurveForm::Level100, 15), CodePair{});
    // A fold that reaches beyond the cache takes in (0, 0), as the readers answer there.
    CodePair reaching = FoldOfResults(1490, 10);
    FoldPair(reaching, CodePair{});
    EXPECT_EQ(cache.ResultMinMax(1490, 20), reaching);
    EXPECT_EQ(cache.ResultMinMax(400, 50), FoldOfResults(400, 50));
}

// Groups start at the cache's first sample, not at multiples of the level size, and are indexed
// from start / size. Here 123456 / 1000 = 123, so entry 123 folds 123456..124455.
// LevelMinMax(Level1000, 125, 3) folds groups 2 to 4, which are samples 125456..128455.
TEST(CalcChannelCacheTest, TheLevelsOfAViewFarIntoTheRecordingFoldTheirOwnSamples) {
    CalcChannelCache cache;
    ASSERT_TRUE(BuildFromResultAt(cache, 123456, 123456 + 5000000 - 1));
    EXPECT_EQ(cache.LevelCount(CurveForm::Level1000), 5000);
    EXPECT_EQ(cache.LevelEntry(CurveForm::Level1000, 123), FoldOfResults(123456, 1000));
    EXPECT_EQ(cache.LevelEntry(CurveForm::Level1000, 122), CodePair{});
    EXPECT_EQ(cache.LevelEntry(CurveForm::Level10000, 12), FoldOfResults(123456, 10000));
    EXPECT_EQ(cache.LevelEntry(CurveForm::Level10000, 12 + 499), FoldOfResults(123456 + 4990000, 10000));
    EXPECT_EQ(cache.LevelMinMax(CurveForm::Level1000, 125, 3), FoldOfResults(125456, 3000));
}

// The cache truncates toward zero, so -7.9 folds as -7. The range 0..9999 gives 10000 rows, which
// is one full group at every level.
TEST(CalcChannelCacheTest, ResultsBeyondTheInt32RangeAreHeldAtItsLimitsAndNotANumberIsZero) {
    struct Case {
        double result;
        CodePair pair;
    };
    const Case cases[] = {
        {5e9, {kInt32Max, kInt32Max}},
        {-5e9, {kInt32Min, kInt32Min}},
        {std::numeric_limits<double>::infinity(), {kInt32Max, kInt32Max}},
        {-std::numeric_limits<double>::infinity(), {kInt32Min, kInt32Min}},
        {std::numeric_limits<double>::quiet_NaN(), {0, 0}},
        {-7.9, {-7, -7}},
    };
    for (const Case& c : cases) {
        CalcChannelCache cache;
        ASSERT_TRUE(
            cache.Build(0, 9999,
                        RunOf(
                            0, [&](double) { return c.result; }, [&](double, double) { return c.result; })));
        EXPECT_EQ(cache.ResultMinMax(0, 10), c.pair) << c.result;
        EXPECT_EQ(cache.LevelEntry(CurveForm::Level100, 0), c.pair) << c.result;
        EXPECT_EQ(cache.LevelEntry(CurveForm::Level10000, 0), c.pair) << c.result;
    }
}

TEST(CalcChannelCacheTest, AnEmptyOrUnholdableRangeLeavesNoCacheAndAFreedCacheReadsZero) {
    CalcChannelCache cache;
    ASSERT_TRUE(BuildFromResultAt(cache, 0, 999));
    EXPECT_FALSE(BuildFromResultAt(cache, 10.5, 9.75));
    EXPECT_FALSE(BuildFromResultAt(cache, 0, 9e18));
    EXPECT_FALSE(cache.IsBuilt());
    EXPECT_EQ(cache.Result(0), 0);
    EXPECT_EQ(cache.LevelEntry(CurveForm::Level100, 0), CodePair{});

    ASSERT_TRUE(BuildFromResultAt(cache, 0, 999));
    cache.Free();
    EXPECT_FALSE(cache.IsBuilt());
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_EQ(cache.Result(5), 0);
    EXPECT_EQ(cache.LevelCount(CurveForm::Level100), 0);
    EXPECT_EQ(cache.ResultMinMax(0, 100), CodePair{});
}

// A build asks whether to go on before every block of rows, having computed the rows of the blocks before;
// a no leaves no cache of the rows computed so far.
TEST(CalcChannelCacheTest, ABuildAsksBeforeEveryBlockOfRowsAndANoLeavesNoCache) {
    // Question q, counted from 0, comes after q full blocks, so when every answer is yes a build
    // asks once per started block: kBlock + 1 rows ask twice. A no at question n stops after n - 1
    // blocks; for example, a no at question 3 discards two computed blocks.
    constexpr std::int64_t kBlock = CalcChannelCache::kRowsPerBlock;
    struct Case {
        std::int64_t rows;
        int noAtQuestion; // 0: every question answered yes
        int questions;
    };
    for (const Case c : {Case{1, 0, 1}, Case{kBlock, 0, 1}, Case{kBlock + 1, 0, 2}, Case{3 * kBlock, 0, 3},
                         Case{3 * kBlock, 1, 1}, Case{3 * kBlock, 3, 3}}) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, no at question " << c.noAtQuestion);
        CalcChannelCache cache;
        std::int64_t computed = 0;
        std::vector<std::int64_t> computedAtQuestions;
        const bool built =
            cache.Build(0, static_cast<double>(c.rows - 1),
                        RunOf(
                            0,
                            [&](double) {
                                ++computed;
                                return 1.0;
                            },
                            [&](double, double previous) {
                                ++computed;
                                return previous;
                            }),
                        [&] {
                            // Records how many rows were computed at this question. Its 1-based
                            // position is compared with noAtQuestion, so 0 never matches and every
                            // answer is yes.
                            computedAtQuestions.push_back(computed);
                            return static_cast<int>(computedAtQuestions.size()) != c.noAtQuestion;
                        });
        EXPECT_EQ(static_cast<int>(computedAtQuestions.size()), c.questions);
        for (std::size_t q = 0; q < computedAtQuestions.size(); ++q)
            EXPECT_EQ(computedAtQuestions[q], static_cast<std::int64_t>(q) * kBlock);
        EXPECT_EQ(built, c.noAtQuestion == 0);
        EXPECT_EQ(cache.IsBuilt(), built);
        EXPECT_EQ(cache.Result(0), built ? 1.0 : 0.0);
    }
}

} // namespace
