#pragma once

// The viewer's only document: the open session with its files, the tables of calculated channels and labels
// that live for one session, the print options, and the folder the file dialogs start in. It reports what
// changes to the main window by message and repaints the views through the shell; it writes session files
// only when the user saves one, and is never "modified".

#include "platform/core/Document.h"
#include "platform/core/MessageTarget.h"
#include "session/calc/CalcChannel.h"
#include "session/document/Label.h"
#include "session/document/SessionPairHold.h"
#include "session/samples/SessionData.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

inline constexpr int kCalcChannelSlots = 100;
inline constexpr int kMaxCalcChannels = 99;
inline constexpr int kLabelSlots = 100;
inline constexpr int kLegendChannels = 96;

// The accessor families that differ only in name and type, one list each, so that the declarations and
// definitions below, and the tests, all expand the same table.

// Summary and visible-range getters, as X(type, getter of the document, getter of the session).
#define TAVIK_DOC_SESSION_GETTERS(X)                                                                         \
    X(int, GetSessionVersion, GetVersion)                                                                    \
    X(std::int32_t, GetSessionId, GetSessionId)                                                              \
    X(std::int32_t, GetDeviceId, GetDeviceId)                                                                \
    X(std::int64_t, GetSampleCount, GetSampleCount)                                                          \
    X(std::int32_t, GetAnalogChannelCount, GetAnalogChannelCount)                                            \
    X(std::int32_t, GetDigitalChannelCount, GetDigitalChannelCount)                                          \
    X(int, GetSampleRecordSize, GetSampleRecordSize)                                                         \
    X(int, GetExtRecordSize, GetExtRecordSize)                                                               \
    X(double, GetStartTime, GetStartTime)                                                                    \
    X(double, GetEndTime, GetEndTime)                                                                        \
    X(double, GetSamplePeriod, GetSamplePeriod)                                                              \
    X(int, GetActiveChannel, GetActiveChannel)                                                               \
    X(double, GetViewWidth, GetViewWidth)                                                                    \
    X(double, GetViewStart, GetViewStart)                                                                    \
    X(double, GetViewEnd, GetViewEnd)                                                                        \
    X(double, GetViewStartTime, GetViewStartTime)                                                            \
    X(double, GetViewEndTime, GetViewEndTime)

// The session record in each version's form, as X(name, record type): filled by Get<name>.
#define TAVIK_DOC_SESSION_RECORDS(X)                                                                         \
    X(SessionRecord, SessionRecord)                                                                          \
    X(SessionRecordV2, SessionRecordV2)                                                                      \
    X(SessionRecordV1, SessionRecordV1)

// The channel tables, one at a time and both at once, as X(name, image type): Set<name> loads the slots
// from an image, Get<name> stores them into one.
#define TAVIK_DOC_CHANNEL_TABLES(X)                                                                          \
    X(AnalogSettingsV1, AnalogSettingsBlockV1)                                                               \
    X(AnalogSettingsV2, AnalogSettingsBlock)                                                                 \
    X(AnalogSettings, AnalogSettingsBlock)                                                                   \
    X(DigitalSettingsV1, DigitalSettingsBlockV1)                                                             \
    X(DigitalSettingsV2, DigitalSettingsBlock)                                                               \
    X(DigitalSettings, DigitalSettingsBlock)                                                                 \
    X(ChannelSettingsV1, ChannelSettingsBlocksV1)                                                            \
    X(ChannelSettingsV2, ChannelSettingsBlocks)                                                              \
    X(ChannelSettings, ChannelSettingsBlocks)

// The properties of a channel's slot, as X(type, name). Changing one of the first group on the active
// channel is announced to the tool windows, which show it; the second group is shown by the views alone.
#define TAVIK_DOC_ANNOUNCED_CHANNEL_PROPERTIES(X)                                                            \
    X(int, LineWidth)                                                                                        \
    X(int, LineType)                                                                                         \
    X(COLORREF, Color)                                                                                       \
    X(double, KY)                                                                                            \
    X(double, KSeek)                                                                                         \
    X(int, Visible)                                                                                          \
    X(double, Nominal)
#define TAVIK_DOC_QUIET_CHANNEL_PROPERTIES(X)                                                                \
    X(double, Gain)                                                                                          \
    X(double, Offset)                                                                                        \
    X(std::string, Name)                                                                                     \
    X(std::string, Unit)
#define TAVIK_DOC_CHANNEL_PROPERTIES(X)                                                                      \
    TAVIK_DOC_ANNOUNCED_CHANNEL_PROPERTIES(X)                                                                \
    TAVIK_DOC_QUIET_CHANNEL_PROPERTIES(X)

// The print options besides the legend's channels, as X(type, member of PrintOptions).
#define TAVIK_DOC_PRINT_OPTIONS(X)                                                                           \
    X(int, Caption)                                                                                          \
    X(std::string, CaptionText)                                                                              \
    X(int, Info)                                                                                             \
    X(std::string, InfoText)                                                                                 \
    X(int, Legend)

// The operations a view performs on what is shown, as X(name, parameters, arguments passed on to the
// session operation of the same name). Plot edges and mouse positions are pixels, delta a wheel turn.
#define TAVIK_DOC_VIEW_OPERATIONS(X)                                                                         \
    X(ZoomToPixels, (int left, int right, int x1, int x2), (left, right, x1, x2))                            \
    X(ZoomOut, (), ())                                                                                       \
    X(PanByPixels, (int left, int right, int x1, int x2), (left, right, x1, x2))                             \
    X(DragChannelKSeek, (int channel, int top, int bottom, int y1, int y2), (channel, top, bottom, y1, y2))  \
    X(DragActiveChannelKSeek, (int top, int bottom, int y1, int y2), (top, bottom, y1, y2))                  \
    X(DragAllChannelsKSeek, (int top, int bottom, int y1, int y2), (top, bottom, y1, y2))                    \
    X(ScrollByWheel, (int delta), (delta))                                                                   \
    X(ShiftChannelsByWheel, (int delta), (delta))                                                            \
    X(ZoomByWheel, (int delta), (delta))                                                                     \
    X(ScaleChannelsByWheel, (int delta), (delta))                                                            \
    X(GoHome, (), ())                                                                                        \
    X(PageLeft, (), ())                                                                                      \
    X(PageRight, (), ())                                                                                     \
    X(GoEnd, (), ())                                                                                         \
    X(ScrollBack, (), ())                                                                                    \
    X(ScrollForward, (), ())

// The fields of a label, as X(type, name): SetLabel<name> (index, value) and GetLabel<name> (index); and
// those kept per channel, as X(type, name): SetLabel<name> (index, channel, value), GetLabel<name> (index,
// channel).
#define TAVIK_DOC_LABEL_FIELDS(X)                                                                            \
    X(std::string, Name)                                                                                     \
    X(double, Position)                                                                                      \
    X(COLORREF, Color)                                                                                       \
    X(CRect, FlagRect)
#define TAVIK_DOC_LABEL_CHANNEL_FIELDS(X)                                                                    \
    X(int, Channel)                                                                                          \
    X(double, ValueY)                                                                                        \
    X(CRect, ValueRect)

// What a printed page shows besides the graph.
struct PrintOptions {
    int Caption = 0;
    std::string CaptionText;
    int Info = 0;
    std::string InfoText;
    int Legend = 0;
    std::array<int, kLegendChannels> LegendChannel{};
};

class CTavikDoc : public CDocument {
public:
    CTavikDoc();
    ~CTavikDoc() override;

    // Closes what was open, checks, opens and maps the pair of the .gv at gvPath, and shows it. Failures are
    // shown to the user; the document is then empty.
    void OpenSession(const std::string& gvPath);
    // Back to the empty state: tables and print options cleared, the pair closed, the title without a
    // session.
    void CloseSession();
    // Closes the session as "Закрыть сессию" does when one of paths names a file of its pair, however it is
    // spelt: a writer is about to write over that file with the user's consent. True when it closed.
    bool CloseSessionOver(std::span<const std::string> paths);
    void NotifySessionAttached();
    void NotifyChannelsChanged();

    // The open session, or none.
    CSessionData* GetSession() const { return m_pair.Session(); }
    bool HasSession() const { return m_pair.Session() != nullptr; }
    // The open session when gvPath names its .gv, however it is spelt; else none.
    CSessionData* SessionOpenFrom(const std::string& gvPath) const {
        return m_pair.HoldsGv(gvPath) ? m_pair.Session() : nullptr;
    }

    BOOL GetEmptyCalcChannelRecord(CalcChannelRecord* record) const {
        return ::GetEmptyCalcChannelRecord(record);
    }
    BOOL GetDefaultCalcChannelRecord(CalcChannelRecord* record) const {
        return ::GetDefaultCalcChannelRecord(GetSession(), record);
    }

    // Commands that act on the open session (nothing without one).
    void CenterActiveChannel();
    void CenterAllChannels();
    void Autoscale();
    void EnterAddLabelMode();

    const std::string& GetLastSessionFolder() const { return m_lastSessionFolder; }
    // The folder of a file just opened or saved, so the next file dialog starts there.
    void RememberSessionFolder(const std::string& path);
    const PrintOptions& GetPrintOptions() const { return m_print; }
    int GetCalcChannelCount() const { return m_calcChannelCount; }
    const CCalcChannel& CalcChannel(int index) const {
        return m_calcChannels[static_cast<std::size_t>(index)];
    }
    const CLabel& Label(int index) const { return m_labels[static_cast<std::size_t>(index)]; }

    // Asked as it goes by a worker that reads the open session on its own thread (the text export, the
    // calculated-session writer): whether another program has cut a file of the pair short, so that what the
    // worker reads from now on is zeros. The first time the cut is met the user is told on the GUI thread, as
    // for the windows' reads, and the worker waits until that is done; it then reads no more.
    bool SessionFilesCut() const;
    // The same, looking at the files' sizes too, for a writer about to put in place what it has read from the
    // session: a cut that no read has met (a copy through the descriptor just comes short, and a read inside
    // the last page of a file finds zeros there without a fault) is found, and told, all the same.
    bool CheckSessionFilesCut() const;

    // Held on the GUI thread around the modal run of a dialog that works on the open session (a preview that
    // draws it, a worker that reads it): a report of a cut file is shown at once, but the session stays open
    // under the dialog and is closed when the last such dialog has ended.
    class SessionInUse {
    public:
        explicit SessionInUse(CTavikDoc& document);
        ~SessionInUse();
        SessionInUse(const SessionInUse&) = delete;
        SessionInUse& operator=(const SessionInUse&) = delete;

    private:
        CTavikDoc& m_document;
    };

    // The table of the document's commands.
    static const MessageMap* ThisMessageMap();

    // The mouse mode to go back to after a label is added; read by the main graph.
    int m_savedMouseMode = 1;

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

private:
    void OnUpdateNeedsSession(CCmdUI* cmdUI);
    void OnUpdateNeedsLabels(CCmdUI* cmdUI);
    void OnLabelProperties();
    void OnDeleteLabels();
    void OnGoToLabel();
    void OnSessionInfo();
    void OnFileOpen();
    void OnFileClose();
    void OnFilePrintSetup();
    void OnFileSave();
    void OnFileSaveAs();
    void OnExportPicture();
    void OnExportText();
    bool OpenPair(int version, const std::string& gvPath);
    void ResetSessionTables();
    void ClearPrintOptions();
    // Clears the status text and shows a failure of the open in an error box.
    void ReportOpenFailure(const std::string& text);
    // Another program may cut a session file short while it is open; reads past the cut then answer zeros.
    // The first read that meets the cut posts the document a report, so the user is told once and the
    // session is closed after the paint or command that was reading it has finished. A worker's read sends
    // the report instead, and waits for it.
    void WatchSessionFiles() const;
    bool PairCutUnderneath() const { return m_pair.GvCutUnderneath() || m_pair.ExtCutUnderneath(); }
    template <typename T>
    T Watched(T value) const {
        WatchSessionFiles();
        return value;
    }
    LRESULT OnSessionFileCut(WPARAM, LPARAM);

    SessionPairHold m_pair;
    int m_calcChannelCount = 0;
    std::array<CCalcChannel, kCalcChannelSlots> m_calcChannels;
    int m_labelCount = 0;
    std::array<CLabel, kLabelSlots> m_labels;
    PrintOptions m_print;
    std::string m_lastSessionFolder;
    // Set when the report of a cut session file is posted (or sent by a worker); cleared with the session.
    mutable std::atomic<bool> m_cutReportPosted{false};
    // The dialogs that hold the session now (SessionInUse), and whether it is to be closed once they have
    // ended because a cut file was reported under them.
    int m_sessionUsers = 0;
    bool m_closeWhenUnused = false;

    // ======== Accessor API ========
    // What the views, tool windows, bars and dialogs call instead of reaching into the session. Without a
    // session, and for an index outside its table, a getter answers 0, an empty text or FALSE (a calculated
    // channel's type: kCalcNone) and a setter or operation does nothing. Channels are addressed by number
    // (analog i is i, digital j is 32 + j); a number that names no channel is the session's to ignore.
    // Where a change is both announced and repainted, the tool windows hear of it before the views repaint.
public:
    // --- Session summary and visible range ---
#define TAVIK_DOC_DECLARE_SESSION_GETTER(Type, Name, SessionName) Type Name() const;
    TAVIK_DOC_SESSION_GETTERS(TAVIK_DOC_DECLARE_SESSION_GETTER)
#undef TAVIK_DOC_DECLARE_SESSION_GETTER
    // The record with the sample count and the computed end time; FALSE for a null record.
#define TAVIK_DOC_DECLARE_SESSION_RECORD(Name, Record) BOOL Get##Name(Record* record) const;
    TAVIK_DOC_SESSION_RECORDS(TAVIK_DOC_DECLARE_SESSION_RECORD)
#undef TAVIK_DOC_DECLARE_SESSION_RECORD
    // Repaints the views; not announced.
    void SetViewRange(double first, double last);

    // --- Channel tables: TRUE when done, FALSE for a null image. The caller announces and repaints. ---
#define TAVIK_DOC_DECLARE_CHANNEL_TABLE(Name, Image)                                                         \
    BOOL Set##Name(const Image* image);                                                                      \
    BOOL Get##Name(Image* image) const;
    TAVIK_DOC_CHANNEL_TABLES(TAVIK_DOC_DECLARE_CHANNEL_TABLE)
#undef TAVIK_DOC_DECLARE_CHANNEL_TABLE

    // --- Channel properties ---
    // By number: a setter repaints only when repaint is nonzero, so a caller changing several channels
    // repaints once, and is never announced. Nominal, Offset and Unit exist for analog channels only.
#define TAVIK_DOC_DECLARE_CHANNEL_PROPERTY(Type, Name)                                                       \
    void SetChannel##Name(int channel, CalcFieldParam<Type> value, BOOL repaint);                            \
    Type GetChannel##Name(int channel) const;                                                                \
    Type GetActiveChannel##Name() const;
    TAVIK_DOC_CHANNEL_PROPERTIES(TAVIK_DOC_DECLARE_CHANNEL_PROPERTY)
#undef TAVIK_DOC_DECLARE_CHANNEL_PROPERTY
#define TAVIK_DOC_DECLARE_ACTIVE_SETTER(Type, Name) void SetActiveChannel##Name(CalcFieldParam<Type> value);
    // The active channel's properties that only the views show: repainted, not announced.
    TAVIK_DOC_QUIET_CHANNEL_PROPERTIES(TAVIK_DOC_DECLARE_ACTIVE_SETTER)
    // Announced and repainted, even when nothing changed, so every tool window shows the session as it is.
    TAVIK_DOC_ANNOUNCED_CHANNEL_PROPERTIES(TAVIK_DOC_DECLARE_ACTIVE_SETTER)
#undef TAVIK_DOC_DECLARE_ACTIVE_SETTER
    // Only a channel of the session becomes active; by name, the first analog, then digital, channel
    // called exactly that. Announced and repainted whatever became active.
    void SetActiveChannel(int channel);
    void SetActiveChannelByName(std::string_view name);

    // --- Values at sample x (truncated), and the active channel's extremes over the visible range ---
    int GetChannelCode(int channel, double x) const;
    double GetChannelValue(int channel, double x) const;
    double GetChannelPercent(int channel, double x) const;
    // FALSE for a null pointer.
    BOOL GetActiveChannelMinMax(double* min, double* max) const;

    // --- Drawing and hit test, as the session draws and tests ---
    void DrawChannel(CDC* dc, int left, int top, int right, int bottom, int channel, double first,
                     double last, BOOL drawInvisible, BOOL ownPenStyle, CurveInk ink, BOOL physicalUnits,
                     BOOL centred) const;
    void DrawActiveChannel(CDC* dc, int left, int top, int right, int bottom, double first, double last,
                           BOOL drawInvisible, BOOL ownPenStyle, CurveInk ink, BOOL physicalUnits,
                           BOOL centred) const;
    void DrawWholeSession(CDC* dc, int left, int top, int right, int bottom, BOOL drawInvisible,
                          BOOL ownPenStyle, CurveInk ink, BOOL physicalUnits, BOOL centred) const;
    void DrawAllChannels(CDC* dc, int left, int top, int right, int bottom, BOOL drawInvisible,
                         BOOL ownPenStyle, CurveInk ink, BOOL physicalUnits, BOOL centred) const;
    BOOL HitTestChannel(int x, int y, int left, int top, int right, int bottom, int channel, double first,
                        double last, BOOL testInvisible, BOOL physicalUnits, BOOL centred) const;

    // --- View operations: each announced, then repainted ---
#define TAVIK_DOC_DECLARE_VIEW_OPERATION(Name, Params, Args) void Name Params;
    TAVIK_DOC_VIEW_OPERATIONS(TAVIK_DOC_DECLARE_VIEW_OPERATION)
#undef TAVIK_DOC_DECLARE_VIEW_OPERATION

    // --- Calculated channels: the table (indexes 0 .. 99) and the fields of each ---
    // The number of channels in use, 0 .. kMaxCalcChannels; FALSE and unchanged for any other.
    BOOL SetCalcChannelCount(int count);
    BOOL SetCalcChannelSession(int index, const CSessionData* session);
    // Every field at once; FALSE for a null record.
    BOOL SetCalcChannelRecord(int index, const CalcChannelRecord* record);
    BOOL GetCalcChannelRecord(int index, CalcChannelRecord* record) const;
    // Stored unchecked and with no side effect: the dialogs that change a field rebuild and repaint.
#define TAVIK_DOC_DECLARE_CALC_FIELD(ChannelType, RecordType, Name)                                          \
    void SetCalcChannel##Name(int index, CalcFieldParam<ChannelType> value);                                 \
    ChannelType GetCalcChannel##Name(int index) const;
    TAVIK_CALC_CHANNEL_FIELDS(TAVIK_DOC_DECLARE_CALC_FIELD)
#undef TAVIK_DOC_DECLARE_CALC_FIELD
    // The values of a channel, forwarded to it: its cache over the visible range, its result at x by the
    // direct (random access) or the sequential form, the cached result and its value and percent, and its
    // curve from the cache. FALSE, 0 or nothing without a session or outside 0 .. 99.
    BOOL BuildCalcChannelCache(int index);
    // A cache the preview built on a copy of the slot's definition away from the GUI thread.
    void SetCalcChannelCache(int index, CalcChannelCache cache);
    void FreeCalcChannelCache(int index);
    double GetCalcChannelValue(int index, double x, double previous);
    double GetCalcChannelNextValue(int index, double x, double previous);
    // Its results over a block of a run from the operands read for it (CCalcChannel::ComputeRun); zeros
    // outside 0 .. 99.
    void ComputeCalcChannelRun(int index, CalcOperandRuns& operands, double first, std::int64_t begin,
                               std::int64_t count, double previous, double* out);
    double GetCalcChannelCachedCode(int index, double x) const;
    double GetCalcChannelCachedValue(int index, double x) const;
    double GetCalcChannelCachedPercent(int index, double x) const;
    bool IsCalcChannelCacheClipped(int index) const;
    void DrawCalcChannel(int index, CDC* dc, int left, int top, int right, int bottom, double first,
                         double last, BOOL drawInvisible, BOOL ownPenStyle, CurveInk ink, BOOL physicalUnits,
                         BOOL centred) const;

    // --- Print options; the legend's channels are 0 .. kLegendChannels - 1 ---
#define TAVIK_DOC_DECLARE_PRINT_OPTION(Type, Name)                                                           \
    Type GetPrint##Name() const;                                                                             \
    void SetPrint##Name(CalcFieldParam<Type> value);
    TAVIK_DOC_PRINT_OPTIONS(TAVIK_DOC_DECLARE_PRINT_OPTION)
#undef TAVIK_DOC_DECLARE_PRINT_OPTION
    int GetPrintLegendChannel(int channel) const;
    void SetPrintLegendChannel(int channel, int value);

    // --- Labels: the table (indexes 0 .. 99; labels 0 .. count - 1 exist, in the order they were added) ---
    int GetLabelCount() const {
        return m_labelCount;
    }
    // 0 .. kLabelSlots; unchanged for any other count.
    void SetLabelCount(int count);
    void SetLabelSession(int index, const CSessionData* session);
    // Every editable field at once; FALSE for a null record.
    BOOL SetLabel(int index, const LabelRecord* record);
    BOOL GetLabel(int index, LabelRecord* record) const;
    // Fills the record with the empty label; FALSE for a null record.
    BOOL GetEmptyLabel(LabelRecord* record) const;
#define TAVIK_DOC_DECLARE_LABEL_FIELD(Type, Name)                                                            \
    void SetLabel##Name(int index, CalcFieldParam<Type> value);                                              \
    Type GetLabel##Name(int index) const;
    TAVIK_DOC_LABEL_FIELDS(TAVIK_DOC_DECLARE_LABEL_FIELD)
#undef TAVIK_DOC_DECLARE_LABEL_FIELD
#define TAVIK_DOC_DECLARE_LABEL_CHANNEL_FIELD(Type, Name)                                                    \
    void SetLabel##Name(int index, int channel, Type value);                                                 \
    Type GetLabel##Name(int index, int channel) const;
    TAVIK_DOC_LABEL_CHANNEL_FIELDS(TAVIK_DOC_DECLARE_LABEL_CHANNEL_FIELD)
#undef TAVIK_DOC_DECLARE_LABEL_CHANNEL_FIELD
    // Whether the point lies on the label's flag, or on its value box of the channel, as last drawn.
    BOOL HitTestLabelFlag(int index, CPoint point) const;
    BOOL HitTestLabelValue(int index, int channel, CPoint point) const;

    // Drawing in the plot (left, top, right, bottom) showing samples first .. last; not repainted. A label
    // far outside the range is left out unless drawAnyway is set; ink colours it as it colours the curves.
    // The flags and value boxes remember where they were drawn, for the hit tests.
    void DrawLabelLine(CDC* dc, int left, int top, int right, int bottom, int index, double first,
                       double last, BOOL drawAnyway, CurveInk ink);
    void DrawLabelFlag(CDC* dc, int left, int top, int right, int bottom, int index, double first,
                       double last, BOOL drawAnyway, CurveInk ink);
    void DrawLabelValues(CDC* dc, int left, int top, int right, int bottom, int index, double first,
                         double last, BOOL drawAnyway, CurveInk ink);
    void DrawLabelValueFrame(CDC* dc, int left, int top, int right, int bottom, int index, int channel,
                             double first, double last, BOOL drawAnyway, CurveInk ink);
    void DrawLabelLines(CDC* dc, int left, int top, int right, int bottom, double first, double last,
                        BOOL drawAnyway, CurveInk ink);
    void DrawLabelFlags(CDC* dc, int left, int top, int right, int bottom, double first, double last,
                        BOOL drawAnyway, CurveInk ink);
    void DrawLabelValueBoxes(CDC* dc, int left, int top, int right, int bottom, double first, double last,
                             BOOL drawAnyway, CurveInk ink);

    // --- Label operations: each announced, then repainted, when it acts ---
    // A new label at x, y of the plot (left, top, right, bottom), named after its index; the first is white
    // with a value box for every channel of the session, a later one copies its predecessor's colour and
    // boxes. Nothing once the table is full.
    void AddLabel(int left, int top, int right, int bottom, int x, int y);
    // Moves the label, or its value box of the channel, by the mouse's travel from press to current.
    void DragLabel(int index, int left, int top, int right, int bottom, CPoint press, CPoint current);
    void DragLabelValue(int index, int channel, CPoint press, CPoint current);
    // The later labels move down one place, keeping their names.
    void DeleteLabel(int index);
    void DeleteAllLabels();
    // "Свойства меток" on every label, with the label at index selected first.
    void EditLabels(int index);
    // Centres the view on the label, the range cut at the ends of the recording.
    void GoToLabel(int index);
    // The label before (after), in the order they were added, the first one in view; without one in view,
    // the nearest before the view's start (after its end).
    void GoToPrevLabel();
    void GoToNextLabel();

private:
    // The calculated channel at index while a session is open; otherwise none, or for reading a channel
    // holding the empty definition.
    CCalcChannel* EditableCalcChannel(int index);
    const CCalcChannel& ReadableCalcChannel(int index) const;
    // The label at index while a session is open; otherwise none, or for reading the empty label.
    CLabel* EditableLabel(int index);
    const CLabel& ReadableLabel(int index) const;
    // Labels 0 .. count - 1 that the guards of the label commands allow.
    bool HasLabels() const;
    // ======== End of the accessor API ========
};

// The single document, or none before it exists and after it is gone.
CTavikDoc* GetCurrentDoc();
