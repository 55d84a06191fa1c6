#pragma once

// The plain records of the profile and module database: one channel profile, one entry of the profile list,
// one input module. Plain data only, so that the database, the converter, the control library's combo boxes
// and the dialogs can all pass them around. Texts are UTF-8.

#include "platform/core/Types.h"

#include <array>
#include <cstdint>
#include <string>

inline constexpr int kProfileAnalogChannels = 32;
inline constexpr int kProfileDigitalChannels = 64;

// Every setting of a channel profile, arrays indexed by channel.
struct ProfileRecord {
    template <typename T>
    using Analog = std::array<T, kProfileAnalogChannels>;
    template <typename T>
    using Digital = std::array<T, kProfileDigitalChannels>;

    std::string ProfileName;
    Analog<std::int32_t> AChLineWidth{};
    Analog<std::int32_t> AChLineType{};
    Analog<COLORREF> AChColor{};
    Analog<double> AChKY{};
    Analog<double> AChKSeek{};
    Analog<std::int32_t> AChVisible{};
    // The measuring chain: input module coefficient, sensor input (real units) and output (volts) for it,
    // sensor output at zero input, nominal value.
    Analog<double> AChKModule{};
    Analog<double> AChDIn{};
    Analog<double> AChDOut{};
    Analog<double> AChDSeek{};
    Analog<double> AChNominal{};
    Analog<std::string> AChName{};
    Analog<std::string> AChUnit{};
    double KADC = 0;
    Digital<std::int32_t> BChLineWidth{};
    Digital<std::int32_t> BChLineType{};
    Digital<COLORREF> BChColor{};
    Digital<double> BChKY{};
    Digital<double> BChKSeek{};
    Digital<std::int32_t> BChVisible{};
    Digital<std::string> BChName{};
    double KDigital = 0;

    friend bool operator==(const ProfileRecord&, const ProfileRecord&) = default;
};

struct ProfileListItem {
    std::int32_t PID = 0;
    std::string name;
    friend bool operator==(const ProfileListItem&, const ProfileListItem&) = default;
};

struct ModuleRecord {
    std::string ModuleName;
    double KModule = 0;
    friend bool operator==(const ModuleRecord&, const ModuleRecord&) = default;
};
