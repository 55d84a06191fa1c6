/*
 * Supplies the starting values of a new profile's channels and coefficients. Most are constants;
 * only the colours, the digital channels' KSeek and the channel names depend on the channel index.
 * Both analog and digital colours cycle through one ten-entry palette.
 */
#include "card/ProfileDefaults.h"

#include "platform/core/TextFormat.h"

#include <array>
#include <cstddef>

namespace {

constexpr std::array<COLORREF, 10> kChannelPalette = {
    RGB(255, 255, 255), RGB(255, 128, 64), RGB(0, 0, 255),   RGB(128, 64, 0),    RGB(255, 255, 0),
    RGB(0, 255, 0),     RGB(255, 0, 0),    RGB(128, 0, 128), RGB(255, 128, 128), RGB(192, 192, 192),
};

// For example, with a size of 10, index 23 gives entry 3, and index -3 gives (-3 + 10) % 10 = 7
// instead of a negative position.
COLORREF PaletteColor(int index) {
    // Taken modulo the palette's size from above zero too, so that no index can read outside it.
    const int size = static_cast<int>(kChannelPalette.size());
    return kChannelPalette[static_cast<std::size_t>((index % size + size) % size)];
}

} // namespace

std::string DefaultProfileName() {
    return "новый профиль";
}

std::int32_t DefaultAChLineWidth() {
    return 1;
}

std::int32_t DefaultAChLineType() {
    return 0;
}

COLORREF DefaultAChColor(int index) {
    return PaletteColor(index);
}

double DefaultAChKY() {
    return 1.0;
}

double DefaultAChKSeek() {
    return 0.5;
}

// The index is ignored, so every analog channel starts visible.
std::int32_t DefaultAChVisible(int /*index*/) {
    return 1;
}

double DefaultAChKModule() {
    return 0.8;
}

double DefaultAChDIn() {
    return 1.0;
}

double DefaultAChDOut() {
    return 1.0;
}

double DefaultAChDSeek() {
    return 0.0;
}

double DefaultAChNominal() {
    return 10.0;
}

std::string DefaultAChName(int index) {
    return FormatText("аналоговый канал %d", index + 1);
}

std::string DefaultAChUnit() {
    return "V";
}

double DefaultKADC() {
    return 1706.25;
}

std::int32_t DefaultBChLineWidth() {
    return 1;
}

std::int32_t DefaultBChLineType() {
    return 0;
}

COLORREF DefaultBChColor(int index) {
    return PaletteColor(index);
}

double DefaultBChKY() {
    return 1.0;
}

// Each channel sits 0.02 lower than the one before it: channel 0 gets 0.5 and channel 10 gets 0.3.
// From channel 26 on the value is below zero, and channel 63 gets -0.76.
double DefaultBChKSeek(int index) {
    return 0.5 - 0.02 * index;
}

std::int32_t DefaultBChVisible() {
    return 1;
}

std::string DefaultBChName(int index) {
    return FormatText("цифровой канал %d", index + 1);
}

double DefaultKDigital() {
    return 1.0;
}
