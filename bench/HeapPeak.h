#pragma once

// The C++ heap of a benchmark program that links HeapPeak.cpp, which replaces the global operator new and
// delete: the bytes in use now and the most in use since the last reset, so that a benchmark can show the
// most a piece of work ever holds (an allocation that comes and goes between two samples included).

#include <cstdint>

namespace bench {

std::int64_t HeapInUse();
// The most in use since the last ResetHeapPeak (or since the start).
std::int64_t HeapPeak();
// Makes the peak the bytes in use now.
void ResetHeapPeak();

} // namespace bench
