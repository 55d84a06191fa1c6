#pragma once

// The extremes of a short run of minimum/maximum pairs that lie one after the other as interleaved values
// (maximum at even positions, minimum at odd ones), as a level keeps a slot's entries. Drawing folds about
// ten entries per pixel column for every channel, so the run is read in blocks of a vector register: the
// first block starts the fold, the last one is placed to end with the run and may overlap the one before (a
// pair folded twice changes nothing), and the block is then halved down to one pair, which keeps every
// maximum at an even position and every minimum at an odd one.

#include <cstdint>
#include <cstring>

namespace entry_run_fold {

// The larger and the smaller of every value of the blocks folded so far.
template <typename Value, int Bytes>
struct Block {
    typedef Value Vector __attribute__((vector_size(Bytes)));
    static constexpr std::int64_t kPairs = Bytes / (2 * sizeof(Value));

    static Vector Load(const Value* values) {
        Vector vector;
        std::memcpy(&vector, values, Bytes);
        return vector;
    }
    void Start(const Value* values) { larger = smaller = Load(values); }
    void Fold(const Value* values) {
        const Vector item = Load(values);
        larger = larger > item ? larger : item;
        smaller = smaller < item ? smaller : item;
    }
    void Extremes(Value& max, Value& min) const {
        if constexpr (kPairs == 1) {
            max = larger[0];
            min = smaller[1];
        } else {
            Block<Value, Bytes / 2> half;
            typename Block<Value, Bytes / 2>::Vector low;
            typename Block<Value, Bytes / 2>::Vector high;
            Halves(larger, low, high);
            half.larger = low > high ? low : high;
            Halves(smaller, low, high);
            half.smaller = low < high ? low : high;
            half.Extremes(max, min);
        }
    }

    Vector larger;
    Vector smaller;

private:
    template <typename Half>
    static void Halves(const Vector& whole, Half& low, Half& high) {
        std::memcpy(&low, &whole, Bytes / 2);
        std::memcpy(&high, reinterpret_cast<const unsigned char*>(&whole) + Bytes / 2, Bytes / 2);
    }
};

// The run of count pairs in blocks of the widest size that it fills.
template <typename Value, int Bytes>
inline void FoldRun(const Value* values, std::int64_t count, Value& max, Value& min) {
    using RunBlock = Block<Value, Bytes>;
    if constexpr (RunBlock::kPairs > 1) {
        if (count < RunBlock::kPairs)
            return FoldRun<Value, Bytes / 2>(values, count, max, min);
    }
    RunBlock block;
    block.Start(values);
    for (std::int64_t next = RunBlock::kPairs; next + RunBlock::kPairs < count; next += RunBlock::kPairs)
        block.Fold(values + 2 * next);
    block.Fold(values + 2 * (count - RunBlock::kPairs));
    block.Extremes(max, min);
}

} // namespace entry_run_fold

// The largest maximum and the smallest minimum of count >= 1 pairs from values.
template <typename Value>
inline void FoldEntryRun(const Value* values, std::int64_t count, Value& max, Value& min) {
    // Sixteen bytes a block: a vector register on every processor the program runs on.
    entry_run_fold::FoldRun<Value, 16>(values, count, max, min);
}
