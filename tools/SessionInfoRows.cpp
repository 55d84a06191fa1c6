#include "tools/SessionInfoRows.h"

#include "platform/core/TextFormat.h"
#include "platform/core/TimeText.h"

#include <cmath>
#include <ctime>

namespace {

constexpr double kMicrosecondsPerSecond = 1e6;
// Far beyond any year a calendar can show, and well inside the range of time_t.
constexpr double kLongestSpanSeconds = 1e15;

// A time of the file in microseconds since 1970-01-01 00:00 UTC, as local date and time of its whole
// seconds. The file may hold any double: such a time never reaches the integer conversion.
std::string LocalTimeText(double microseconds) {
    const double seconds = std::trunc(microseconds / kMicrosecondsPerSecond);
    if (!(std::fabs(seconds) < kLongestSpanSeconds))
        return {};
    const auto time = static_cast<std::time_t>(seconds);
    std::tm fields{};
    if (!localtime_r(&time, &fields))
        return {};
    return FormatTime("%d/%m/%Y, %H:%M:%S", fields);
}

} // namespace

std::array<SessionInfoRow, kSessionInfoRows> SessionInfoRowsOf(const SessionRecord& record) {
    const CNumericLocaleScope cLocale;
    return {{
        {"ID Сессии", FormatText("%d", record.SessionId)},
        {"ID Устройства", FormatText("%d", record.DeviceId)},
        {"Кол-во измерений", FormatText("%lld", static_cast<long long>(record.SampleCount))},
        {"Кол-во аналоговых каналов", FormatText("%d", record.AnalogChannelCount)},
        {"Кол-во цифровых каналов", FormatText("%d", record.DigitalChannelCount)},
        {"Начало сессии", LocalTimeText(record.StartTime)},
        {"Окончание сессии", LocalTimeText(record.EndTime)},
        {"Период выборки, мкс", FormatText("%0.2f", record.SamplePeriod)},
    }};
}
