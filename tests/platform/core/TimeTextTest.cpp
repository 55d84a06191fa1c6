/*
 * Tests FormatTime against std::strftime. Under the C locale it must give the same text as
 * strftime for each format. Under a Russian LC_TIME it keeps English month names and C-style
 * numeric dates and times, while strftime switches to the locale. TimeLocale limits each LC_TIME
 * change to one test and then restores the previous locale.
 */
#include "platform/core/TimeText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <ctime>
#include <string>

namespace {

// 5 March 2026, 09:07:03, and 31 December 1999, 23:59:59.
std::tm Time(int year, int month, int day, int hour, int minute, int second) {
    std::tm time{};
    // tm_year counts from 1900 and tm_mon from 0, so Time(2026, 3, 5, ...) stores 126 and 2.
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return time;
}

const std::tm kSpring = Time(2026, 3, 5, 9, 7, 3);
const std::tm kNewYearsEve = Time(1999, 12, 31, 23, 59, 59);

std::string CLibraryText(const char* format, const std::tm& time) {
    char text[128];
    // strftime returns the count of characters written without the terminator, or 0 when the text
    // does not fit in 128 bytes, so the string is built from exactly that length.
    return std::string(text, std::strftime(text, sizeof text, format, &time));
}

// Sets LC_TIME for the life of the object and puts the previous one back.
class TimeLocale {
public:
    // setlocale with nullptr only reads the current setting; the result is copied because a later
    // setlocale call may overwrite the text it points to.
    explicit TimeLocale(const char* name) : m_previous(std::setlocale(LC_TIME, nullptr)) {
        m_set = std::setlocale(LC_TIME, name) != nullptr;
    }
    ~TimeLocale() { std::setlocale(LC_TIME, m_previous.c_str()); }
    TimeLocale(const TimeLocale&) = delete;
    TimeLocale& operator=(const TimeLocale&) = delete;

    bool IsSet() const { return m_set; }

private:
    std::string m_previous;
    bool m_set = false;
};

TEST(FormatTime, GivesTheCLocaleTextsOfTheMonthsDaysAndTimes) {
    const TimeLocale c("C");
    ASSERT_TRUE(c.IsSet());
    const char* formats[] = {
        "%d, %B, %Y, %X", "%d/%m/%y", "%d/%m/%Y, %X", "%b %B", "%x", "%H|%M|%S|%y", "100%% at %X",
    };
    for (const std::tm& time : {kSpring, kNewYearsEve})
        for (const char* format : formats) {
            SCOPED_TRACE(format);
            EXPECT_EQ(FormatTime(format, time), CLibraryText(format, time));
        }
    // %c is checked against a fixed text, not strftime: FormatTime writes it as the %x date
    // followed by the %X time.
    EXPECT_EQ(FormatTime("%c", kNewYearsEve), "12/31/99 23:59:59");
}

TEST(FormatTime, SpellsMonthsInEnglishAndTheTimeAsHoursMinutesSecondsUnderARussianLocale) {
    const TimeLocale russian("ru_RU.UTF-8");
    ASSERT_TRUE(russian.IsSet()) << "the Russian locale must be generated (scripts/install-deps.sh)";
    // This proves strftime really follows the Russian locale, so the English results below show
    // that FormatTime ignores LC_TIME.
    ASSERT_NE(CLibraryText("%B", kSpring), "March") << "the C library follows LC_TIME";

    EXPECT_EQ(FormatTime("%d, %B, %Y, %X", kSpring), "05, March, 2026, 09:07:03");
    EXPECT_EQ(FormatTime("%d, %B, %Y, %X", kNewYearsEve), "31, December, 1999, 23:59:59");
    EXPECT_EQ(FormatTime("%b %x %c", kSpring), "Mar 03/05/26 03/05/26 09:07:03");
}

TEST(FormatTime, CopiesAnUnknownConversionAndATrailingPercentAsWritten) {
    EXPECT_EQ(FormatTime("%Q %H%", kSpring), "%Q 09%");
}

} // namespace
