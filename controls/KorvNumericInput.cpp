/*
 * Filters typed characters for the numeric edits and writes and reads their numbers; the filters
 * judge the text as it would be once the selection is removed.
 */
#include "controls/KorvNumericInput.h"

#include "platform/core/TextFormat.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

namespace {

constexpr UINT kBackspace = 8;

bool IsDigit(UINT character) {
    return character >= '0' && character <= '9';
}

// The minus sign goes only at the very start, once.
bool AcceptsMinus(std::u16string_view text, int caret) {
    // Only at caret 0 and only when the text does not already start with a minus.
    return caret == 0 && !text.starts_with(u'-');
}

// The index of the first ".", or -1 when there is none.
int PointIndex(std::u16string_view text) {
    const std::size_t point = text.find(u'.');
    return point == std::u16string_view::npos ? -1 : static_cast<int>(point);
}

} // namespace

TypingPlace TypingPlaceOf(std::u16string_view text, int selectionStart, int selectionEnd) {
    const int length = static_cast<int>(text.size());
    // The two ends may come in either order and are clamped, e.g. text "12345" with selection 3
    // and 1 gives from 1 and to 4, rest "15" and caret 1.
    const int from = std::clamp(std::min(selectionStart, selectionEnd), 0, length);
    const int to = std::clamp(std::max(selectionStart, selectionEnd), 0, length);
    std::u16string rest(text.substr(0, static_cast<std::size_t>(from)));
    rest.append(text.substr(static_cast<std::size_t>(to)));
    return {std::move(rest), from};
}

bool AcceptsUnsignedIntegerChar(UINT character) {
    return character == kBackspace || IsDigit(character);
}

bool AcceptsSignedIntegerChar(UINT character, std::u16string_view text, int caret) {
    if (character == '-')
        return AcceptsMinus(text, caret);
    return AcceptsUnsignedIntegerChar(character);
}

bool AcceptsRealChar(UINT character, std::u16string_view text, int caret) {
    if (character == '.')
        return PointIndex(text) == -1;
    return AcceptsSignedIntegerChar(character, text, caret);
}

bool AcceptsFixedRealChar(UINT character, std::u16string_view text, int caret, unsigned decimals) {
    const int length = static_cast<int>(text.size());
    const int point = PointIndex(text);
    const int allowed = static_cast<int>(decimals);
    if (character == '.')
        return point == -1 && length - caret - 1 < allowed;
    if (IsDigit(character))
        return point == -1 || caret <= point || length - point - 1 < allowed;
    // Minus and backspace fall through to the signed-integer rules.
    return AcceptsSignedIntegerChar(character, text, caret);
}

std::string FormatInteger(int value) {
    return FormatCText("%d", value);
}

std::string FormatReal(double value) {
    return FormatCText("%f", value);
}

std::string FormatFixedReal(double value, unsigned decimals) {
    // Decimals above kMaxEditDecimals are cut to it, e.g. 9 shows 6.
    return FormatCText("%0.*f", static_cast<int>(std::min(decimals, kMaxEditDecimals)), value);
}

int ParseInteger(std::string_view text) {
    // strtol needs a terminated string, and a string_view need not be terminated.
    const std::string terminated(text);
    const CNumericLocaleScope scope;
    const long value = std::strtol(terminated.c_str(), nullptr, 10);
    // strtol returns a long; clamping keeps a long value outside int's range from wrapping in the
    // cast.
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

double ParseReal(std::string_view text) {
    const std::string terminated(text);
    const CNumericLocaleScope scope;
    return std::strtod(terminated.c_str(), nullptr);
}
