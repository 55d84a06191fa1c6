#pragma once

// Numbers of the text tables (a converted session's and an exported one's) as printf's "%.4f" writes them in
// the C locale, character for character, at a small part of its cost: a long session's table holds hundreds
// of millions of them.

#include <cstddef>

// The most characters one value takes: 309 digits before the point, the sign, the point and 4 decimals.
inline constexpr std::size_t kFourDecimalsMaxChars = 316;

// Writes value with 4 decimals at out (room for kFourDecimalsMaxChars) and answers the end of what it wrote.
char* WriteFourDecimals(double value, char* out);
