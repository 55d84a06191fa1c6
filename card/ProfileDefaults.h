#pragma once

// The values of a new profile and module. The converter takes the display settings of a session converted
// without a profile from here too.

#include "card/ProfileRecords.h"

#include <string>

std::string DefaultProfileName();
std::int32_t DefaultAChLineWidth();
std::int32_t DefaultAChLineType();
// The palette entry of the channel index (ten colours, by the index modulo 10).
COLORREF DefaultAChColor(int index);
double DefaultAChKY();
double DefaultAChKSeek();
std::int32_t DefaultAChVisible(int index);
double DefaultAChKModule();
double DefaultAChDIn();
double DefaultAChDOut();
double DefaultAChDSeek();
double DefaultAChNominal();
// "аналоговый канал %d" with the index plus 1.
std::string DefaultAChName(int index);
std::string DefaultAChUnit();
double DefaultKADC();
std::int32_t DefaultBChLineWidth();
std::int32_t DefaultBChLineType();
COLORREF DefaultBChColor(int index);
double DefaultBChKY();
// 0.5 - 0.02 x index.
double DefaultBChKSeek(int index);
std::int32_t DefaultBChVisible();
// "цифровой канал %d" with the index plus 1.
std::string DefaultBChName(int index);
double DefaultKDigital();
