/*
 * Formats a std::tm by walking the format one character at a time: plain characters are copied,
 * and each % with the character after it goes to AppendConversion. Month names come from a fixed
 * English table, and %c, %x and %X are expanded by calling FormatTime again on fixed formats.
 */
#include "platform/core/TimeText.h"

#include "platform/core/TextFormat.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December",
};

// The month's name, or "?" for a month out of its range (a std::tm filled by hand).
std::string_view MonthName(int month) {
    if (month < 0 || month >= static_cast<int>(kMonthNames.size()))
        return "?";
    return kMonthNames[static_cast<std::size_t>(month)];
}

void AppendConversion(std::string& text, char conversion, const std::tm& time) {
    switch (conversion) {
    case 'b':
        text += MonthName(time.tm_mon).substr(0, 3);
        break;
    case 'B':
        text += MonthName(time.tm_mon);
        break;
    case 'c':
        text += FormatTime("%m/%d/%y %H:%M:%S", time);
        break;
    case 'd':
        text += FormatText("%02d", time.tm_mday);
        break;
    case 'H':
        text += FormatText("%02d", time.tm_hour);
        break;
    case 'm':
        text += FormatText("%02d", time.tm_mon + 1);
        break;
    case 'M':
        text += FormatText("%02d", time.tm_min);
        break;
    case 'S':
        text += FormatText("%02d", time.tm_sec);
        break;
    case 'x':
        text += FormatTime("%m/%d/%y", time);
        break;
    case 'X':
        text += FormatTime("%H:%M:%S", time);
        break;
    case 'y':
        // The double remainder keeps two digits for years before 1 too: year 2005 gives 5, shown
        // as "05", while year -5 gives -5 % 100 = -5, then (-5 + 100) % 100 = 95.
        text += FormatText("%02d", ((time.tm_year + 1900) % 100 + 100) % 100);
        break;
    case 'Y':
        text += FormatText("%d", time.tm_year + 1900);
        break;
    case '%':
        text += '%';
        break;
    default:
        text += '%';
        text += conversion;
        break;
    }
}

} // namespace

std::string FormatTime(std::string_view format, const std::tm& time) {
    std::string text;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A % that ends the format has no conversion after it and is copied as written; otherwise
        // ++i consumes the conversion character.
        if (format[i] != '%' || i + 1 == format.size())
            text += format[i];
        else
            AppendConversion(text, format[++i], time);
    }
    return text;
}
