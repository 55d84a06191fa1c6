#pragma once

// One line of the text export file: the time of the sample, then the physical value of each analog channel
// written, then a line feed.
//
//     "<date and time of the whole second> <ms>:<us>;" then "<value>;" per channel, then '\n'
//
// The date and time are the local time of the whole second as "%m/%d/%y %H:%M:%S"; ms and us are the
// milliseconds and microseconds after it; every value has four decimals and a dot, whatever the desktop's
// locale. A time that is not finite or lies beyond the calendar gets an empty date text and "0:0".

#include "session/output/FourDecimals.h"

#include <cstddef>
#include <cstdint>
#include <string>

class TextExportLine {
public:
    // Room one line can take at most: the time field (a 17-character date text, two ints of at most four
    // characters) and 32 values of any double.
    static constexpr std::size_t kMaxTimeBytes = 64;
    static constexpr std::size_t kMaxValueBytes = kFourDecimalsMaxChars + 1;
    static constexpr std::size_t kMaxLineBytes = kMaxTimeBytes + 32 * kMaxValueBytes + 1;

    // Times in microseconds, as the session header gives them.
    TextExportLine(double startTime, double samplePeriod)
        : m_startTime(startTime), m_samplePeriod(samplePeriod) {}

    // Writes the time field of sample index (start time + period x index) at out; answers the bytes written
    // (at most kMaxTimeBytes). The date text is made once per whole second.
    std::size_t PutTime(std::int64_t index, char* out);
    // Writes "%0.4f;" of value at out; answers the bytes written (at most kMaxValueBytes).
    static std::size_t PutValue(double value, char* out);

private:
    const std::string& DateTextOf(std::int64_t second);

    double m_startTime;
    double m_samplePeriod;
    bool m_haveSecond = false;
    std::int64_t m_second = 0;
    std::string m_dateText;
};
