/*
 * Opens the digital channels of a recording from two mapped files. The constructor checks the
 * header and mappings, copies the settings table out of the main file in the version 1 or later
 * layout, builds or prepares the level summaries from the extension file, and then attaches a
 * window onto the main file for reading samples. Any failure ends in Close, which zeroes the
 * sample count, so GetBit answers 0 for every index afterwards.
 */
#include "session/DigitalChannelData.h"

#include "session/SampleIndex.h"
#include "session/SessionHeader.h"

#include <cstring>
#include <memory>

CDigitalChannelData::CDigitalChannelData(const CSessionHeader* header, const platform::FileMapping* gvMapping,
                                         std::uint64_t gvSize, const platform::FileMapping* extMapping,
                                         std::uint64_t extSize, LevelBuild levelBuild) {
    // Clearing first means every early return below leaves the object in the same empty state.
    Close();
    if (!header || header->GetVersion() < kGv1x || header->GetVersion() > kGv3x || !gvMapping ||
        !extMapping || gvSize == 0 || extSize == 0)
        return;
    const int version = header->GetVersion();
    m_analogCount = header->GetAnalogChannelCount();
    m_digitalCount = header->GetDigitalChannelCount();
    m_sampleCount = header->GetSampleCount();
    m_sampleRecordSize = header->GetSampleRecordSize();
    m_headerSize = GvHeaderSize(version);

    const std::int64_t tableOffset = DigitalTableOffset(version);
    const std::uint64_t tableSize =
        version == kGv1x ? sizeof(DigitalSettingsBlockV1) : sizeof(DigitalSettingsBlock);
    // Only the file's start up to the end of the settings table is mapped. The table is copied
    // into its own block, so nothing keeps pointing into this view.
    const platform::MappedView start = gvMapping->Map(0, static_cast<std::uint64_t>(tableOffset) + tableSize);
    if (!start) {
        Close();
        return;
    }
    if (version == kGv1x) {
        auto table = std::make_unique<DigitalSettingsBlockV1>();
        std::memcpy(table.get(), start.Data() + tableOffset, sizeof *table);
        SetSettingsV1(table.get());
    } else {
        auto table = std::make_unique<DigitalSettingsBlock>();
        std::memcpy(table.get(), start.Data() + tableOffset, sizeof *table);
        SetSettings(table.get());
    }

    // The analog part is given as 8 bytes per analog channel, so 3 analog channels give 24.
    const SummaryLayout layout{ExtHeaderSize(version), header->GetExtRecordSize(),
                               8 * std::int64_t{m_analogCount}, m_digitalCount, m_sampleCount};
    // With LevelBuild::Own the levels are built here; otherwise they are only prepared.
    const bool levels = levelBuild == LevelBuild::Own ? m_levels.Build(*extMapping, extSize, layout)
                                                      : m_levels.Prepare(*extMapping, extSize, layout);
    if (!levels) {
        Close();
        return;
    }
    m_window.Attach(gvMapping, gvSize);
}

void CDigitalChannelData::Close() {
    m_analogCount = 0;
    m_digitalCount = 0;
    m_sampleCount = 0;
    m_sampleRecordSize = 0;
    m_headerSize = 0;
    m_settings.Clear();
    m_window.Detach();
    m_levels.Clear();
}

BOOL CDigitalChannelData::SetSettingsV1(const DigitalSettingsBlockV1* table) {
    if (!table)
        return FALSE;
    m_settings.Load(*table);
    return TRUE;
}

BOOL CDigitalChannelData::SetSettings(const DigitalSettingsBlock* table) {
    if (!table)
        return FALSE;
    m_settings.Load(*table);
    return TRUE;
}

BOOL CDigitalChannelData::GetSettingsV1(DigitalSettingsBlockV1* table) const {
    if (!table)
        return FALSE;
    m_settings.Store(*table);
    return TRUE;
}

BOOL CDigitalChannelData::GetSettings(DigitalSettingsBlock* table) const {
    if (!table)
        return FALSE;
    m_settings.Store(*table);
    return TRUE;
}

int CDigitalChannelData::GetBit(int slot, std::int64_t index) const {
    if (!HasSamples(slot) || index < 0 || index >= m_sampleCount)
        return 0;
    // Each record holds 4 bytes per analog channel before the digital bytes. For example, header
    // 512, record size 20, 2 analog channels, slot 10 and index 3 give 512 + 60 + 8 + 1 = 581, bit
    // 2.
    const auto offset =
        static_cast<std::uint64_t>(m_headerSize + index * m_sampleRecordSize + 4 * m_analogCount + slot / 8);
    // The window is shared, so reads of it are serialised.
    std::lock_guard lock(m_window.Lock());
    const std::uint8_t* byte = m_window.Bytes(offset, 1);
    return byte ? (*byte >> (slot % 8)) & 1 : 0;
}

int CDigitalChannelData::GetBitAt(int slot, double x) const {
    return GetBit(slot, SampleIndexOf(x));
}

BitPair CDigitalChannelData::GetBitMinMax(int slot, std::int64_t start, std::int64_t count) const {
    // Passing a count of 0 for a slot without samples gives the fold an empty recording.
    return FoldRun<BitPair>(start, count, HasSamples(slot) ? m_sampleCount : 0, [&](std::int64_t index) {
        const auto bit = static_cast<std::uint8_t>(GetBit(slot, index));
        return BitPair{bit, bit};
    });
}
