#pragma once

// A channel block's slot as the source of a curve: raw codes for the every-sample form, and the extremes of
// samples or level entries for the column forms.

#include "session/CurveGeometry.h"
#include "session/MinMaxPair.h"

#include <cstddef>
#include <cstdint>
#include <vector>

template <typename Block>
struct BlockCurveSource {
    const Block& block;
    int slot;

    void Read(std::int64_t first, std::int64_t count, std::int32_t* codes) const {
        block.ReadCurveCodes(slot, first, count, codes);
    }
    CodePair Fold(CurveForm form, std::int64_t, std::int64_t start, std::int64_t count) const {
        return block.GetCurveItemMinMax(slot, form, start, count);
    }
    std::int64_t Available(CurveForm form) const { return block.GetCurveItemCount(slot, form); }
};

// The same slot when the extremes of every pixel column were folded beforehand for all slots at once
// (columnPairs[column x slots + slot]), as drawing all channels does for raw samples: each record is then
// read once for all channels instead of once per channel.
template <typename Block, typename Pair>
struct FoldedColumnSource {
    const Block& block;
    int slot;
    const std::vector<Pair>& columnPairs;
    int slots;

    void Read(std::int64_t first, std::int64_t count, std::int32_t* codes) const {
        block.ReadCurveCodes(slot, first, count, codes);
    }
    CodePair Fold(CurveForm form, std::int64_t column, std::int64_t start, std::int64_t count) const {
        if (column < 0 || static_cast<std::size_t>((column + 1) * slots) > columnPairs.size())
            return block.GetCurveItemMinMax(slot, form, start, count);
        const Pair& pair = columnPairs[static_cast<std::size_t>(column * slots + slot)];
        return {pair.Max, pair.Min};
    }
    std::int64_t Available(CurveForm form) const { return block.GetCurveItemCount(slot, form); }
};
