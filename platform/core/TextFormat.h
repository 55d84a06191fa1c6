#pragma once

// printf-style formatting into a string. The program runs in the C numeric locale, so numbers read the same
// on every desktop.

#include <clocale>
#include <cstdio>
#include <locale.h>
#include <string>

template <class... Args>
std::string FormatText(const char* format, Args... args) {
    const int length = std::snprintf(nullptr, 0, format, args...);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}

// Makes this thread format and parse numbers in the C locale while it lives, whatever the process's locale:
// for numbers that must read alike even where a toolkit or a test has taken on the desktop's locale.
class CNumericLocaleScope {
public:
    CNumericLocaleScope() : m_previous(uselocale(CLocale())) {}
    ~CNumericLocaleScope() { uselocale(m_previous); }
    CNumericLocaleScope(const CNumericLocaleScope&) = delete;
    CNumericLocaleScope& operator=(const CNumericLocaleScope&) = delete;

private:
    static locale_t CLocale() {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
        return c;
    }
    locale_t m_previous;
};

// FormatText in the C locale (CNumericLocaleScope).
template <class... Args>
std::string FormatCText(const char* format, Args... args) {
    const CNumericLocaleScope scope;
    return FormatText(format, args...);
}
