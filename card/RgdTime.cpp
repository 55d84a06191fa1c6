/*
 * Turns the recorder's stored date and time into session start seconds through the local-time
 * calendar, refusing any date or time that does not exist as given, and derives the sample period
 * and each block's start in microseconds. The stored year counts from 2000.
 */
#include "card/RgdTime.h"

#include <ctime>

namespace {

constexpr int kBaseYear = 2000;

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

} // namespace

bool IsRealRgdDate(int year, int month, int day) {
    // The month is tested before DaysInMonth is called, so kDays is never indexed outside its
    // twelve entries.
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

std::optional<std::int64_t> RgdStartSeconds(const RgdSessionHeader& header) {
    const int year = kBaseYear + header.Year;
    if (!IsRealRgdDate(year, header.Month, header.Day) || header.Hour > 23 || header.Minute > 59 ||
        header.Second > 59)
        return std::nullopt;
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = header.Month - 1;
    fields.tm_mday = header.Day;
    fields.tm_hour = header.Hour;
    fields.tm_min = header.Minute;
    fields.tm_sec = header.Second;
    // -1 lets mktime decide whether daylight saving applies to this local time.
    fields.tm_isdst = -1;
    std::tm converted = fields;
    const std::time_t seconds = std::mktime(&converted);
    // mktime normalises fields it cannot keep: 02:30 in a spring-forward gap comes back as 03:30,
    // so the hour differs and the start is refused rather than moved.
    if (seconds == static_cast<std::time_t>(-1) || converted.tm_mday != fields.tm_mday ||
        converted.tm_hour != fields.tm_hour || converted.tm_min != fields.tm_min)
        return std::nullopt;
    return static_cast<std::int64_t>(seconds);
}

double RgdSamplePeriodMicroseconds(std::int64_t periodPs) {
    // 1,000,000 ps make 1 µs, so a period of 20,000,000 ps gives 20.0.
    return static_cast<double>(periodPs) / 1e6;
}

double RgdBlockStartTime(double sessionStartMicroseconds, double periodMicroseconds,
                         std::uint32_t blockNumber, int samplesPerBlock) {
    // Block 3 of 100 samples at 20 µs starts 300 samples, or 6000 µs, after the session start.
    const std::int64_t samplesBefore = static_cast<std::int64_t>(blockNumber) * samplesPerBlock;
    return sessionStartMicroseconds + static_cast<double>(samplesBefore) * periodMicroseconds;
}
