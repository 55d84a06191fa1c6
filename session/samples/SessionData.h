#pragma once

// One open session: the summary, the analog and digital channel blocks, the visible range and the active
// channel. Every channel is addressed by its number (analog i is i, digital j is 32 + j), every view
// operation ends in SetViewRange, and nothing here ever writes the session's files.

#include "session/file/SessionHeader.h"
#include "session/samples/AnalogChannelData.h"
#include "session/samples/DigitalChannelData.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class CSessionData {
public:
    // Builds the session over the mapped pair; an empty object for another version, a missing mapping, or
    // channel counts that do not fit the 32 analog and 64 digital slots.
    CSessionData(int version, const platform::FileMapping* gvMapping, std::uint64_t gvSize,
                 const platform::FileMapping* extMapping, std::uint64_t extSize);
    ~CSessionData() { Close(); }
    CSessionData(const CSessionData&) = delete;
    CSessionData& operator=(const CSessionData&) = delete;

    void Close();
    bool IsOpen() const { return m_header && m_analog && m_digital; }

    // --- Summary (0 when empty) ---
    int GetVersion() const { return m_header ? m_header->GetVersion() : 0; }
    std::int32_t GetSessionId() const { return m_header ? m_header->GetSessionId() : 0; }
    std::int32_t GetDeviceId() const { return m_header ? m_header->GetDeviceId() : 0; }
    int GetSampleRecordSize() const { return m_header ? m_header->GetSampleRecordSize() : 0; }
    int GetExtRecordSize() const { return m_header ? m_header->GetExtRecordSize() : 0; }
    std::int64_t GetSampleCount() const { return m_header ? m_header->GetSampleCount() : 0; }
    std::int32_t GetAnalogChannelCount() const { return m_header ? m_header->GetAnalogChannelCount() : 0; }
    std::int32_t GetDigitalChannelCount() const { return m_header ? m_header->GetDigitalChannelCount() : 0; }
    double GetStartTime() const { return m_header ? m_header->GetStartTime() : 0; }
    double GetEndTime() const { return m_header ? m_header->GetEndTime() : 0; }
    double GetSamplePeriod() const { return m_header ? m_header->GetSamplePeriod() : 0; }
    BOOL GetSessionRecordV1(SessionRecordV1* record) const;
    BOOL GetSessionRecordV2(SessionRecordV2* record) const;
    BOOL GetSessionRecord(SessionRecord* record) const;

    // --- Channel tables (FALSE for a null pointer or a missing block) ---
    BOOL SetAnalogSettingsV1(const AnalogSettingsBlockV1* table);
    BOOL GetAnalogSettingsV1(AnalogSettingsBlockV1* table) const;
    BOOL SetAnalogSettingsV2(const AnalogSettingsBlock* table);
    BOOL GetAnalogSettingsV2(AnalogSettingsBlock* table) const;
    BOOL SetAnalogSettings(const AnalogSettingsBlock* table);
    BOOL GetAnalogSettings(AnalogSettingsBlock* table) const;
    BOOL SetDigitalSettingsV1(const DigitalSettingsBlockV1* table);
    BOOL GetDigitalSettingsV1(DigitalSettingsBlockV1* table) const;
    BOOL SetDigitalSettingsV2(const DigitalSettingsBlock* table);
    BOOL GetDigitalSettingsV2(DigitalSettingsBlock* table) const;
    BOOL SetDigitalSettings(const DigitalSettingsBlock* table);
    BOOL GetDigitalSettings(DigitalSettingsBlock* table) const;
    // Both tables; the analog half first, and a failure there skips the digital half.
    BOOL SetChannelSettingsV1(const ChannelSettingsBlocksV1* tables);
    BOOL GetChannelSettingsV1(ChannelSettingsBlocksV1* tables) const;
    BOOL SetChannelSettingsV2(const ChannelSettingsBlocks* tables);
    BOOL GetChannelSettingsV2(ChannelSettingsBlocks* tables) const;
    BOOL SetChannelSettings(const ChannelSettingsBlocks* tables);
    BOOL GetChannelSettings(ChannelSettingsBlocks* tables) const;

    // --- Channel properties by number (a number that names no channel: setters do nothing, getters 0/"") ---
    void SetChannelLineWidth(int number, int value);
    int GetChannelLineWidth(int number) const;
    void SetChannelLineType(int number, int value);
    int GetChannelLineType(int number) const;
    void SetChannelColor(int number, COLORREF value);
    COLORREF GetChannelColor(int number) const;
    void SetChannelKY(int number, double value);
    double GetChannelKY(int number) const;
    void SetChannelKSeek(int number, double value);
    double GetChannelKSeek(int number) const;
    void SetChannelVisible(int number, int value);
    int GetChannelVisible(int number) const;
    void SetChannelGain(int number, double value);
    double GetChannelGain(int number) const;
    void SetChannelName(int number, std::string_view value);
    std::string GetChannelName(int number) const;
    // Analog channels only.
    void SetChannelNominal(int number, double value);
    double GetChannelNominal(int number) const;
    void SetChannelOffset(int number, double value);
    double GetChannelOffset(int number) const;
    void SetChannelUnit(int number, std::string_view value);
    std::string GetChannelUnit(int number) const;

    // --- Active channel ---
    void SetActiveChannel(int number);
    int GetActiveChannel() const { return m_activeChannel; }
    // The first analog channel of that exact name, else the first digital one; nothing when none has it.
    void SetActiveChannelByName(std::string_view name);

    void SetActiveChannelLineWidth(int value) { SetChannelLineWidth(m_activeChannel, value); }
    int GetActiveChannelLineWidth() const { return GetChannelLineWidth(m_activeChannel); }
    void SetActiveChannelLineType(int value) { SetChannelLineType(m_activeChannel, value); }
    int GetActiveChannelLineType() const { return GetChannelLineType(m_activeChannel); }
    void SetActiveChannelColor(COLORREF value) { SetChannelColor(m_activeChannel, value); }
    COLORREF GetActiveChannelColor() const { return GetChannelColor(m_activeChannel); }
    void SetActiveChannelKY(double value) { SetChannelKY(m_activeChannel, value); }
    double GetActiveChannelKY() const { return GetChannelKY(m_activeChannel); }
    void SetActiveChannelKSeek(double value) { SetChannelKSeek(m_activeChannel, value); }
    double GetActiveChannelKSeek() const { return GetChannelKSeek(m_activeChannel); }
    void SetActiveChannelVisible(int value) { SetChannelVisible(m_activeChannel, value); }
    int GetActiveChannelVisible() const { return GetChannelVisible(m_activeChannel); }
    void SetActiveChannelGain(double value) { SetChannelGain(m_activeChannel, value); }
    double GetActiveChannelGain() const { return GetChannelGain(m_activeChannel); }
    void SetActiveChannelName(std::string_view value) { SetChannelName(m_activeChannel, value); }
    std::string GetActiveChannelName() const { return GetChannelName(m_activeChannel); }
    void SetActiveChannelNominal(double value) { SetChannelNominal(m_activeChannel, value); }
    double GetActiveChannelNominal() const { return GetChannelNominal(m_activeChannel); }
    void SetActiveChannelOffset(double value) { SetChannelOffset(m_activeChannel, value); }
    double GetActiveChannelOffset() const { return GetChannelOffset(m_activeChannel); }
    void SetActiveChannelUnit(std::string_view value) { SetChannelUnit(m_activeChannel, value); }
    std::string GetActiveChannelUnit() const { return GetChannelUnit(m_activeChannel); }

    // --- Values at a sample (x truncated toward zero); 0 outside the recording or for no channel ---
    int GetChannelCode(int number, double x) const;
    double GetChannelValue(int number, double x) const;
    // The value that GetChannelValue answers when the channel's code at x is code, for a caller that keeps
    // the codes it read.
    double GetChannelValueOfCode(int number, double x, int code) const;
    double GetChannelPercent(int number, double x) const;
    // The codes over count samples from start of several channels at once: codes[k][i] is that of channel
    // numbers[k] at sample start + i, as GetChannelCode answers it. The analog channels are read in one run
    // over the records and the digital ones in another, each record brought in once for all of them.
    void ReadChannelCodes(std::span<const int> numbers, std::int64_t start, std::int64_t count,
                          std::int32_t* const* codes) const;
    // The values GetChannelValue answers at the samples start .. start + count - 1 of a channel whose codes
    // there are codes.
    void ChannelValuesOfCodes(int number, std::int64_t start, const std::int32_t* codes, std::int64_t count,
                              double* values) const;
    // Over the visible range: an analog channel's extremes in percent of its nominal; 100 and 100 for a
    // digital one.
    BOOL GetChannelMinMax(int number, double* min, double* max) const;
    BOOL GetActiveChannelMinMax(double* min, double* max) const {
        return GetChannelMinMax(m_activeChannel, min, max);
    }

    // --- Curves (nothing without a surface or an open session) ---
    // One channel over first .. last; a digital channel ignores physicalUnits.
    void DrawChannel(CDC* dc, int left, int top, int right, int bottom, int number, double first, double last,
                     BOOL drawInvisible, BOOL ownPenStyle, CurveInk ink, BOOL physicalUnits,
                     BOOL centred) const;
    void DrawActiveChannel(CDC* dc, int left, int top, int right, int bottom, double first, double last,
                           BOOL drawInvisible, BOOL ownPenStyle, CurveInk ink, BOOL physicalUnits,
                           BOOL centred) const {
        DrawChannel(dc, left, top, right, bottom, m_activeChannel, first, last, drawInvisible, ownPenStyle,
                    ink, physicalUnits, centred);
    }
    // Every analog channel, then every digital one over them, over the visible range.
    void DrawAllChannels(CDC* dc, int left, int top, int right, int bottom, BOOL drawInvisible,
                         BOOL ownPenStyle, CurveInk ink, BOOL physicalUnits, BOOL centred) const;
    // The same over the whole recording.
    void DrawWholeSession(CDC* dc, int left, int top, int right, int bottom, BOOL drawInvisible,
                          BOOL ownPenStyle, CurveInk ink, BOOL physicalUnits, BOOL centred) const;
    // Whether (x, y), measured from the plot's top-left corner, lies on the channel's curve as drawn.
    BOOL HitTestChannel(int x, int y, int left, int top, int right, int bottom, int number, double first,
                        double last, BOOL testInvisible, BOOL physicalUnits, BOOL centred) const;

    // --- Visible range ---
    void SetViewRange(double first, double last);
    double GetViewStart() const { return m_viewStart; }
    double GetViewEnd() const { return m_viewEnd; }
    double GetViewWidth() const { return m_header ? m_viewEnd - m_viewStart + 1 : 0; }
    double GetViewStartTime() const;
    double GetViewEndTime() const;

    // --- Navigation ---
    void GoHome();
    void PageLeft();
    void PageRight();
    void GoEnd();
    void ScrollBack() { PageLeft(); }
    void ScrollForward() { PageRight(); }
    void ZoomOut();
    // Pixel positions measured from the plot's left edge; the plot spans left .. right.
    void ZoomToPixels(int left, int right, int x1, int x2);
    void PanByPixels(int left, int right, int x1, int x2);
    void ScrollByWheel(int delta);
    void ZoomByWheel(int delta);

    // --- Vertical placement of the curves ---
    void ShiftChannelsByWheel(int delta);
    void ScaleChannelsByWheel(int delta);
    void DragChannelKSeek(int number, int top, int bottom, int y1, int y2);
    void DragActiveChannelKSeek(int top, int bottom, int y1, int y2) {
        DragChannelKSeek(m_activeChannel, top, bottom, y1, y2);
    }
    void DragAllChannelsKSeek(int top, int bottom, int y1, int y2);

private:
    // The block slot a channel number names, or none.
    struct ChannelSlot {
        enum Kind { None, Analog, Digital } kind = None;
        int slot = 0;
    };
    ChannelSlot SlotOf(int number) const;
    void BuildSummaryLevels(const platform::FileMapping& ext);
    void DrawRange(CDC* dc, int left, int top, int right, int bottom, double first, double last,
                   BOOL drawInvisible, BOOL ownPenStyle, CurveInk ink, BOOL physicalUnits,
                   BOOL centred) const;
    bool InsideRecording(double x) const;

    template <typename T, typename AnalogGetter, typename DigitalGetter>
    T Property(int number, AnalogGetter analog, DigitalGetter digital) const;
    template <typename T, typename AnalogSetter, typename DigitalSetter>
    void SetProperty(int number, T value, AnalogSetter analog, DigitalSetter digital);
    template <typename T, typename AnalogGetter>
    T AnalogProperty(int number, AnalogGetter analog) const;
    template <typename T, typename AnalogSetter>
    void SetAnalogProperty(int number, T value, AnalogSetter analog);

    // Every channel number of the session: analog ones first, then digital ones.
    template <typename Visit>
    void ForEachChannel(Visit visit);

    std::unique_ptr<CSessionHeader> m_header;
    std::unique_ptr<CAnalogChannelData> m_analog;
    std::unique_ptr<CDigitalChannelData> m_digital;
    double m_viewStart = 0;
    double m_viewEnd = 0;
    int m_activeChannel = 0;
};
