/*
 * Builds a digital channel block from the mapped .gv and .ext files and answers per-slot bit
 * queries over it. The constructor loads the settings table for the file's version and opens the
 * .ext levels, and attaches the sample window only when both succeed. Single bits are read
 * directly under the window's lock; runs of bits and their extremes go through the block's curve
 * data.
 */
#include "session/samples/DigitalChannelData.h"
#include "session/samples/BlockCurveData.h"

#include "session/file/ChannelTables.h"
#include "session/file/SessionHeader.h"
#include "session/samples/SampleIndex.h"

CDigitalChannelData::CDigitalChannelData(const CSessionHeader* header, const platform::FileMapping* gvMapping,
                                         std::uint64_t gvSize, const platform::FileMapping* extMapping,
                                         std::uint64_t extSize, LevelBuild levelBuild) {
    if (!CanBuildBlock(header, gvMapping, gvSize, extMapping, extSize))
        return;
    const int version = header->GetVersion();
    m_records = SampleRecords::Of(*header);
    const int tableOffset = static_cast<int>(DigitalTableOffset(version));
    const BOOL table =
        version == kGv1x
            ? SetSettingsV1(ReadChannelTable<DigitalSettingsBlockV1>(*gvMapping, tableOffset).get())
            : SetSettings(ReadChannelTable<DigitalSettingsBlock>(*gvMapping, tableOffset).get());
    // The digital pairs follow the analog ones in every .ext record.
    const SummaryLayout layout{ExtHeaderSize(version), header->GetExtRecordSize(),
                               8 * std::int64_t{m_records.analogCount}, m_records.digitalCount,
                               m_records.count};
    // If either step fails, Close resets the records and settings already set, so the block
    // answers as empty. The levels' digital pairs start 8 x analogCount bytes into each record,
    // e.g. 24 with three analog channels.
    if (!table || !m_levels.Open(*extMapping, extSize, layout, levelBuild)) {
        Close();
        return;
    }
    // Attached last, so a block that failed to open never reads from the window.
    m_window.Attach(gvMapping, gvSize);
}

void CDigitalChannelData::Close() {
    m_records = {};
    m_settings.Clear();
    m_window.Detach();
    m_levels.Clear();
}

BOOL CDigitalChannelData::SetSettingsV1(const DigitalSettingsBlockV1* table) {
    return LoadChannelTable(m_settings, table);
}

BOOL CDigitalChannelData::SetSettings(const DigitalSettingsBlock* table) {
    return LoadChannelTable(m_settings, table);
}

BOOL CDigitalChannelData::GetSettingsV1(DigitalSettingsBlockV1* table) const {
    return StoreChannelTable(m_settings, table);
}

BOOL CDigitalChannelData::GetSettings(DigitalSettingsBlock* table) const {
    return StoreChannelTable(m_settings, table);
}

int CDigitalChannelData::GetBit(int slot, std::int64_t index) const {
    // An absent slot, a negative index or one at or past the record count reads as 0, as does a
    // byte the window cannot supply.
    if (!HasSamples(slot) || index < 0 || index >= m_records.count)
        return 0;
    // The lock is held until the returned byte has been read.
    std::lock_guard lock(m_window.Lock());
    // Bits are packed least significant first after four bytes per analog channel: with 3 analog
    // channels, slot 10 is bit 2 of byte 13.
    const std::uint8_t* byte =
        m_window.SampleBytes(m_records, index, 4 * std::int64_t{m_records.analogCount} + slot / 8, 1);
    return byte ? (*byte >> (slot % 8)) & 1 : 0;
}

int CDigitalChannelData::GetBitAt(int slot, double x) const {
    return GetBit(slot, SampleIndexOf(x));
}

void CDigitalChannelData::ReadBits(int slot, std::int64_t start, std::int64_t count,
                                   std::uint8_t* out) const {
    CurveData().ReadCodes(slot, start, count, out);
}

void CDigitalChannelData::ReadBitsOfSlots(std::span<const int> slots, std::int64_t start, std::int64_t count,
                                          std::int32_t* const* out) const {
    CurveData().ReadCodesOfSlots(slots, start, count, out);
}

BitPair CDigitalChannelData::GetBitMinMax(int slot, std::int64_t start, std::int64_t count) const {
    // A slot without samples offers zero available records to the fold.
    return FoldSampleRun<BitPair>(
        start, count, HasSamples(slot) ? m_records.count : 0,
        [&](std::int64_t first, std::int64_t run, std::uint8_t* bits) { ReadBits(slot, first, run, bits); });
}
