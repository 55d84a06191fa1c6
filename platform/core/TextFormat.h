#pragma once

// printf-style formatting into a string. The program runs in the C numeric locale, so numbers read the same
// on every desktop.

#include <cstdio>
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
