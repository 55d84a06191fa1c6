#pragma once

// Local time is UTC while the object lives, so that times written from a recorder's clock read the same on
// every machine; the zone of before comes back afterwards.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace testsupport {

class UtcTime {
public:
    UtcTime() {
        if (const char* zone = std::getenv("TZ"))
            m_saved = zone;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    ~UtcTime() {
        if (m_saved)
            setenv("TZ", m_saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    UtcTime(const UtcTime&) = delete;
    UtcTime& operator=(const UtcTime&) = delete;

private:
    std::optional<std::string> m_saved;
};

} // namespace testsupport
