#pragma once

// Writes session pairs (.gv and .ext) of any version, channel counts and length for tests and benchmarks,
// with the faults the open checks and the readers must survive.

#include "session/file/SessionFileFormat.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct SessionPairRecipe {
    int version = kGv3x;
    int analogCount = 2;
    int digitalCount = 3;
    std::int64_t sampleCount = 1000;
    std::int32_t sessionId = 7;
    std::int32_t deviceId = 11;
    double startTime = 1.6e15;  // microseconds
    double samplePeriod = 1000; // microseconds

    // The ADC code of analog channel i and the bit of digital channel j (number 32 + j) at a sample; the
    // defaults are DefaultCode and DefaultBit.
    std::function<std::int32_t(int channel, std::int64_t sample)> code;
    std::function<bool(int digitalChannel, std::int64_t sample)> bit;
    // Fills the channel tables (zeroed before); the default is DefaultSettings. A GV_1X pair stores the
    // fields its smaller tables have.
    std::function<void(AnalogSettingsBlock&, DigitalSettingsBlock&)> settings;

    // What the headers claim, when it should differ from what the files hold.
    std::optional<std::int64_t> storedSampleCount;
    std::optional<double> storedEndTime;
    // Records written to the .ext (default: one per whole run of 100 samples); fewer make a short .ext.
    std::optional<std::int64_t> extRecordCount;
    // Bytes of a partial sample record after the last whole one.
    int trailingBytes = 0;
    // Leaves the samples as a hole in the file (all zero, no disk space): for long sessions whose content
    // does not matter.
    bool sparseSamples = false;
    // Writes .ext record r directly instead of folding it from the samples (for long sessions).
    std::function<void(std::int64_t record, std::uint8_t* bytes)> extRecord;
    // Last changes to the encoded headers, for bad fields.
    std::function<void(std::vector<std::uint8_t>& gvHeader)> patchGvHeader;
    std::function<void(std::vector<std::uint8_t>& extHeader)> patchExtHeader;
};

std::int32_t DefaultCode(int channel, std::int64_t sample);
bool DefaultBit(int digitalChannel, std::int64_t sample);
void DefaultSettings(AnalogSettingsBlock& analog, DigitalSettingsBlock& digital);

// Writes gvPath and its pair (ExtPathOf); throws std::runtime_error when a file cannot be written.
void WriteSessionPair(const std::string& gvPath, const SessionPairRecipe& recipe);

AnalogSettingsBlockV1 ToSettingsV1(const AnalogSettingsBlock& analog);
DigitalSettingsBlockV1 ToSettingsV1(const DigitalSettingsBlock& digital);

} // namespace testsupport
