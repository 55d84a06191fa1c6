#pragma once

// What the numeric edits let a user type, and how they write and read their numbers. A filter sees the
// character typed, the text it lands in (UTF-16, as the edit counts characters) and the caret's character
// index there (TypingPlaceOf); backspace (8) always passes, every other control character is refused.
//
// Numbers are written with printf formats and read like strtol and strtod read the leading number of a
// text, always in the C locale, so that the desktop's locale never changes the decimal point.

#include "platform/core/Types.h"

#include <string>
#include <string_view>

// The most decimals a fixed-decimals edit shows.
inline constexpr unsigned kMaxEditDecimals = 6;

// Where a typed character lands, as the filters judge it: the edit's text without its selection (a character
// typed over a selection replaces it) and the caret where the selection started.
struct TypingPlace {
    std::u16string text;
    int caret = 0;
};
// selectionStart and selectionEnd as the edit reports them (end exclusive; both the caret without a
// selection), in either order; indexes outside the text are brought into it.
TypingPlace TypingPlaceOf(std::u16string_view text, int selectionStart, int selectionEnd);

// Digits only.
bool AcceptsUnsignedIntegerChar(UINT character);
// Digits, and "-" at the very start of a text that does not begin with one.
bool AcceptsSignedIntegerChar(UINT character, std::u16string_view text, int caret);
// As a signed integer, and one ".".
bool AcceptsRealChar(UINT character, std::u16string_view text, int caret);
// As a real number, but no more characters after the point than decimals: "." only where at most decimals
// characters would follow it, a digit after the point only while fewer than decimals digits follow it.
bool AcceptsFixedRealChar(UINT character, std::u16string_view text, int caret, unsigned decimals);

// "%d".
std::string FormatInteger(int value);
// "%f": six decimals.
std::string FormatReal(double value);
// "%0.*f" with that many decimals.
std::string FormatFixedReal(double value, unsigned decimals);

// The text's leading decimal integer, clamped to int; 0 when it has none.
int ParseInteger(std::string_view text);
// The text's leading real number; 0.0 when it has none.
double ParseReal(std::string_view text);
