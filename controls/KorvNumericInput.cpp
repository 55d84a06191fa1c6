#include "controls/KorvNumericInput.h"

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <vector>

namespace {

constexpr UINT kBackspace = 8;

bool IsDigit(UINT character) {
    return character >= '0' && character <= '9';
}

// The minus sign goes only at the very start, once.
bool AcceptsMinus(std::u16string_view text, int caret) {
    return caret == 0 && !text.starts_with(u'-');
}

int PointIndex(std::u16string_view text) {
    const std::size_t point = text.find(u'.');
    return point == std::u16string_view::npos ? -1 : static_cast<int>(point);
}

// Makes this thread format and parse numbers in the C locale while it lives.
class CNumericScope {
public:
    CNumericScope() : m_previous(uselocale(CLocale())) {}
    ~CNumericScope() { uselocale(m_previous); }
    CNumericScope(const CNumericScope&) = delete;
    CNumericScope& operator=(const CNumericScope&) = delete;

private:
    static locale_t CLocale() {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
        return c;
    }
    locale_t m_previous;
};

template <typename... Arguments>
std::string Format(const char* format, Arguments... arguments) {
    const CNumericScope scope;
    const int length = std::snprintf(nullptr, 0, format, arguments...);
    if (length <= 0)
        return {};
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::snprintf(buffer.data(), buffer.size(), format, arguments...);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

} // namespace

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
    return AcceptsSignedIntegerChar(character, text, caret);
}

std::string FormatInteger(int value) {
    return Format("%d", value);
}

std::string FormatReal(double value) {
    return Format("%f", value);
}

std::string FormatFixedReal(double value, unsigned decimals) {
    return Format("%0.*f", static_cast<int>(std::min(decimals, kMaxEditDecimals)), value);
}

int ParseInteger(std::string_view text) {
    const std::string terminated(text);
    const CNumericScope scope;
    const long value = std::strtol(terminated.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

double ParseReal(std::string_view text) {
    const std::string terminated(text);
    const CNumericScope scope;
    return std::strtod(terminated.c_str(), nullptr);
}
