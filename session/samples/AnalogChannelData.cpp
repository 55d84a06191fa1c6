/*
 * Holds the analog block of an open session. The constructor loads the slots' settings from the
 * .gv's channel table, opens the minimum/maximum levels over the .ext and only then attaches the
 * sample window to the .gv. Single codes are read under the window's lock, while runs of codes and
 * curves go through the block's curve data. Calibration turns codes into physical values or into
 * percent of nominal.
 */
#include "session/samples/AnalogChannelData.h"
#include "session/samples/BlockCurveData.h"

#include "session/file/ChannelTables.h"
#include "session/file/SessionHeader.h"
#include "session/samples/SampleIndex.h"

CAnalogChannelData::CAnalogChannelData(const CSessionHeader* header, const platform::FileMapping* gvMapping,
                                       std::uint64_t gvSize, const platform::FileMapping* extMapping,
                                       std::uint64_t extSize, LevelBuild levelBuild) {
    if (!CanBuildBlock(header, gvMapping, gvSize, extMapping, extSize))
        return;
    const int version = header->GetVersion();
    m_records = SampleRecords::Of(*header);
    // Version 1 files hold the older table layout; every other version is read as the current
    // layout.
    const int tableOffset = static_cast<int>(AnalogTableOffset(version));
    const BOOL table =
        version == kGv1x
            ? SetSettingsV1(ReadChannelTable<AnalogSettingsBlockV1>(*gvMapping, tableOffset).get())
            : SetSettings(ReadChannelTable<AnalogSettingsBlock>(*gvMapping, tableOffset).get());
    const SummaryLayout layout{ExtHeaderSize(version), header->GetExtRecordSize(), 0, m_records.analogCount,
                               m_records.count};
    // A failure of either the table or the levels closes the whole object, and the window is never
    // attached in that case.
    if (!table || !m_levels.Open(*extMapping, extSize, layout, levelBuild)) {
        Close();
        return;
    }
    m_window.Attach(gvMapping, gvSize);
}

void CAnalogChannelData::Close() {
    m_records = {};
    m_settings.Clear();
    m_window.Detach();
    m_levels.Clear();
}

BOOL CAnalogChannelData::SetSettingsV1(const AnalogSettingsBlockV1* table) {
    return LoadChannelTable(m_settings, table);
}

BOOL CAnalogChannelData::SetSettings(const AnalogSettingsBlock* table) {
    return LoadChannelTable(m_settings, table);
}

BOOL CAnalogChannelData::GetSettingsV1(AnalogSettingsBlockV1* table) const {
    return StoreChannelTable(m_settings, table);
}

BOOL CAnalogChannelData::GetSettings(AnalogSettingsBlock* table) const {
    return StoreChannelTable(m_settings, table);
}

std::int32_t CAnalogChannelData::GetCode(int slot, std::int64_t index) const {
    // An out-of-range slot or index answers 0 before the lock is taken, and a view that cannot
    // supply the 4 bytes also gives 0.
    if (!HasSamples(slot) || index < 0 || index >= m_records.count)
        return 0;
    std::lock_guard lock(m_window.Lock());
    // Each slot takes 4 bytes of the record, so slot 3 is read at byte offset 12.
    const std::uint8_t* bytes = m_window.SampleBytes(m_records, index, 4 * std::int64_t{slot}, 4);
    return bytes ? LoadInt32(bytes) : 0;
}

std::int32_t CAnalogChannelData::GetCodeAt(int slot, double x) const {
    return GetCode(slot, SampleIndexOf(x));
}

void CAnalogChannelData::ReadCodes(int slot, std::int64_t start, std::int64_t count,
                                   std::int32_t* out) const {
    CurveData().ReadCodes(slot, start, count, out);
}

void CAnalogChannelData::ReadCodesOfSlots(std::span<const int> slots, std::int64_t start, std::int64_t count,
                                          std::int32_t* const* out) const {
    CurveData().ReadCodesOfSlots(slots, start, count, out);
}

double CAnalogChannelData::CodeToValue(int code, int slot) const {
    if (!SlotTable<double, kSlots>::InRange(slot))
        return 0;
    // The calibration is linear: with gain 0.5 and offset 10, code 100 gives 60.
    return m_settings.Gain[slot] * code + m_settings.Offset[slot];
}

double CAnalogChannelData::CodeToPercent(int code, int slot) const {
    // A zero nominal answers 0 rather than dividing by zero.
    if (!SlotTable<double, kSlots>::InRange(slot) || m_settings.Nominal[slot] == 0)
        return 0;
    // For example, a value of 60 with a nominal of 200 gives 30 percent.
    return CodeToValue(code, slot) * 100 / m_settings.Nominal[slot];
}

CodePair CAnalogChannelData::GetCodeMinMax(int slot, std::int64_t start, std::int64_t count) const {
    // A slot without samples is folded over zero available samples.
    return FoldSampleRun<CodePair>(start, count, HasSamples(slot) ? m_records.count : 0,
                                   [&](std::int64_t first, std::int64_t run, std::int32_t* codes) {
                                       ReadCodes(slot, first, run, codes);
                                   });
}

BOOL CAnalogChannelData::GetMinMaxPercent(int slot, double first, double last, double* min,
                                          double* max) const {
    if (!SlotTable<double, kSlots>::InRange(slot) || !min || !max)
        return FALSE;
    // The width in samples picks the data. Up to 100 samples the raw codes are used, up to 1,000
    // the .ext records, up to 10,000 the level-1000 entries, and beyond that the level-10000 ones.
    // Both first and width are divided by the same factor, so first 2,500 and last 7,500 give
    // width 5,000, which folds the level-1000 run with 2.5 and 5 passed through SampleIndexOf.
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
    // Once the slot and both pointers pass the checks, the answer is TRUE even over a range
    // without samples.
    return TRUE;
}
