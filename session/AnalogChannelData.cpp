/*
 * Reads one recording's analog channels. The constructor checks the header and both mappings,
 * copies the channels' settings table from the start of the gv mapping and prepares the ext
 * summary levels. It then attaches a window onto the gv samples. Any failure calls Close, which
 * leaves an object with no samples. Samples are read as 4-byte codes from fixed-size records under
 * the window's lock, and converted through each slot's gain, offset and nominal into values or
 * percents. GetMinMaxPercent picks raw samples or the 100, 1000 or 10000 level by the width of the
 * range.
 */
#include "session/AnalogChannelData.h"

#include "session/SampleIndex.h"
#include "session/SessionHeader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

CAnalogChannelData::CAnalogChannelData(const CSessionHeader* header, const platform::FileMapping* gvMapping,
                                       std::uint64_t gvSize, const platform::FileMapping* extMapping,
                                       std::uint64_t extSize, LevelBuild levelBuild) {
    // Close runs first, so every early return below leaves zero counts and a detached window.
    Close();
    // Only versions from kGv1x to kGv3x are accepted, and only with both mappings present and
    // non-empty.
    if (!header || header->GetVersion() < kGv1x || header->GetVersion() > kGv3x || !gvMapping ||
        !extMapping || gvSize == 0 || extSize == 0)
        return;
    const int version = header->GetVersion();
    m_analogCount = header->GetAnalogChannelCount();
    m_sampleCount = header->GetSampleCount();
    m_sampleRecordSize = header->GetSampleRecordSize();
    m_headerSize = GvHeaderSize(version);

    const std::int64_t tableOffset = AnalogTableOffset(version);
    const std::int64_t tableEnd = DigitalTableOffset(version);
    // Maps the file from 0 up to the digital table's offset; the analog table is copied out of
    // this view.
    const platform::MappedView start = gvMapping->Map(0, static_cast<std::uint64_t>(tableEnd));
    if (!start) {
        Close();
        return;
    }
    // Version 1 files use the older table layout. Its bytes are copied into a block of that layout
    // and loaded through SetSettingsV1; later versions go through SetSettings.
    if (version == kGv1x) {
        AnalogSettingsBlockV1 table;
        std::memcpy(&table, start.Data() + tableOffset, sizeof table);
        SetSettingsV1(&table);
    } else {
        auto table = std::make_unique<AnalogSettingsBlock>();
        std::memcpy(table.get(), start.Data() + tableOffset, sizeof *table);
        SetSettings(table.get());
    }

    const SummaryLayout layout{ExtHeaderSize(version), header->GetExtRecordSize(), 0, m_analogCount,
                               m_sampleCount};
    // The levels either come from Build or from Prepare, depending on levelBuild. Failure of
    // either undoes everything.
    const bool levels = levelBuild == LevelBuild::Own ? m_levels.Build(*extMapping, extSize, layout)
                                                      : m_levels.Prepare(*extMapping, extSize, layout);
    if (!levels) {
        Close();
        return;
    }
    // The sample window is attached last, only once every earlier step has succeeded.
    m_window.Attach(gvMapping, gvSize);
}

void CAnalogChannelData::Close() {
    m_analogCount = 0;
    m_sampleCount = 0;
    m_sampleRecordSize = 0;
    m_headerSize = 0;
    m_settings.Clear();
    m_window.Detach();
    m_levels.Clear();
}

BOOL CAnalogChannelData::SetSettingsV1(const AnalogSettingsBlockV1* table) {
    if (!table)
        return FALSE;
    m_settings.Load(*table);
    return TRUE;
}

BOOL CAnalogChannelData::SetSettings(const AnalogSettingsBlock* table) {
    if (!table)
        return FALSE;
    m_settings.Load(*table);
    return TRUE;
}

BOOL CAnalogChannelData::GetSettingsV1(AnalogSettingsBlockV1* table) const {
    if (!table)
        return FALSE;
    m_settings.Store(*table);
    return TRUE;
}

BOOL CAnalogChannelData::GetSettings(AnalogSettingsBlock* table) const {
    if (!table)
        return FALSE;
    m_settings.Store(*table);
    return TRUE;
}

std::int32_t CAnalogChannelData::GetCode(int slot, std::int64_t index) const {
    // An invalid slot or an index outside 0 to m_sampleCount - 1 returns 0, the same as a failed
    // read, so callers cannot tell the two apart.
    if (!HasSamples(slot) || index < 0 || index >= m_sampleCount)
        return 0;
    // The offset is the header, plus whole records, plus 4 bytes per earlier slot. For example,
    // with a header of 512, a record of 40 and slot 2, index 3 lies at 512 + 120 + 8 = 640.
    const auto offset = static_cast<std::uint64_t>(m_headerSize + index * m_sampleRecordSize + 4 * slot);
    std::lock_guard lock(m_window.Lock());
    const std::uint8_t* bytes = m_window.Bytes(offset, 4);
    return bytes ? LoadInt32(bytes) : 0;
}

std::int32_t CAnalogChannelData::GetCodeAt(int slot, double x) const {
    return GetCode(slot, SampleIndexOf(x));
}

void CAnalogChannelData::ReadCodes(int slot, std::int64_t start, std::int64_t count,
                                   std::int32_t* out) const {
    if (count <= 0)
        return;
    // out must hold count entries. Zeroing it first gives every sample outside the recording, or
    // past a failed read, the value 0.
    std::fill_n(out, count, 0);
    if (!HasSamples(slot))
        return;
    // Only the part of the run inside the recording is read; the rest stays 0.
    const RunInside inside = InsidePartOfRun(start, count, m_sampleCount);
    const auto recordSize = static_cast<std::uint64_t>(m_sampleRecordSize);
    std::lock_guard lock(m_window.Lock());
    for (std::int64_t index = inside.first; index < inside.end;) {
        const auto offset = static_cast<std::uint64_t>(m_headerSize + index * m_sampleRecordSize + 4 * slot);
        const std::uint8_t* bytes = m_window.Bytes(offset, 4);
        if (!bytes)
            return;
        // Every sample whose four bytes lie inside the current window is read without another check.
        const std::uint64_t inWindow = (m_window.WindowEnd() - offset - 4) / recordSize + 1;
        const std::int64_t run =
            std::min<std::int64_t>(inside.end - index, static_cast<std::int64_t>(inWindow));
        // The target is indexed from start, because inside.first can lie past start when the run
        // begins before the recording.
        std::int32_t* target = out + (index - start);
        for (std::int64_t k = 0; k < run; ++k)
            target[k] = LoadInt32(bytes + k * m_sampleRecordSize);
        index += run;
    }
}

double CAnalogChannelData::CodeToValue(int code, int slot) const {
    if (!SlotTable<double, kSlots>::InRange(slot))
        return 0;
    // value = gain × code + offset. An invalid slot gives 0.
    return m_settings.Gain[slot] * code + m_settings.Offset[slot];
}

double CAnalogChannelData::CodeToPercent(int code, int slot) const {
    // A nominal of 0 gives 0 instead of dividing by it. For example, gain 0.5, offset 0 and
    // nominal 200 turn code 100 into 50, which is 25%.
    if (!SlotTable<double, kSlots>::InRange(slot) || m_settings.Nominal[slot] == 0)
        return 0;
    return CodeToValue(code, slot) * 100 / m_settings.Nominal[slot];
}

CodePair CAnalogChannelData::GetCodeMinMax(int slot, std::int64_t start, std::int64_t count) const {
    // The pair starts from the code at start, which is 0 outside the recording. With count ≤ 0 the
    // result is that one code.
    const std::int32_t firstCode = GetCode(slot, start);
    CodePair result{firstCode, firstCode};
    if (count <= 0)
        return result;
    // Samples outside the recording read 0 and take part like any other; only the part inside is read, in
    // runs that take the view's lock once each.
    constexpr std::int64_t kChunk = 4096;
    std::array<std::int32_t, kChunk> codes;
    // A slot with no samples is treated as a recording of length 0, so the whole run counts as
    // outside and the result folds in only zeros.
    const RunInside inside = InsidePartOfRun(start, count, HasSamples(slot) ? m_sampleCount : 0);
    for (std::int64_t index = inside.first; index < inside.end;) {
        const std::int64_t run = std::min(kChunk, inside.end - index);
        ReadCodes(slot, index, run, codes.data());
        for (std::int64_t k = 0; k < run; ++k)
            FoldPair(result, CodePair{codes[k], codes[k]});
        index += run;
    }
    // A single zero pair stands for all the samples outside, since they would all read 0.
    if (inside.reachesOutside)
        FoldPair(result, CodePair{});
    return result;
}

BOOL CAnalogChannelData::GetMinMaxPercent(int slot, double first, double last, double* min,
                                          double* max) const {
    if (!SlotTable<double, kSlots>::InRange(slot) || !min || !max)
        return FALSE;
    // The range's width picks the source, and the position and width are divided by that level's
    // step. For example, first 2500 and last 4000 give a width of 1500. That picks the 1000 level,
    // starting at SampleIndexOf(2.5) with a count of SampleIndexOf(1.5).
    const double width = last - first;
    CodePair pair;
    if (width <= 100)
        pair = GetCodeMinMax(slot, SampleIndexOf(first), SampleIndexOf(width));
    else if (width <= 1000)
        pair = GetLevel100MinMax(slot, SampleIndexOf(first / 100), SampleIndexOf(width / 100));
    else if (width <= 10000)
        pair = GetLevel1000MinMax(slot, SampleIndexOf(first / 1000), SampleIndexOf(width / 1000));
    else
        pair = GetLevel10000MinMax(slot, SampleIndexOf(first / 10000), SampleIndexOf(width / 10000));
    *min = CodeToPercent(pair.Min, slot);
    *max = CodeToPercent(pair.Max, slot);
    return TRUE;
}
