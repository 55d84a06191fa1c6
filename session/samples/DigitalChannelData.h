#pragma once

// The digital channels of an open session: 64 slots of display settings, the bits read through a sliding
// view of the .gv, and the minimum/maximum levels of the .ext.

#include "platform/core/DeviceContext.h"
#include "session/file/ChannelSettings.h"
#include "session/file/SampleRecords.h"
#include "session/file/SessionFileFormat.h"
#include "session/samples/CurveGeometry.h"
#include "session/samples/CurveInk.h"
#include "session/samples/MinMaxPair.h"
#include "session/samples/SampleWindow.h"
#include "session/samples/SummaryLevels.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class CSessionHeader;
class CSessionData;
template <typename Pair, int Slots>
class BlockCurveData;

class CDigitalChannelData {
public:
    static constexpr int kSlots = kDigitalSlots;

    CDigitalChannelData(const CSessionHeader* header, const platform::FileMapping* gvMapping,
                        std::uint64_t gvSize, const platform::FileMapping* extMapping, std::uint64_t extSize,
                        LevelBuild levelBuild = LevelBuild::Own);
    ~CDigitalChannelData() { Close(); }
    CDigitalChannelData(const CDigitalChannelData&) = delete;
    CDigitalChannelData& operator=(const CDigitalChannelData&) = delete;

    void Close();

    // Settings of one slot; a slot outside 0 .. 63 is ignored by the setters and answered with 0 or "".
    void SetLineWidth(int slot, int value) { m_settings.LineWidth.Set(slot, value); }
    int GetLineWidth(int slot) const { return m_settings.LineWidth.Get(slot); }
    void SetLineType(int slot, int value) { m_settings.LineType.Set(slot, value); }
    int GetLineType(int slot) const { return m_settings.LineType.Get(slot); }
    void SetColor(int slot, COLORREF value) { m_settings.Color.Set(slot, value); }
    COLORREF GetColor(int slot) const { return m_settings.Color.Get(slot); }
    void SetKY(int slot, double value) { m_settings.KY.Set(slot, value); }
    double GetKY(int slot) const { return m_settings.KY.Get(slot); }
    void SetKSeek(int slot, double value) { m_settings.KSeek.Set(slot, value); }
    double GetKSeek(int slot) const { return m_settings.KSeek.Get(slot); }
    void SetVisible(int slot, int value) { m_settings.Visible.Set(slot, value); }
    int GetVisible(int slot) const { return m_settings.Visible.Get(slot); }
    // The height of the trace's high level over its low level, as a factor.
    void SetGain(int slot, double value) { m_settings.Gain.Set(slot, value); }
    double GetGain(int slot) const { return m_settings.Gain.Get(slot); }
    void SetName(int slot, std::string_view value) { m_settings.Name.Set(slot, std::string(value)); }
    std::string GetName(int slot) const { return m_settings.Name.Get(slot); }

    BOOL SetSettingsV1(const DigitalSettingsBlockV1* table);
    BOOL GetSettingsV1(DigitalSettingsBlockV1* table) const;
    BOOL SetSettingsV2(const DigitalSettingsBlock* table) { return SetSettings(table); }
    BOOL GetSettingsV2(DigitalSettingsBlock* table) const { return GetSettings(table); }
    BOOL SetSettings(const DigitalSettingsBlock* table);
    BOOL GetSettings(DigitalSettingsBlock* table) const;

    // The bit (0 or 1) of a slot at a sample; 0 outside the recording or for a slot without samples.
    int GetBit(int slot, std::int64_t index) const;
    int GetBitAt(int slot, double x) const;
    // The bits of count samples from start into out, taking the view's lock once for the whole run; the same
    // answers as GetBit sample by sample.
    void ReadBits(int slot, std::int64_t start, std::int64_t count, std::uint8_t* out) const;
    // The bits of several slots over count samples from start, out[k] for slots[k], each record read once.
    void ReadBitsOfSlots(std::span<const int> slots, std::int64_t start, std::int64_t count,
                         std::int32_t* const* out) const;
    double GetValue(int slot, double x) const { return GetBitAt(slot, x); }
    double GetPercent(int slot, double x) const { return GetBitAt(slot, x) * 100.0; }

    // Curves, as for the analog block, without physical units; hits within 4 pixels.
    void DrawChannel(CDC* dc, int left, int top, int right, int bottom, int slot, double first, double last,
                     BOOL drawInvisible, BOOL ownPenStyle, CurveInk ink, BOOL centred) const;
    void DrawAllChannels(CDC* dc, int left, int top, int right, int bottom, double first, double last,
                         BOOL drawInvisible, BOOL ownPenStyle, CurveInk ink, BOOL centred) const;
    BOOL HitTest(int x, int y, int left, int top, int right, int bottom, int slot, double first, double last,
                 BOOL testInvisible, BOOL centred) const;

    BitPair GetLevel100(int slot, std::int64_t record) const { return m_levels.Level100(slot, record); }
    BitPair GetLevel1000(int slot, std::int64_t entry) const { return m_levels.Level1000(slot, entry); }
    BitPair GetLevel10000(int slot, std::int64_t entry) const { return m_levels.Level10000(slot, entry); }
    BitPair GetBitMinMax(int slot, std::int64_t start, std::int64_t count) const;
    BitPair GetLevel100MinMax(int slot, std::int64_t start, std::int64_t count) const {
        return m_levels.Fold100(slot, start, count);
    }
    BitPair GetLevel1000MinMax(int slot, std::int64_t start, std::int64_t count) const {
        return m_levels.Fold1000(slot, start, count);
    }
    BitPair GetLevel10000MinMax(int slot, std::int64_t start, std::int64_t count) const {
        return m_levels.Fold10000(slot, start, count);
    }

private:
    // A session feeds the levels of both its blocks from one read of the .ext.
    friend class CSessionData;

    BlockCurveData<BitPair, kSlots> CurveData() const;
    template <typename Source>
    void DrawSlot(CDC& dc, const struct CurvePlot& plot, int slot, const Source& source, BOOL drawInvisible,
                  BOOL ownPenStyle, CurveInk ink, BOOL centred) const;
    auto RowsOf(int slot, double top, double height, BOOL centred) const;

    bool HasSamples(int slot) const { return slot >= 0 && slot < m_records.digitalCount && slot < kSlots; }

    SampleRecords m_records;
    ChannelSettings<kSlots> m_settings;
    mutable SampleWindow m_window;
    SummaryLevels<BitPair, kSlots> m_levels;
};
