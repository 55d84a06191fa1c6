#include "session/output/FourDecimals.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// A double's 53 significant bits times the 10 bits of 10,000 / 2^4 fit the 64 of the extended type, so the
// value scaled by 10,000 is exact there, and rounding it to an integer in the current rounding mode (to
// nearest, ties to even), as printf rounds the exact decimal expansion, gives printf's digits.
constexpr bool kScalingIsExact = std::numeric_limits<long double>::digits >= 64;
// Beyond this the scaled value no longer fits 64-bit integer digits.
constexpr double kLargestScaled = 1e14;

char* WriteScaled(std::uint64_t units, bool negative, char* out) {
    if (negative)
        *out++ = '-';
    out = std::to_chars(out, out + 20, units / 10000).ptr;
    *out++ = '.';
    std::uint64_t decimals = units % 10000;
    for (int k = 3; k >= 0; --k) {
        out[k] = static_cast<char>('0' + decimals % 10);
        decimals /= 10;
    }
    return out + 4;
}

} // namespace

char* WriteFourDecimals(double value, char* out) {
    if (kScalingIsExact && std::isfinite(value) && std::fabs(value) < kLargestScaled) {
        const long long units = std::llrint(static_cast<long double>(std::fabs(value)) * 10000.0L);
        return WriteScaled(static_cast<std::uint64_t>(units), std::signbit(value), out);
    }
    return std::to_chars(out, out + kFourDecimalsMaxChars, value, std::chars_format::fixed, 4).ptr;
}
