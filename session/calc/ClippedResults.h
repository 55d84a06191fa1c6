#pragma once

// What the program says when results of calculated channels lie beyond what their codes hold: such a result
// is held at the nearest code, so the channel shows (and a written session stores) its limit there. The
// remedy is a coarser code, which the type pages offer as "Цена единицы кода".

#include <string>
#include <vector>

class CCalcChannel;

// A line per channel, naming it and the range of values its codes hold, then what to do about it.
std::string ClippedResultsMessage(const std::vector<const CCalcChannel*>& channels);
