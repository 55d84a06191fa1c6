#include "platform/core/TimeText.h"

#include "platform/core/TextFormat.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December",
};
constexpr std::array<std::string_view, 7> kWeekdayNames = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
};

// A name from a table, or "?" for a field out of its range (a std::tm filled by hand).
template <std::size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? names[static_cast<std::size_t>(index)] : "?";
}

std::string_view Abbreviated(std::string_view name) {
    return name.substr(0, 3);
}

void AppendConversion(std::string& text, char conversion, const std::tm& time) {
    switch (conversion) {
    case 'a':
        text += Abbreviated(NameAt(kWeekdayNames, time.tm_wday));
        break;
    case 'A':
        text += NameAt(kWeekdayNames, time.tm_wday);
        break;
    case 'b':
        text += Abbreviated(NameAt(kMonthNames, time.tm_mon));
        break;
    case 'B':
        text += NameAt(kMonthNames, time.tm_mon);
        break;
    case 'c':
        text += FormatTime("%a %b %e %H:%M:%S %Y", time);
        break;
    case 'd':
        text += FormatText("%02d", time.tm_mday);
        break;
    case 'e':
        text += FormatText("%2d", time.tm_mday);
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
        if (format[i] != '%' || i + 1 == format.size())
            text += format[i];
        else
            AppendConversion(text, format[++i], time);
    }
    return text;
}
