#pragma once

// Folds one item of minimum/maximum pairs into an accumulator, both stored as interleaved values (maximum at
// even positions, minimum at odd ones, as in the .ext records): the larger maximum and the smaller minimum
// stay. Building the summary levels spends most of its time here, so the loops are compiled for the wider
// vector units too and the best one is chosen when the program starts.

#include <cstdint>

void FoldInterleaved(std::int32_t* into, const std::int32_t* item, int values);
void FoldInterleaved(std::uint8_t* into, const std::uint8_t* item, int values);
