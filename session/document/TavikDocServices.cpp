// The document's accessor API: every accessor checks for an open session (and an index inside its table),
// forwards to the session, its calculated channels or the print options, and adds the announcement and
// repaint its family calls for.

#include "session/document/TavikDoc.h"

#include "platform/core/ShellServices.h"

namespace {

// Redraws the views without telling the tool windows anything; used where only the picture
// changes, such as the visible range, a channel property set with repaint, or a quiet
// active-channel setter.
void Repaint() {
    platform::Shell().RedrawViews();
}

// The tool windows first, so the views repaint a session the rest of the program already agrees on.
void AnnounceAndRepaint(CTavikDoc& doc) {
    // The tool windows hear of the change before any view repaints, so a view that asks them
    // during its paint sees the new state.
    doc.NotifyChannelsChanged();
    Repaint();
}

// Bounds the index by the slots of m_calcChannels, not by the count SetCalcChannelCount stores: an
// index past the count but below kCalcChannelSlots still reaches a real slot.
bool IsCalcChannelIndex(int index) {
    return 0 <= index && index < kCalcChannelSlots;
}

// Keeps indexes into m_print.LegendChannel inside [0, kLegendChannels); the legend getter and
// setter both rely on it before indexing the array.
bool IsLegendChannel(int channel) {
    return 0 <= channel && channel < kLegendChannels;
}

// A single channel built from the empty record on first use. Function-local static initialisation
// runs once even with several threads. Every calc-channel getter falls back to it, so a read
// without a session or with a bad index returns the empty record's values rather than touching
// m_calcChannels.
const CCalcChannel& EmptyCalcChannel() {
    static const CCalcChannel empty = [] {
        CalcChannelRecord record;
        ::GetEmptyCalcChannelRecord(&record);
        CCalcChannel channel;
        channel.SetRecord(&record);
        return channel;
    }();
    return empty;
}

} // namespace

// --- Session summary and visible range ---

#define TAVIK_DOC_DEFINE_SESSION_GETTER(Type, Name, SessionName)                                             \
    Type CTavikDoc::Name() const {                                                                           \
        return HasSession() ? GetSession()->SessionName() : Type{};                                          \
    }
// Each getter in the list gives the session's value, or a value-initialised Type (0, false, empty)
// when no session is open; none of them watches the session files.
TAVIK_DOC_SESSION_GETTERS(TAVIK_DOC_DEFINE_SESSION_GETTER)
#undef TAVIK_DOC_DEFINE_SESSION_GETTER

#define TAVIK_DOC_DEFINE_SESSION_RECORD(Name, Record)                                                        \
    BOOL CTavikDoc::Get##Name(Record* record) const {                                                        \
        return HasSession() ? GetSession()->Get##Name(record) : FALSE;                                       \
    }
TAVIK_DOC_SESSION_RECORDS(TAVIK_DOC_DEFINE_SESSION_RECORD)
#undef TAVIK_DOC_DEFINE_SESSION_RECORD

void CTavikDoc::SetViewRange(double first, double last) {
    // With no session the range is dropped, not stored for a later session.
    if (!HasSession())
        return;
    GetSession()->SetViewRange(first, last);
    // Only a repaint follows: moving the visible range announces nothing to the tool windows.
    Repaint();
}

// --- Channel tables ---

#define TAVIK_DOC_DEFINE_CHANNEL_TABLE(Name, Image)                                                          \
    BOOL CTavikDoc::Set##Name(const Image* image) {                                                          \
        return HasSession() ? GetSession()->Set##Name(image) : FALSE;                                        \
    }                                                                                                        \
    BOOL CTavikDoc::Get##Name(Image* image) const {                                                          \
        return HasSession() ? GetSession()->Get##Name(image) : FALSE;                                        \
    }
// Both directions return FALSE without a session. A successful Set is neither announced nor
// repainted here, so the caller redraws if it needs to.
TAVIK_DOC_CHANNEL_TABLES(TAVIK_DOC_DEFINE_CHANNEL_TABLE)
#undef TAVIK_DOC_DEFINE_CHANNEL_TABLE

// --- Channel properties ---

#define TAVIK_DOC_DEFINE_CHANNEL_PROPERTY(Type, Name)                                                        \
    void CTavikDoc::SetChannel##Name(int channel, CalcFieldParam<Type> value, BOOL repaint) {                \
        if (!HasSession())                                                                                   \
            return;                                                                                          \
        GetSession()->SetChannel##Name(channel, value);                                                      \
        if (repaint)                                                                                         \
            Repaint();                                                                                       \
    }                                                                                                        \
    Type CTavikDoc::GetChannel##Name(int channel) const {                                                    \
        return HasSession() ? GetSession()->GetChannel##Name(channel) : Type{};                              \
    }                                                                                                        \
    Type CTavikDoc::GetActiveChannel##Name() const {                                                         \
        return HasSession() ? GetSession()->GetActiveChannel##Name() : Type{};                               \
    }
TAVIK_DOC_CHANNEL_PROPERTIES(TAVIK_DOC_DEFINE_CHANNEL_PROPERTY)
#undef TAVIK_DOC_DEFINE_CHANNEL_PROPERTY

#define TAVIK_DOC_DEFINE_QUIET_ACTIVE_SETTER(Type, Name)                                                     \
    void CTavikDoc::SetActiveChannel##Name(CalcFieldParam<Type> value) {                                     \
        if (!HasSession())                                                                                   \
            return;                                                                                          \
        GetSession()->SetActiveChannel##Name(value);                                                         \
        Repaint();                                                                                           \
    }
TAVIK_DOC_QUIET_CHANNEL_PROPERTIES(TAVIK_DOC_DEFINE_QUIET_ACTIVE_SETTER)
#undef TAVIK_DOC_DEFINE_QUIET_ACTIVE_SETTER

#define TAVIK_DOC_DEFINE_ANNOUNCED_ACTIVE_SETTER(Type, Name)                                                 \
    void CTavikDoc::SetActiveChannel##Name(CalcFieldParam<Type> value) {                                     \
        if (!HasSession())                                                                                   \
            return;                                                                                          \
        GetSession()->SetActiveChannel##Name(value);                                                         \
        AnnounceAndRepaint(*this);                                                                           \
    }
TAVIK_DOC_ANNOUNCED_CHANNEL_PROPERTIES(TAVIK_DOC_DEFINE_ANNOUNCED_ACTIVE_SETTER)
#undef TAVIK_DOC_DEFINE_ANNOUNCED_ACTIVE_SETTER

void CTavikDoc::SetActiveChannel(int channel) {
    // Unlike SetViewRange, changing the active channel announces before the repaint, because the
    // tool windows' channel state changes with it.
    if (!HasSession())
        return;
    GetSession()->SetActiveChannel(channel);
    AnnounceAndRepaint(*this);
}

// Announces and repaints after forwarding, whatever the session made of the name.
void CTavikDoc::SetActiveChannelByName(std::string_view name) {
    if (!HasSession())
        return;
    GetSession()->SetActiveChannelByName(name);
    AnnounceAndRepaint(*this);
}

// --- Values ---

// Every read of the session's samples or summary ends by watching for a session file cut underneath.

int CTavikDoc::GetChannelCode(int channel, double x) const {
    // The session call is evaluated first, as Watched's argument, so the check for a cut file
    // follows the read it guards. Without a session the result is 0.
    return HasSession() ? Watched(GetSession()->GetChannelCode(channel, x)) : 0;
}

double CTavikDoc::GetChannelValue(int channel, double x) const {
    // Same order as GetChannelCode: read first, then watch; 0 without a session.
    return HasSession() ? Watched(GetSession()->GetChannelValue(channel, x)) : 0;
}

double CTavikDoc::GetChannelPercent(int channel, double x) const {
    return HasSession() ? Watched(GetSession()->GetChannelPercent(channel, x)) : 0;
}

BOOL CTavikDoc::GetActiveChannelMinMax(double* min, double* max) const {
    // A null min or max makes the && chain stop before the session is called, so nothing is
    // written and FALSE is returned.
    return HasSession() && min && max ? Watched(GetSession()->GetActiveChannelMinMax(min, max)) : FALSE;
}

// --- Drawing and hit test ---

void CTavikDoc::DrawChannel(CDC* dc, int left, int top, int right, int bottom, int channel, double first,
                            double last, BOOL drawInvisible, BOOL ownPenStyle, CurveInk ink,
                            BOOL physicalUnits, BOOL centred) const {
    // Without a session nothing is drawn and the files are not watched.
    if (!HasSession())
        return;
    GetSession()->DrawChannel(dc, left, top, right, bottom, channel, first, last, drawInvisible, ownPenStyle,
                              ink, physicalUnits, centred);
    // Drawing reads samples but returns nothing for Watched to wrap, so the files are checked
    // after the session has drawn.
    WatchSessionFiles();
}

void CTavikDoc::DrawActiveChannel(CDC* dc, int left, int top, int right, int bottom, double first,
                                  double last, BOOL drawInvisible, BOOL ownPenStyle, CurveInk ink,
                                  BOOL physicalUnits, BOOL centred) const {
    if (!HasSession())
        return;
    GetSession()->DrawActiveChannel(dc, left, top, right, bottom, first, last, drawInvisible, ownPenStyle,
                                    ink, physicalUnits, centred);
    WatchSessionFiles();
}

void CTavikDoc::DrawWholeSession(CDC* dc, int left, int top, int right, int bottom, BOOL drawInvisible,
                                 BOOL ownPenStyle, CurveInk ink, BOOL physicalUnits, BOOL centred) const {
    if (!HasSession())
        return;
    GetSession()->DrawWholeSession(dc, left, top, right, bottom, drawInvisible, ownPenStyle, ink,
                                   physicalUnits, centred);
    WatchSessionFiles();
}

void CTavikDoc::DrawAllChannels(CDC* dc, int left, int top, int right, int bottom, BOOL drawInvisible,
                                BOOL ownPenStyle, CurveInk ink, BOOL physicalUnits, BOOL centred) const {
    if (!HasSession())
        return;
    GetSession()->DrawAllChannels(dc, left, top, right, bottom, drawInvisible, ownPenStyle, ink,
                                  physicalUnits, centred);
    WatchSessionFiles();
}

BOOL CTavikDoc::HitTestChannel(int x, int y, int left, int top, int right, int bottom, int channel,
                               double first, double last, BOOL testInvisible, BOOL physicalUnits,
                               BOOL centred) const {
    // The hit test reads samples as drawing does, so its answer passes through Watched; FALSE
    // without a session.
    return HasSession() ? Watched(GetSession()->HitTestChannel(x, y, left, top, right, bottom, channel, first,
                                                               last, testInvisible, physicalUnits, centred))
                        : FALSE;
}

// --- View operations ---

#define TAVIK_DOC_DEFINE_VIEW_OPERATION(Name, Params, Args)                                                  \
    void CTavikDoc::Name Params {                                                                            \
        if (!HasSession())                                                                                   \
            return;                                                                                          \
        GetSession()->Name Args;                                                                             \
        AnnounceAndRepaint(*this);                                                                           \
    }
// Every view operation announces and repaints after the session has acted, even when the session
// left the view as it was.
TAVIK_DOC_VIEW_OPERATIONS(TAVIK_DOC_DEFINE_VIEW_OPERATION)
#undef TAVIK_DOC_DEFINE_VIEW_OPERATION

// --- Calculated channels ---

CCalcChannel* CTavikDoc::EditableCalcChannel(int index) {
    // nullptr when there is no session or the index is outside the slots; every calc-channel
    // setter then does nothing and reports FALSE where it returns a value.
    return HasSession() && IsCalcChannelIndex(index) ? &m_calcChannels[static_cast<std::size_t>(index)]
                                                     : nullptr;
}

const CCalcChannel& CTavikDoc::ReadableCalcChannel(int index) const {
    // Never fails: a missing session or bad index yields the shared empty channel, so callers can
    // read fields without checking.
    return HasSession() && IsCalcChannelIndex(index) ? m_calcChannels[static_cast<std::size_t>(index)]
                                                     : EmptyCalcChannel();
}

BOOL CTavikDoc::SetCalcChannelCount(int count) {
    // The bounds are inclusive: for example, if kMaxCalcChannels is 8, then 0 and 8 are accepted
    // and 9 is refused. Only the count is stored; the channels in the slots stay as they were.
    if (!HasSession() || count < 0 || count > kMaxCalcChannels)
        return FALSE;
    m_calcChannelCount = count;
    return TRUE;
}

BOOL CTavikDoc::SetCalcChannelSession(int index, const CSessionData* session) {
    CCalcChannel* channel = EditableCalcChannel(index);
    if (!channel)
        return FALSE;
    // The channel keeps the pointer it is given; the document does not check it against its own
    // session.
    channel->SetSession(session);
    return TRUE;
}

BOOL CTavikDoc::SetCalcChannelRecord(int index, const CalcChannelRecord* record) {
    CCalcChannel* channel = EditableCalcChannel(index);
    // FALSE from EditableCalcChannel's refusal and FALSE from the channel's own SetRecord look the
    // same to the caller.
    return channel ? channel->SetRecord(record) : FALSE;
}

BOOL CTavikDoc::GetCalcChannelRecord(int index, CalcChannelRecord* record) const {
    // The checks are repeated here so that a missing session or bad index gives FALSE, instead of
    // the empty channel's record reported as a success.
    return HasSession() && IsCalcChannelIndex(index) ? ReadableCalcChannel(index).GetRecord(record) : FALSE;
}

// A setter on a bad index does nothing. A getter on a bad index reads the empty channel, so it
// returns the empty record's field, which need not be Type{}.
#define TAVIK_DOC_DEFINE_CALC_FIELD(ChannelType, RecordType, Name)                                           \
    void CTavikDoc::SetCalcChannel##Name(int index, CalcFieldParam<ChannelType> value) {                     \
        if (CCalcChannel* channel = EditableCalcChannel(index))                                              \
            channel->Set##Name(value);                                                                       \
    }                                                                                                        \
    ChannelType CTavikDoc::GetCalcChannel##Name(int index) const {                                           \
        return ReadableCalcChannel(index).Get##Name();                                                       \
    }
// Expands one setter and one getter per calc-channel field, each going through EditableCalcChannel
// or ReadableCalcChannel.
TAVIK_CALC_CHANNEL_FIELDS(TAVIK_DOC_DEFINE_CALC_FIELD)
#undef TAVIK_DOC_DEFINE_CALC_FIELD

// --- Print options ---

#define TAVIK_DOC_DEFINE_PRINT_OPTION(Type, Name)                                                            \
    Type CTavikDoc::GetPrint##Name() const {                                                                 \
        return HasSession() ? m_print.Name : Type{};                                                         \
    }                                                                                                        \
    void CTavikDoc::SetPrint##Name(CalcFieldParam<Type> value) {                                             \
        if (HasSession())                                                                                    \
            m_print.Name = value;                                                                            \
    }
TAVIK_DOC_PRINT_OPTIONS(TAVIK_DOC_DEFINE_PRINT_OPTION)
#undef TAVIK_DOC_DEFINE_PRINT_OPTION

int CTavikDoc::GetPrintLegendChannel(int channel) const {
    // 0 without a session or for a channel outside [0, kLegendChannels).
    return HasSession() && IsLegendChannel(channel) ? m_print.LegendChannel[static_cast<std::size_t>(channel)]
                                                    : 0;
}

void CTavikDoc::SetPrintLegendChannel(int channel, int value) {
    // An out-of-range channel or a missing session drops the value without any report.
    if (HasSession() && IsLegendChannel(channel))
        m_print.LegendChannel[static_cast<std::size_t>(channel)] = value;
}
