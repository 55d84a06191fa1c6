/*
 * Encodes and decodes the fixed binary layouts of a session's .gv header, .ext header and
 * per-sample records for the three format versions, and folds runs of sample records into .ext
 * summary records. Version-dependent sizes and offsets are worked out from the version number, and
 * an unknown version gives 0, an empty tag or a zeroed struct instead of failing. Encoding always
 * starts from a zero-filled buffer of the full header size and copies each struct to its offset,
 * so any bytes not written stay zero. ExtRecordBuilder keeps running maxima, minima and bit masks
 * between AddSampleRecord calls until TakeRecord writes them out and starts a new run.
 */
#include "session/file/SessionFileFormat.h"

#include "platform/core/Cp1251.h"

#include <algorithm>
#include <cstring>

namespace {

// Index 0 is empty so that a version number indexes its own tag directly.
constexpr const char* kTags[] = {nullptr, "GV_1X", "GV_2X", "GV_3X"};
// Three bytes with no terminator, always compared and copied by sizeof, never as a C string.
constexpr char kExtTag[3] = {'E', 'X', 'T'};

bool IsVersion(int version) {
    return version >= kGv1x && version <= kGv3x;
}

template <typename T>
void Put(std::vector<std::uint8_t>& out, std::size_t offset, const T& value) {
    // The caller must have sized out to hold offset plus sizeof value; nothing here checks it.
    std::memcpy(out.data() + offset, &value, sizeof value);
}

template <typename T>
T Get(const std::uint8_t* bytes) {
    // The copy reads header fields from any byte offset without needing the bytes to be aligned
    // for T.
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

std::vector<std::uint8_t> HeaderWithTag(int version) {
    // Callers pass one of the three known versions, because the tag is looked up by version with
    // no check.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(GvHeaderSize(version)), 0);
    std::memcpy(out.data(), kTags[version], kTagSize);
    return out;
}

} // namespace

int VersionFromTag(const void* tag) {
    // The tag must have kTagSize readable bytes. The result is 0 when it matches none of the three
    // tags.
    for (int version = kGv1x; version <= kGv3x; ++version)
        if (std::memcmp(tag, kTags[version], kTagSize) == 0)
            return version;
    return 0;
}

const char* TagOfVersion(int version) {
    return IsVersion(version) ? kTags[version] : "";
}

std::int64_t GvHeaderSize(int version) {
    switch (version) {
    case kGv1x:
        return 31965;
    case kGv2x:
        return 34929;
    case kGv3x:
        return 34933;
    default:
        return 0;
    }
}

std::int64_t ExtHeaderSize(int version) {
    if (!IsVersion(version))
        return 0;
    return version == kGv3x ? 27 : 23;
}

std::int64_t SessionRecordSize(int version) {
    if (!IsVersion(version))
        return 0;
    // The version 2 record is 4 bytes shorter, and this moves every table after it; version 1 and
    // version 3 records are both 48 bytes.
    return version == kGv2x ? 44 : 48;
}

std::int64_t AnalogTableOffset(int version) {
    // The analog table follows the session record directly.
    return IsVersion(version) ? kSessionRecordOffset + SessionRecordSize(version) : 0;
}

std::int64_t DigitalTableOffset(int version) {
    if (!IsVersion(version))
        return 0;
    // Version 1 uses its own, differently sized analog block type, so its digital table starts at
    // a different place than in versions 2 and 3.
    const std::int64_t analogSize =
        version == kGv1x ? sizeof(AnalogSettingsBlockV1) : sizeof(AnalogSettingsBlock);
    return AnalogTableOffset(version) + analogSize;
}

bool ChannelCountsFit(std::int64_t analogCount, std::int64_t digitalCount) {
    // Counts beyond the slot tables make both record sizes 0, which callers can test for.
    return analogCount >= 0 && analogCount <= kAnalogSlots && digitalCount >= 0 &&
           digitalCount <= kDigitalSlots;
}

std::int64_t SampleRecordSize(std::int64_t analogCount, std::int64_t digitalCount) {
    if (!ChannelCountsFit(analogCount, digitalCount))
        return 0;
    // Four bytes per analog code, then the digital bits packed eight per byte, rounded up. For
    // example, 3 analog and 10 digital channels give 12 + 2 = 14 bytes.
    return 4 * analogCount + (digitalCount + 7) / 8;
}

std::int64_t ExtRecordSize(std::int64_t analogCount, std::int64_t digitalCount) {
    if (!ChannelCountsFit(analogCount, digitalCount))
        return 0;
    // Eight bytes per analog channel (maximum and minimum code) and two per digital channel (any
    // and all). For example, 3 analog and 10 digital channels give 24 + 20 = 44 bytes.
    return 8 * analogCount + 2 * digitalCount;
}

std::int64_t SampleCountOfFile(std::uint64_t gvSize, int version, std::int64_t sampleRecordSize) {
    const auto headerSize = static_cast<std::uint64_t>(GvHeaderSize(version));
    // An unknown version, a record size that is not positive, or a file no longer than its header
    // all count as no samples.
    if (headerSize == 0 || sampleRecordSize <= 0 || gvSize <= headerSize)
        return 0;
    // Only whole records count, so a partly written last record is dropped. For example, a version
    // 3 file of 34933 + 30 bytes with 14-byte records holds 2 samples.
    return static_cast<std::int64_t>((gvSize - headerSize) / static_cast<std::uint64_t>(sampleRecordSize));
}

SessionRecord DecodeSessionRecord(int version, const std::uint8_t* bytes) {
    SessionRecord record{};
    switch (version) {
    case kGv3x:
        // The version 3 record is the in-memory SessionRecord layout, so its bytes are copied as
        // they are.
        std::memcpy(&record, bytes, sizeof record);
        break;
    case kGv2x: {
        const auto v2 = Get<SessionRecordV2>(bytes);
        record = {v2.SessionId,           v2.DeviceId,  v2.SampleCount, v2.AnalogChannelCount,
                  v2.DigitalChannelCount, v2.StartTime, v2.EndTime,     v2.SamplePeriod};
        break;
    }
    case kGv1x: {
        // The extra version 1 field that sits between the channel counts and the start time is not
        // carried over.
        const auto v1 = Get<SessionRecordV1>(bytes);
        record = {v1.SessionId,           v1.DeviceId,  v1.SampleCount, v1.AnalogChannelCount,
                  v1.DigitalChannelCount, v1.StartTime, v1.EndTime,     v1.SamplePeriod};
        break;
    }
    default:
        // An unknown version leaves the record zeroed.
        break;
    }
    return record;
}

SessionRecordV2 ToSessionRecordV2(const SessionRecord& r) {
    // The version 2 and version 1 records hold the sample count in 32 bits.
    return {r.SessionId,
            r.DeviceId,
            static_cast<std::int32_t>(r.SampleCount),
            r.AnalogChannelCount,
            r.DigitalChannelCount,
            r.StartTime,
            r.EndTime,
            r.SamplePeriod};
}

SessionRecordV1 ToSessionRecordV1(const SessionRecord& r) {
    // The version 1 record has an extra field, always written as 0.
    return {r.SessionId,
            r.DeviceId,
            static_cast<std::int32_t>(r.SampleCount),
            r.AnalogChannelCount,
            r.DigitalChannelCount,
            0,
            r.StartTime,
            r.EndTime,
            r.SamplePeriod};
}

std::vector<std::uint8_t> EncodeSessionFileHeader(const SessionRecord& record,
                                                  const AnalogSettingsBlock& analog,
                                                  const DigitalSettingsBlock& digital) {
    auto out = HeaderWithTag(kGv3x);
    Put(out, kSessionRecordOffset, record);
    Put(out, AnalogTableOffset(kGv3x), analog);
    Put(out, DigitalTableOffset(kGv3x), digital);
    return out;
}

std::vector<std::uint8_t> EncodeSessionFileHeaderV2(const SessionRecordV2& record,
                                                    const AnalogSettingsBlock& analog,
                                                    const DigitalSettingsBlock& digital) {
    auto out = HeaderWithTag(kGv2x);
    Put(out, kSessionRecordOffset, record);
    Put(out, AnalogTableOffset(kGv2x), analog);
    Put(out, DigitalTableOffset(kGv2x), digital);
    return out;
}

std::vector<std::uint8_t> EncodeSessionFileHeaderV1(const SessionRecordV1& record,
                                                    const AnalogSettingsBlockV1& analog,
                                                    const DigitalSettingsBlockV1& digital) {
    // The reserved tail after the tables stays zero.
    auto out = HeaderWithTag(kGv1x);
    // The record is rebuilt field by field, so the extra field is written as 0 whatever the
    // caller's record holds there.
    Put(out, kSessionRecordOffset,
        SessionRecordV1{record.SessionId, record.DeviceId, record.SampleCount, record.AnalogChannelCount,
                        record.DigitalChannelCount, 0, record.StartTime, record.EndTime,
                        record.SamplePeriod});
    Put(out, AnalogTableOffset(kGv1x), analog);
    Put(out, DigitalTableOffset(kGv1x), digital);
    return out;
}

ExtFileHeader ExtFileHeaderOf(const SessionRecord& record) {
    return {record.SessionId, record.DeviceId, record.SampleCount, record.AnalogChannelCount,
            record.DigitalChannelCount};
}

bool HasExtTag(const std::uint8_t* bytes) {
    return std::memcmp(bytes, kExtTag, sizeof kExtTag) == 0;
}

ExtFileHeader DecodeExtFileHeader(int version, const std::uint8_t* bytes) {
    ExtFileHeader header{};
    if (!IsVersion(version))
        return header;
    // After the three tag bytes come the session id at 3 and the device id at 7.
    header.SessionId = Get<std::int32_t>(bytes + 3);
    header.DeviceId = Get<std::int32_t>(bytes + 7);
    if (version == kGv3x) {
        // Version 3 stores the sample count in eight bytes, which moves both channel counts four
        // bytes later than in the older versions.
        header.SampleCount = Get<std::int64_t>(bytes + 11);
        header.AnalogChannelCount = Get<std::int32_t>(bytes + 19);
        header.DigitalChannelCount = Get<std::int32_t>(bytes + 23);
    } else {
        header.SampleCount = Get<std::int32_t>(bytes + 11);
        header.AnalogChannelCount = Get<std::int32_t>(bytes + 15);
        header.DigitalChannelCount = Get<std::int32_t>(bytes + 19);
    }
    return header;
}

std::vector<std::uint8_t> EncodeExtFileHeader(int version, const ExtFileHeader& header) {
    // The full size follows from the layout: version 3 takes 3 + 4 + 4 + 8 + 4 + 4 = 27 bytes, and
    // older versions take 3 + 4 + 4 + 4 + 4 + 4 = 23.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(ExtHeaderSize(version)), 0);
    if (out.empty())
        return out;
    std::memcpy(out.data(), kExtTag, sizeof kExtTag);
    Put(out, 3, header.SessionId);
    Put(out, 7, header.DeviceId);
    if (version == kGv3x) {
        Put(out, 11, header.SampleCount);
        Put(out, 19, header.AnalogChannelCount);
        Put(out, 23, header.DigitalChannelCount);
    } else {
        Put(out, 11, static_cast<std::int32_t>(header.SampleCount));
        Put(out, 15, header.AnalogChannelCount);
        Put(out, 19, header.DigitalChannelCount);
    }
    return out;
}

std::string ReadTextField(const TextField& field) {
    // The field is read as CP1251 text of kTextFieldSize bytes, at most kTextMaxChars characters
    // long.
    return platform::ReadCp1251Field(field, kTextFieldSize, kTextMaxChars);
}

void WriteTextField(TextField& field, std::string_view text) {
    platform::WriteCp1251Field(field, kTextFieldSize, text, kTextMaxChars);
}

void EncodeSampleRecord(const std::int32_t* codes, int analogCount, const std::uint8_t* bits,
                        int digitalCount, std::uint8_t* out) {
    // A session without analog (or digital) channels may hand empty buffers, which need not be valid
    // pointers.
    if (analogCount > 0)
        std::memcpy(out, codes, 4 * static_cast<std::size_t>(analogCount));
    // The analog codes have already been copied as they are, and the digital bytes come right
    // after them.
    if (digitalCount <= 0)
        return;
    std::uint8_t* digital = out + 4 * analogCount;
    // The digital bytes are cleared first because the loop below only sets bits.
    std::memset(digital, 0, static_cast<std::size_t>((digitalCount + 7) / 8));
    // Channel j goes into byte j / 8 at bit j % 8, lowest bit first. For example, channel 10 is
    // bit 2 of the second digital byte. Any nonzero input counts as set.
    for (int j = 0; j < digitalCount; ++j)
        if (bits[j])
            digital[j / 8] |= static_cast<std::uint8_t>(1u << (j % 8));
}

// There is one maximum and one minimum per analog channel, and one any-mask and one all-mask byte
// per eight digital channels.
ExtRecordBuilder::ExtRecordBuilder(int analogCount, int digitalCount)
    : m_analogCount(analogCount), m_digitalCount(digitalCount), m_codeMax(analogCount),
      m_codeMin(analogCount), m_bitsAny((digitalCount + 7) / 8), m_bitsAll((digitalCount + 7) / 8) {}

// Saving a long session folds every sample it writes, so the run is folded without a branch per channel.
void ExtRecordBuilder::AddSampleRecord(const std::uint8_t* record) {
    const std::uint8_t* digital = record + 4 * m_analogCount;
    const std::size_t digitalBytes = m_bitsAny.size();
    // The first sample of a run seeds every maximum, minimum and mask. This is why values left
    // over from the previous run never leak into the next one.
    if (m_samples == 0) {
        for (int i = 0; i < m_analogCount; ++i)
            m_codeMax[i] = m_codeMin[i] = LoadInt32(record + 4 * i);
        std::copy_n(digital, digitalBytes, m_bitsAny.begin());
        std::copy_n(digital, digitalBytes, m_bitsAll.begin());
    } else {
        for (int i = 0; i < m_analogCount; ++i) {
            const std::int32_t code = LoadInt32(record + 4 * i);
            m_codeMax[i] = std::max(m_codeMax[i], code);
            m_codeMin[i] = std::min(m_codeMin[i], code);
        }
        for (std::size_t b = 0; b < digitalBytes; ++b) {
            // A bit stays set in the any-mask if it was set in any sample of the run, and in the
            // all-mask only if it was set in every sample.
            m_bitsAny[b] |= digital[b];
            m_bitsAll[b] &= digital[b];
        }
    }
    ++m_samples;
}

// A block of rows is folded channel by channel, each channel's codes taken in one loop.
void ExtRecordBuilder::AddSampleRecords(const std::uint8_t* records, int count) {
    if (count <= 0)
        return;
    // The first record goes through AddSampleRecord so that an empty run still gets seeded; the
    // remaining count - 1 records are then folded column by column.
    AddSampleRecord(records);
    const std::size_t digitalBytes = m_bitsAny.size();
    // The records lie back to back, each one sample record long, so record r of the rest starts at
    // r * size.
    const std::size_t size = 4 * static_cast<std::size_t>(m_analogCount) + digitalBytes;
    const std::uint8_t* rest = records + size;
    for (int i = 0; i < m_analogCount; ++i) {
        std::int32_t highest = m_codeMax[i];
        std::int32_t lowest = m_codeMin[i];
        // All count records are folded into the current run; nothing here splits them at the end
        // of a run.
        for (int r = 0; r < count - 1; ++r) {
            const std::int32_t code = LoadInt32(rest + r * size + 4 * i);
            highest = std::max(highest, code);
            lowest = std::min(lowest, code);
        }
        m_codeMax[i] = highest;
        m_codeMin[i] = lowest;
    }
    for (std::size_t b = 0; b < digitalBytes; ++b)
        for (int r = 0; r < count - 1; ++r) {
            m_bitsAny[b] |= rest[r * size + 4 * m_analogCount + b];
            m_bitsAll[b] &= rest[r * size + 4 * m_analogCount + b];
        }
    m_samples += count - 1;
}

void ExtRecordBuilder::TakeRecord(std::uint8_t* out) {
    for (int i = 0; i < m_analogCount; ++i) {
        // Each analog channel takes eight bytes: its maximum code, then its minimum code.
        StoreInt32(out + 8 * i, m_codeMax[i]);
        StoreInt32(out + 8 * i + 4, m_codeMin[i]);
    }
    std::uint8_t* digital = out + 8 * m_analogCount;
    for (int j = 0; j < m_digitalCount; ++j) {
        // Each digital channel takes two bytes, any then all, each holding 0 or 1.
        digital[2 * j] = (m_bitsAny[j / 8] >> (j % 8)) & 1u;
        digital[2 * j + 1] = (m_bitsAll[j / 8] >> (j % 8)) & 1u;
    }
    // Only the sample counter is reset; the next AddSampleRecord overwrites the old extremes and
    // masks when it seeds the new run.
    m_samples = 0;
}
