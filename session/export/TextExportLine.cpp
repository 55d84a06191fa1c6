/*
 * Formats the time field and the value fields of one export line into a buffer the caller
 * provides, and each call returns the bytes it wrote. PutTime splits a sample's time in
 * microseconds into a whole second, shown as local date text, and the milliseconds and
 * microseconds after it. The text of the last second is cached in the object, so neighbouring
 * samples reuse it.
 */
#include "session/export/TextExportLine.h"

#include "platform/core/TimeText.h"
#include "session/output/FourDecimals.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>

namespace {

constexpr double kMicrosecondsPerSecond = 1e6;
constexpr double kMicrosecondsPerMillisecond = 1000;
// Far beyond any year the calendar can show, and well inside 64-bit seconds.
constexpr double kLongestSeconds = 1e15;

// The date and time of a whole second, or an empty text when the calendar cannot place it.
std::string LocalDateText(std::int64_t second) {
    // When localtime_r cannot place the second, the date text is empty.
    const auto time = static_cast<std::time_t>(second);
    std::tm fields{};
    if (!localtime_r(&time, &fields))
        return {};
    return FormatTime("%c", fields);
}

char* PutInt(char* out, int value) {
    // Twelve bytes of room hold any int: a sign and ten digits.
    return std::to_chars(out, out + 12, value).ptr;
}

} // namespace

const std::string& TextExportLine::DateTextOf(std::int64_t second) {
    // The text is rebuilt only when the second changes, so all samples inside one second format
    // their date once.
    if (!m_haveSecond || second != m_second) {
        m_dateText = LocalDateText(second);
        m_second = second;
        m_haveSecond = true;
    }
    return m_dateText;
}

std::size_t TextExportLine::PutTime(std::int64_t index, char* out) {
    // For example, start 0, period 250 and index 5 give 1250 µs: second 0, rest 1250, so 1 ms and
    // 250 µs.
    const double time = m_startTime + m_samplePeriod * static_cast<double>(index);
    const double seconds = std::trunc(time / kMicrosecondsPerSecond);
    std::string_view date;
    int milliseconds = 0;
    int microseconds = 0;
    // A NaN also fails this test, so a time that is not finite keeps the empty date and "0:0".
    if (std::fabs(seconds) < kLongestSeconds) {
        const double rest = time - seconds * kMicrosecondsPerSecond;
        const double wholeMilliseconds = std::trunc(rest / kMicrosecondsPerMillisecond);
        milliseconds = static_cast<int>(wholeMilliseconds);
        microseconds = static_cast<int>(std::trunc(rest - wholeMilliseconds * kMicrosecondsPerMillisecond));
        date = DateTextOf(static_cast<std::int64_t>(seconds));
    }
    char* end = std::copy(date.begin(), date.end(), out);
    *end++ = ' ';
    end = PutInt(end, milliseconds);
    *end++ = ':';
    end = PutInt(end, microseconds);
    *end++ = ';';
    return static_cast<std::size_t>(end - out);
}

std::size_t TextExportLine::PutValue(double value, char* out) {
    char* end = WriteFourDecimals(value, out);
    *end++ = ';';
    return static_cast<std::size_t>(end - out);
}
