#pragma once

// A channel block's slot as the source of a curve: raw codes for the every-sample form, and the extremes of
// samples or level entries for the column forms.

#include "session/CurveGeometry.h"
#include "session/MinMaxPair.h"

#include <cstdint>

template <typename Block>
struct BlockCurveSource {
    const Block& block;
    int slot;

    void Read(std::int64_t first, std::int64_t count, std::int32_t* codes) const {
        block.ReadCurveCodes(slot, first, count, codes);
    }
    CodePair Fold(CurveForm form, std::int64_t start, std::int64_t count) const {
        return block.GetCurveItemMinMax(slot, form, start, count);
    }
    std::int64_t Available(CurveForm form) const { return block.GetCurveItemCount(slot, form); }
};
