#pragma once

// A channel block's slot as the source of a curve: raw codes for the every-sample form, and the extremes of
// samples or level entries for the column forms, read through the block's curve data (BlockCurveData).

#include "session/samples/CurveGeometry.h"
#include "session/samples/MinMaxPair.h"

#include <cstdint>

template <typename Data>
struct BlockCurveSource {
    Data data;
    int slot;

    void Read(std::int64_t first, std::int64_t count, std::int32_t* codes) const {
        data.ReadCodes(slot, first, count, codes);
    }
    CodePair Fold(CurveForm form, std::int64_t, std::int64_t start, std::int64_t count) const {
        return data.ItemMinMax(slot, form, start, count);
    }
    std::int64_t Available(CurveForm form) const { return data.ItemCount(slot, form); }
};

// Spelled out for compilers that deduce no aggregate's arguments (clang 14).
template <typename Data>
BlockCurveSource(Data, int) -> BlockCurveSource<Data>;
