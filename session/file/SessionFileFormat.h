#pragma once

// The byte layout of the session pair: the session file (.gv) with its header and one sample record per
// sample, and its summary file (.ext) with one minimum/maximum record per run of 100 samples. Three versions
// exist, told apart by the five-byte tag at the start of the .gv. Every reader and writer of session files
// goes through this header; nothing else knows an offset.

#include "platform/core/Types.h"
// The names of a pair's two files.
#include "session/file/SessionPairNames.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

static_assert(std::endian::native == std::endian::little, "session files are little-endian images");

inline constexpr int kGv1x = 1;
inline constexpr int kGv2x = 2;
inline constexpr int kGv3x = 3;

inline constexpr int kAnalogSlots = 32;
inline constexpr int kDigitalSlots = 64;
// Digital channel j has the channel number kFirstDigitalChannel + j, whatever the analog count is.
inline constexpr int kFirstDigitalChannel = 32;

inline constexpr std::size_t kTextFieldSize = 51;
inline constexpr std::size_t kTextMaxChars = 48;
inline constexpr int kSamplesPerExtRecord = 100;
inline constexpr std::size_t kTagSize = 5;

using TextField = char[kTextFieldSize];

// The session summary in the form of GV_3X, also the in-memory form handed between the session and its
// writers.
struct SessionRecord {
    std::int32_t SessionId;
    std::int32_t DeviceId;
    std::int64_t SampleCount;
    std::int32_t AnalogChannelCount;
    std::int32_t DigitalChannelCount;
    double StartTime;    // microseconds
    double EndTime;      // microseconds
    double SamplePeriod; // microseconds
};

#pragma pack(push, 1)
struct SessionRecordV2 {
    std::int32_t SessionId;
    std::int32_t DeviceId;
    std::int32_t SampleCount;
    std::int32_t AnalogChannelCount;
    std::int32_t DigitalChannelCount;
    double StartTime;
    double EndTime;
    double SamplePeriod;
};
#pragma pack(pop)

struct SessionRecordV1 {
    std::int32_t SessionId;
    std::int32_t DeviceId;
    std::int32_t SampleCount;
    std::int32_t AnalogChannelCount;
    std::int32_t DigitalChannelCount;
    std::int32_t Reserved;
    double StartTime;
    double EndTime;
    double SamplePeriod;
};

struct AnalogSettingsBlock {
    std::int32_t LineWidth[kAnalogSlots];
    std::int32_t LineType[kAnalogSlots];
    std::int32_t Color[kAnalogSlots];
    double KY[kAnalogSlots];
    double KSeek[kAnalogSlots];
    std::int32_t Visible[kAnalogSlots];
    double Nominal[kAnalogSlots];
    double Gain[kAnalogSlots];
    double Offset[kAnalogSlots];
    TextField Name[kAnalogSlots];
    TextField Unit[kAnalogSlots];
    std::uint8_t Reserved[12000];
};

struct DigitalSettingsBlock {
    std::int32_t LineWidth[kDigitalSlots];
    std::int32_t LineType[kDigitalSlots];
    std::int32_t Color[kDigitalSlots];
    double KY[kDigitalSlots];
    double KSeek[kDigitalSlots];
    std::int32_t Visible[kDigitalSlots];
    TextField Name[kDigitalSlots];
    double Gain[kDigitalSlots];
    std::uint8_t Reserved[12000];
};

struct AnalogSettingsBlockV1 {
    std::int32_t Color[kAnalogSlots];
    double KY[kAnalogSlots];
    double KSeek[kAnalogSlots];
    std::int32_t Visible[kAnalogSlots];
    double Nominal[kAnalogSlots];
    double Gain[kAnalogSlots];
    double Offset[kAnalogSlots];
    TextField Name[kAnalogSlots];
    TextField Unit[kAnalogSlots];
};

struct DigitalSettingsBlockV1 {
    std::int32_t Color[kDigitalSlots];
    double KY[kDigitalSlots];
    double KSeek[kDigitalSlots];
    std::int32_t Visible[kDigitalSlots];
    TextField Name[kDigitalSlots];
    double Gain[kDigitalSlots];
};

static_assert(sizeof(SessionRecord) == 48 && offsetof(SessionRecord, StartTime) == 24);
static_assert(sizeof(SessionRecordV2) == 44 && offsetof(SessionRecordV2, StartTime) == 20);
static_assert(sizeof(SessionRecordV1) == 48 && offsetof(SessionRecordV1, StartTime) == 24);
static_assert(sizeof(AnalogSettingsBlock) == 17056 && offsetof(AnalogSettingsBlock, Name) == 1792 &&
              offsetof(AnalogSettingsBlock, Reserved) == 5056);
static_assert(sizeof(DigitalSettingsBlock) == 17824 && offsetof(DigitalSettingsBlock, Name) == 2048 &&
              offsetof(DigitalSettingsBlock, Gain) == 5312);
static_assert(sizeof(AnalogSettingsBlockV1) == 4800 && offsetof(AnalogSettingsBlockV1, Name) == 1536);
static_assert(sizeof(DigitalSettingsBlockV1) == 5312 && offsetof(DigitalSettingsBlockV1, Gain) == 4800);

// The summary at the start of an .ext file: equal to the numbers of the .gv session record of the pair.
struct ExtFileHeader {
    std::int32_t SessionId;
    std::int32_t DeviceId;
    std::int64_t SampleCount;
    std::int32_t AnalogChannelCount;
    std::int32_t DigitalChannelCount;
};

// --- Layout by version (0 for a version that does not exist) ---

// The version named by the five bytes at the start of a .gv, or 0 when they are not a session file's tag.
int VersionFromTag(const void* tag);
const char* TagOfVersion(int version);
std::int64_t GvHeaderSize(int version);
std::int64_t ExtHeaderSize(int version);
inline constexpr std::int64_t kSessionRecordOffset = kTagSize;
std::int64_t SessionRecordSize(int version);
std::int64_t AnalogTableOffset(int version);
std::int64_t DigitalTableOffset(int version);

// True when the counts fit the 32 analog and 64 digital slots; a header with other counts is unusable.
bool ChannelCountsFit(std::int64_t analogCount, std::int64_t digitalCount);
// Bytes of one sample record and of one .ext record; 0 when the counts do not fit the slots.
std::int64_t SampleRecordSize(std::int64_t analogCount, std::int64_t digitalCount);
std::int64_t ExtRecordSize(std::int64_t analogCount, std::int64_t digitalCount);
// The number of whole samples in a .gv of gvSize bytes; a trailing partial record does not count.
std::int64_t SampleCountOfFile(std::uint64_t gvSize, int version, std::int64_t sampleRecordSize);

// --- Decoding and encoding ---

// The session record of a version read from the bytes after the tag, widened to the GV_3X form.
SessionRecord DecodeSessionRecord(int version, const std::uint8_t* bytes);
SessionRecordV2 ToSessionRecordV2(const SessionRecord& record);
SessionRecordV1 ToSessionRecordV1(const SessionRecord& record);

// Whole .gv headers (tag, record, the two channel tables, and for GV_1X the zero tail).
std::vector<std::uint8_t> EncodeSessionFileHeader(const SessionRecord& record,
                                                  const AnalogSettingsBlock& analog,
                                                  const DigitalSettingsBlock& digital);
std::vector<std::uint8_t> EncodeSessionFileHeaderV2(const SessionRecordV2& record,
                                                    const AnalogSettingsBlock& analog,
                                                    const DigitalSettingsBlock& digital);
std::vector<std::uint8_t> EncodeSessionFileHeaderV1(const SessionRecordV1& record,
                                                    const AnalogSettingsBlockV1& analog,
                                                    const DigitalSettingsBlockV1& digital);

// The .ext header that goes with a session record.
ExtFileHeader ExtFileHeaderOf(const SessionRecord& record);
bool HasExtTag(const std::uint8_t* bytes);
ExtFileHeader DecodeExtFileHeader(int version, const std::uint8_t* bytes);
std::vector<std::uint8_t> EncodeExtFileHeader(int version, const ExtFileHeader& header);

// Text fields: at most 48 characters of code page 1251 text in a 51-byte field.
std::string ReadTextField(const TextField& field);
void WriteTextField(TextField& field, std::string_view text);

// One sample record: the ADC code of each analog channel, then the digital bits packed least significant
// first. bits holds one byte (0 or 1) per digital channel. out receives SampleRecordSize bytes.
void EncodeSampleRecord(const std::int32_t* codes, int analogCount, const std::uint8_t* bits,
                        int digitalCount, std::uint8_t* out);

// Folds sample records, 100 at a time, into the .ext record of their run.
class ExtRecordBuilder {
public:
    ExtRecordBuilder(int analogCount, int digitalCount);

    void AddSampleRecord(const std::uint8_t* record);
    // Folds count records laid end to end, as that many calls of AddSampleRecord in order would.
    void AddSampleRecords(const std::uint8_t* records, int count);
    bool IsComplete() const { return m_samples == kSamplesPerExtRecord; }
    // Writes the record of the run folded so far (ExtRecordSize bytes) and starts the next run.
    void TakeRecord(std::uint8_t* out);

private:
    int m_analogCount;
    int m_digitalCount;
    int m_samples = 0;
    std::vector<std::int32_t> m_codeMax;
    std::vector<std::int32_t> m_codeMin;
    // The digital bytes of the run folded whole: a bit's maximum is set where any sample set it, its
    // minimum where every sample did.
    std::vector<std::uint8_t> m_bitsAny;
    std::vector<std::uint8_t> m_bitsAll;
};

// Little-endian loads and stores at any alignment.
inline std::int32_t LoadInt32(const std::uint8_t* p) {
    std::int32_t v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}
inline void StoreInt32(std::uint8_t* p, std::int32_t v) {
    __builtin_memcpy(p, &v, sizeof v);
}

// Both channel tables of a header as they follow each other in the .gv.
struct ChannelSettingsBlocksV1 {
    AnalogSettingsBlockV1 Analog;
    DigitalSettingsBlockV1 Digital;
};
struct ChannelSettingsBlocks {
    AnalogSettingsBlock Analog;
    DigitalSettingsBlock Digital;
};
static_assert(offsetof(ChannelSettingsBlocksV1, Digital) == 4800 && sizeof(ChannelSettingsBlocksV1) == 10112);
static_assert(offsetof(ChannelSettingsBlocks, Digital) == 17056 && sizeof(ChannelSettingsBlocks) == 34880);
