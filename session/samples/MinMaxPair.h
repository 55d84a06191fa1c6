#pragma once

// Minimum/maximum pairs of the summary levels and the fold that merges them over a run.

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

// The maximum and the minimum ADC code of an analog channel over a run, as an .ext record stores them.
struct CodePair {
    std::int32_t Max = 0;
    std::int32_t Min = 0;
    friend bool operator==(const CodePair&, const CodePair&) = default;
};

// The same for a digital channel's bit: one byte each, the maximum first.
struct BitPair {
    std::uint8_t Max = 0;
    std::uint8_t Min = 0;
    friend bool operator==(const BitPair&, const BitPair&) = default;
};

static_assert(sizeof(CodePair) == 8 && sizeof(BitPair) == 2, "pairs are laid out as in the .ext records");

template <typename Pair>
void FoldPair(Pair& into, const Pair& item) {
    if (item.Max > into.Max)
        into.Max = item.Max;
    if (item.Min < into.Min)
        into.Min = item.Min;
}

// The part of the run start .. start + count - 1 that lies inside 0 .. available - 1 (count > 0), and whether
// the run also reaches outside, computed without overflow for any run.
struct RunInside {
    std::int64_t first = 0;
    std::int64_t end = 0; // one past the last item inside; first when nothing is inside
    bool reachesOutside = false;
};

inline RunInside InsidePartOfRun(std::int64_t start, std::int64_t count, std::int64_t available) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    const std::int64_t runEnd = start > 0 && count > kMax - start ? kMax : start + count;
    RunInside inside;
    inside.first = std::clamp<std::int64_t>(start, 0, available);
    inside.end = std::clamp<std::int64_t>(runEnd, inside.first, available);
    inside.reachesOutside = start < 0 || runEnd > available;
    return inside;
}

// The fold of the items start .. start + count - 1, starting from item start (just that item when count <=
// 0). Items outside 0 .. available - 1 answer (0, 0) and take part like any other; item(k) is asked only for
// the ones inside, so a run reaching far past the end costs no more than its part inside.
template <typename Pair, typename Item>
Pair FoldRun(std::int64_t start, std::int64_t count, std::int64_t available, Item item) {
    Pair result = start >= 0 && start < available ? item(start) : Pair{};
    if (count <= 0)
        return result;
    const RunInside inside = InsidePartOfRun(start, count, available);
    for (std::int64_t k = inside.first; k < inside.end; ++k)
        FoldPair(result, item(k));
    if (inside.reachesOutside)
        FoldPair(result, Pair{});
    return result;
}

// FoldRun over raw samples, read in runs through read(first, count, values) so that a run of samples takes
// the view's lock once per chunk instead of once per sample.
template <typename Pair, typename Read>
Pair FoldSampleRun(std::int64_t start, std::int64_t count, std::int64_t available, Read read) {
    using Value = decltype(Pair::Max);
    constexpr std::int64_t kChunk = 4096;
    std::array<Value, kChunk> values;
    const bool startInside = start >= 0 && start < available;
    if (count <= 0) {
        if (!startInside)
            return Pair{};
        read(start, 1, values.data());
        return Pair{values[0], values[0]};
    }
    // When the run starts inside, its first item is the first one read, and the fold starts from it.
    Pair result;
    bool started = !startInside;
    const RunInside inside = InsidePartOfRun(start, count, available);
    for (std::int64_t index = inside.first; index < inside.end;) {
        const std::int64_t run = std::min(kChunk, inside.end - index);
        read(index, run, values.data());
        for (std::int64_t k = 0; k < run; ++k) {
            if (!started) {
                result = Pair{values[k], values[k]};
                started = true;
            }
            FoldPair(result, Pair{values[k], values[k]});
        }
        index += run;
    }
    if (inside.reachesOutside)
        FoldPair(result, Pair{});
    return result;
}
