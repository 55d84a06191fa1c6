#include "session/samples/InterleavedFold.h"

#include <algorithm>

namespace {

template <typename Value>
inline void Fold(Value* __restrict into, const Value* __restrict item, int values) {
    for (int k = 0; k < values; ++k) {
        const Value larger = std::max(into[k], item[k]);
        const Value smaller = std::min(into[k], item[k]);
        into[k] = (k & 1) ? smaller : larger;
    }
}

// The clones and the choice between them stay inside this file: compilers name the chosen entry point
// differently, so callers elsewhere reach it through the plain functions below.
__attribute__((target_clones("avx2", "default"))) void
FoldWithBestUnits(std::int32_t* into, const std::int32_t* item, int values) {
    Fold(into, item, values);
}

__attribute__((target_clones("avx2", "default"))) void
FoldWithBestUnits(std::uint8_t* into, const std::uint8_t* item, int values) {
    Fold(into, item, values);
}

} // namespace

void FoldInterleaved(std::int32_t* into, const std::int32_t* item, int values) {
    FoldWithBestUnits(into, item, values);
}

void FoldInterleaved(std::uint8_t* into, const std::uint8_t* item, int values) {
    FoldWithBestUnits(into, item, values);
}
