#pragma once

// The analog channels of an open session: 32 slots of display and calibration settings, the ADC codes read
// through a sliding view of the .gv, and the minimum/maximum levels of the .ext.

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

class CAnalogChannelData {
public:
    static constexpr int kSlots = kAnalogSlots;

    CAnalogChannelData(const CSessionHeader* header, const platform::FileMapping* gvMapping,
                       std::uint64_t gvSize, const platform::FileMapping* extMapping, std::uint64_t extSize,
                       LevelBuild levelBuild = LevelBuild::Own);
    ~CAnalogChannelData() { Close(); }
    CAnalogChannelData(const CAnalogChannelData&) = delete;
    CAnalogChannelData& operator=(const CAnalogChannelData&) = delete;

    void Close();

    // Settings of one slot; a slot outside 0 .. 31 is ignored by the setters and answered with 0 or "".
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
    void SetNominal(int slot, double value) { m_settings.Nominal.Set(slot, value); }
    double GetNominal(int slot) const { return m_settings.Nominal.Get(slot); }
    void SetGain(int slot, double value) { m_settings.Gain.Set(slot, value); }
    double GetGain(int slot) const { return m_settings.Gain.Get(slot); }
    void SetOffset(int slot, double value) { m_settings.Offset.Set(slot, value); }
    double GetOffset(int slot) const { return m_settings.Offset.Get(slot); }
    void SetName(int slot, std::string_view value) { m_settings.Name.Set(slot, std::string(value)); }
    std::string GetName(int slot) const { return m_settings.Name.Get(slot); }
    void SetUnit(int slot, std::string_view value) { m_settings.Unit.Set(slot, std::string(value)); }
    std::string GetUnit(int slot) const { return m_settings.Unit.Get(slot); }

    // The channel table of a .gv header: loaded into the slots, or stored from them into the caller's image
    // (only the fields of the table are written; the reserved bytes keep what the image held).
    BOOL SetSettingsV1(const AnalogSettingsBlockV1* table);
    BOOL GetSettingsV1(AnalogSettingsBlockV1* table) const;
    BOOL SetSettingsV2(const AnalogSettingsBlock* table) { return SetSettings(table); }
    BOOL GetSettingsV2(AnalogSettingsBlock* table) const { return GetSettings(table); }
    BOOL SetSettings(const AnalogSettingsBlock* table);
    BOOL GetSettings(AnalogSettingsBlock* table) const;

    // The ADC code of a slot at a sample; 0 outside the recording or for a slot without samples.
    std::int32_t GetCode(int slot, std::int64_t index) const;
    std::int32_t GetCodeAt(int slot, double x) const;
    // The codes of count samples from start into out, taking the view's lock once for the whole run; the same
    // answers as GetCode sample by sample.
    void ReadCodes(int slot, std::int64_t start, std::int64_t count, std::int32_t* out) const;
    // The codes of several slots over count samples from start, out[k] for slots[k], each record read once.
    void ReadCodesOfSlots(std::span<const int> slots, std::int64_t start, std::int64_t count,
                          std::int32_t* const* out) const;

    double GetValue(int slot, double x) const { return CodeToValue(GetCodeAt(slot, x), slot); }
    double GetPercent(int slot, double x) const { return CodeToPercent(GetCodeAt(slot, x), slot); }
    double CodeToValue(int code, int slot) const;
    double CodeToPercent(int code, int slot) const;

    // Minimum/maximum pairs: one .ext record, one entry of a built level, and folds over runs of them.
    CodePair GetLevel100(int slot, std::int64_t record) const { return m_levels.Level100(slot, record); }
    CodePair GetLevel1000(int slot, std::int64_t entry) const { return m_levels.Level1000(slot, entry); }
    CodePair GetLevel10000(int slot, std::int64_t entry) const { return m_levels.Level10000(slot, entry); }
    CodePair GetCodeMinMax(int slot, std::int64_t start, std::int64_t count) const;
    CodePair GetLevel100MinMax(int slot, std::int64_t start, std::int64_t count) const {
        return m_levels.Fold100(slot, start, count);
    }
    CodePair GetLevel1000MinMax(int slot, std::int64_t start, std::int64_t count) const {
        return m_levels.Fold1000(slot, start, count);
    }
    CodePair GetLevel10000MinMax(int slot, std::int64_t start, std::int64_t count) const {
        return m_levels.Fold10000(slot, start, count);
    }

    // The smallest and largest value of a slot over a sample range in percent of its nominal, from the
    // coarsest data that still resolves the range.
    BOOL GetMinMaxPercent(int slot, double first, double last, double* min, double* max) const;

    // The curve of a slot over the samples first .. last in the plot rectangle, at the level of detail that
    // fits its width. Invisible slots are drawn only when asked; with own pen style the slot's width and line
    // type, else a thin solid line; in the ink's colour for the slot's; in physical units or in percent of
    // the nominal; the zero line at mid-height when centred, else at KSeek.
    void DrawChannel(CDC* dc, int left, int top, int right, int bottom, int slot, double first, double last,
                     BOOL drawInvisible, BOOL ownPenStyle, CurveInk ink, BOOL physicalUnits,
                     BOOL centred) const;
    // Every slot with samples, in ascending order.
    void DrawAllChannels(CDC* dc, int left, int top, int right, int bottom, double first, double last,
                         BOOL drawInvisible, BOOL ownPenStyle, CurveInk ink, BOOL physicalUnits,
                         BOOL centred) const;
    // Whether the point (x, y), measured from the plot's top-left corner, lies on the slot's curve as drawn,
    // within 12 pixels.
    BOOL HitTest(int x, int y, int left, int top, int right, int bottom, int slot, double first, double last,
                 BOOL testInvisible, BOOL physicalUnits, BOOL centred) const;

private:
    // A session feeds the levels of both its blocks from one read of the .ext.
    friend class CSessionData;

    // The samples and levels as the curves read them.
    BlockCurveData<CodePair, kSlots> CurveData() const;
    template <typename Source>
    void DrawSlot(CDC& dc, const struct CurvePlot& plot, int slot, const Source& source, BOOL drawInvisible,
                  BOOL ownPenStyle, CurveInk ink, BOOL physicalUnits, BOOL centred) const;
    // The rows of a slot's codes on a plot whose top row is top.
    auto RowsOf(int slot, double top, double height, BOOL physicalUnits, BOOL centred) const;

    bool HasSamples(int slot) const { return slot >= 0 && slot < m_records.analogCount && slot < kSlots; }

    SampleRecords m_records;
    AnalogChannelSettings m_settings;
    mutable SampleWindow m_window;
    SummaryLevels<CodePair, kSlots> m_levels;
};
