// The document's labels: the table, the drawing and hit tests of every label, and the operations the main
// graph and the label dialogs perform on them. An operation that changes labels is announced to the tool
// windows, then repainted.

#include "session/document/TavikDoc.h"

#include "platform/core/ShellServices.h"
#include "platform/core/TextFormat.h"
#include "session/document/DocumentDialogs.h"

#include <algorithm>
#include <vector>

namespace {

// Colour of the first label added; each later label copies the colour of the label before it.
constexpr COLORREF kFirstLabelColor = 0xFFFFFF;

// Checks slot capacity, not m_labelCount, so a slot beyond the current count still passes.
bool IsLabelIndex(int index) {
    return 0 <= index && index < kLabelSlots;
}

// One shared default label returned for any read of an out-of-range slot or while no session is
// open, so getters always have something to read.
const CLabel& EmptyLabel() {
    static const CLabel empty;
    return empty;
}

// The tool windows are told of the change before the views repaint.
void AnnounceAndRepaint(CTavikDoc& doc) {
    doc.NotifyChannelsChanged();
    platform::Shell().RedrawViews();
}

} // namespace

// Null without a session or for an index outside the slots; callers then skip the change. Slots
// past m_labelCount are still editable.
CLabel* CTavikDoc::EditableLabel(int index) {
    return HasSession() && IsLabelIndex(index) ? &m_labels[static_cast<std::size_t>(index)] : nullptr;
}

// Same test as EditableLabel, but it falls back to the shared empty label, so getters return that
// label's defaults instead of failing.
const CLabel& CTavikDoc::ReadableLabel(int index) const {
    return HasSession() && IsLabelIndex(index) ? m_labels[static_cast<std::size_t>(index)] : EmptyLabel();
}

bool CTavikDoc::HasLabels() const {
    return HasSession() && m_labelCount > 0;
}

// --- The table ---

void CTavikDoc::SetLabelCount(int count) {
    // A count outside 0..kLabelSlots is ignored and the old count kept.
    if (HasSession() && 0 <= count && count <= kLabelSlots)
        m_labelCount = count;
}

void CTavikDoc::SetLabelSession(int index, const CSessionData* session) {
    if (CLabel* label = EditableLabel(index))
        label->SetSession(session);
}

BOOL CTavikDoc::SetLabel(int index, const LabelRecord* record) {
    CLabel* label = EditableLabel(index);
    return label ? label->Assign(record) : FALSE;
}

BOOL CTavikDoc::GetLabel(int index, LabelRecord* record) const {
    // The test is repeated before ReadableLabel so that a bad index returns FALSE instead of
    // copying the empty label.
    return HasSession() && IsLabelIndex(index) ? ReadableLabel(index).CopyTo(record) : FALSE;
}

BOOL CTavikDoc::GetEmptyLabel(LabelRecord* record) const {
    // Only a null pointer fails; otherwise the record is reset to a value-initialised LabelRecord.
    if (!record)
        return FALSE;
    *record = LabelRecord{};
    return TRUE;
}

// For each (Type, Name) pair in TAVIK_DOC_LABEL_FIELDS this defines a setter that writes only to
// an editable slot and a getter that reads through ReadableLabel, so a bad index yields the empty
// label's value.
#define TAVIK_DOC_DEFINE_LABEL_FIELD(Type, Name)                                                             \
    void CTavikDoc::SetLabel##Name(int index, CalcFieldParam<Type> value) {                                  \
        if (CLabel* label = EditableLabel(index))                                                            \
            label->Set##Name(value);                                                                         \
    }                                                                                                        \
    Type CTavikDoc::GetLabel##Name(int index) const {                                                        \
        return ReadableLabel(index).Get##Name();                                                             \
    }
TAVIK_DOC_LABEL_FIELDS(TAVIK_DOC_DEFINE_LABEL_FIELD)
#undef TAVIK_DOC_DEFINE_LABEL_FIELD

#define TAVIK_DOC_DEFINE_LABEL_CHANNEL_FIELD(Type, Name)                                                     \
    void CTavikDoc::SetLabel##Name(int index, int channel, Type value) {                                     \
        if (CLabel* label = EditableLabel(index))                                                            \
            label->Set##Name(channel, value);                                                                \
    }                                                                                                        \
    Type CTavikDoc::GetLabel##Name(int index, int channel) const {                                           \
        return ReadableLabel(index).Get##Name(channel);                                                      \
    }
TAVIK_DOC_LABEL_CHANNEL_FIELDS(TAVIK_DOC_DEFINE_LABEL_CHANNEL_FIELD)
#undef TAVIK_DOC_DEFINE_LABEL_CHANNEL_FIELD

BOOL CTavikDoc::HitTestLabelFlag(int index, CPoint point) const {
    // Hit tests read through ReadableLabel, so a bad index or a closed session tests the empty
    // label.
    return ReadableLabel(index).HitTestFlag(point);
}

BOOL CTavikDoc::HitTestLabelValue(int index, int channel, CPoint point) const {
    return ReadableLabel(index).HitTestValue(channel, point);
}

// --- Drawing: only the labels that exist, and only while a session is open ---

void CTavikDoc::DrawLabelLine(CDC* dc, int left, int top, int right, int bottom, int index, double first,
                              double last, BOOL drawAnyway, CurveInk ink) {
    // Drawing limits the index to m_labelCount, not the slot capacity, so slots past the count are
    // never drawn even when they still hold old data.
    if (HasSession() && 0 <= index && index < m_labelCount)
        m_labels[static_cast<std::size_t>(index)].DrawLine(dc, left, top, right, bottom, first, last,
                                                           drawAnyway, ink);
}

void CTavikDoc::DrawLabelFlag(CDC* dc, int left, int top, int right, int bottom, int index, double first,
                              double last, BOOL drawAnyway, CurveInk ink) {
    if (HasSession() && 0 <= index && index < m_labelCount)
        m_labels[static_cast<std::size_t>(index)].DrawFlag(dc, left, top, right, bottom, first, last,
                                                           drawAnyway, ink);
}

void CTavikDoc::DrawLabelValues(CDC* dc, int left, int top, int right, int bottom, int index, double first,
                                double last, BOOL drawAnyway, CurveInk ink) {
    if (HasSession() && 0 <= index && index < m_labelCount)
        m_labels[static_cast<std::size_t>(index)].DrawValueBoxes(dc, left, top, right, bottom, first, last,
                                                                 drawAnyway, ink);
}

void CTavikDoc::DrawLabelValueFrame(CDC* dc, int left, int top, int right, int bottom, int index, int channel,
                                    double first, double last, BOOL drawAnyway, CurveInk ink) {
    if (HasSession() && 0 <= index && index < m_labelCount)
        m_labels[static_cast<std::size_t>(index)].DrawValueFrame(dc, left, top, right, bottom, channel, first,
                                                                 last, drawAnyway, ink);
}

void CTavikDoc::DrawLabelLines(CDC* dc, int left, int top, int right, int bottom, double first, double last,
                               BOOL drawAnyway, CurveInk ink) {
    // Each per-label call rechecks the session, so these loops draw nothing without one.
    for (int index = 0; index < m_labelCount; ++index)
        DrawLabelLine(dc, left, top, right, bottom, index, first, last, drawAnyway, ink);
}

void CTavikDoc::DrawLabelFlags(CDC* dc, int left, int top, int right, int bottom, double first, double last,
                               BOOL drawAnyway, CurveInk ink) {
    for (int index = 0; index < m_labelCount; ++index)
        DrawLabelFlag(dc, left, top, right, bottom, index, first, last, drawAnyway, ink);
}

void CTavikDoc::DrawLabelValueBoxes(CDC* dc, int left, int top, int right, int bottom, double first,
                                    double last, BOOL drawAnyway, CurveInk ink) {
    for (int index = 0; index < m_labelCount; ++index)
        DrawLabelValues(dc, left, top, right, bottom, index, first, last, drawAnyway, ink);
}

// --- Operations ---

void CTavikDoc::AddLabel(int left, int /*top*/, int right, int /*bottom*/, int x, int y) {
    // No session, a zero-width or inverted area, or a full table adds nothing.
    if (!HasSession() || right - left <= 0 || m_labelCount >= kLabelSlots)
        return;
    const CSessionData& session = *GetSession();
    const double first = session.GetViewStart();
    const double span = session.GetViewEnd() - first;
    // Index of the last sample, held at 0 for an empty session so the clamp below has a valid
    // upper bound.
    const double lastSample = static_cast<double>(std::max<std::int64_t>(session.GetSampleCount() - 1, 0));
    CLabel& label = m_labels[static_cast<std::size_t>(m_labelCount)];
    // The name comes from the slot number, so after a deletion a new label can share a name with a
    // shifted one: deleting L0 of L0..L2 and adding again gives two labels named L2.
    label.SetName(FormatText("L%d", m_labelCount));
    // Maps x linearly from the area onto the view, then clamps: with the view at 100..300 and the
    // area from 0 to 400, x 100 gives 100 + 200*100/400 = 150.
    label.SetPosition(std::clamp(first + span * (x - left) / (right - left), 0.0, lastSample));
    if (m_labelCount == 0) {
        label.SetColor(kFirstLabelColor);
        for (int channel = 0; channel < kLabelChannels; ++channel) {
            // Channels below kFirstDigitalChannel are analog and count from 0, and the rest are
            // digital and count from kFirstDigitalChannel. A channel is turned on, with its value
            // box at the click's y, only if the session has it.
            const bool inSession = channel < kFirstDigitalChannel
                                       ? channel < session.GetAnalogChannelCount()
                                       : channel - kFirstDigitalChannel < session.GetDigitalChannelCount();
            label.SetChannel(channel, inSession ? 1 : 0);
            label.SetValueY(channel, inSession ? y : 0);
        }
    } else {
        // Later labels inherit the previous label's colour, channel selection and value box
        // heights; the click's y is not used.
        const CLabel& previous = m_labels[static_cast<std::size_t>(m_labelCount - 1)];
        label.SetColor(previous.GetColor());
        for (int channel = 0; channel < kLabelChannels; ++channel) {
            label.SetChannel(channel, previous.GetChannel(channel));
            label.SetValueY(channel, previous.GetValueY(channel));
        }
    }
    // The count rises only after the slot is filled, so the new label becomes the last one.
    ++m_labelCount;
    AnnounceAndRepaint(*this);
}

void CTavikDoc::DragLabel(int index, int left, int top, int right, int bottom, CPoint press, CPoint current) {
    // Only the slot range is checked here, not the session or m_labelCount.
    if (!IsLabelIndex(index))
        return;
    m_labels[static_cast<std::size_t>(index)].Drag(left, top, right, bottom, press, current);
    AnnounceAndRepaint(*this);
}

void CTavikDoc::DragLabelValue(int index, int channel, CPoint press, CPoint current) {
    if (!IsLabelIndex(index))
        return;
    m_labels[static_cast<std::size_t>(index)].DragValue(channel, press, current);
    AnnounceAndRepaint(*this);
}

// The former last slot keeps what it held: beyond the count it is never shown, and the next label added
// there is written whole.
void CTavikDoc::DeleteLabel(int index) {
    // Indices outside the current count are ignored.
    if (index < 0 || index >= m_labelCount)
        return;
    LabelRecord record;
    // Shifts each later label down one slot through a record copy, keeping their order: deleting 1
    // of four labels moves 2 to 1 and 3 to 2.
    for (int later = index + 1; later < m_labelCount; ++later) {
        m_labels[static_cast<std::size_t>(later)].CopyTo(&record);
        m_labels[static_cast<std::size_t>(later - 1)].Assign(&record);
    }
    --m_labelCount;
    AnnounceAndRepaint(*this);
}

void CTavikDoc::DeleteAllLabels() {
    // Unlike DeleteLabel, every slot, including those past the count, is reset to an empty record.
    m_labelCount = 0;
    const LabelRecord empty{};
    for (CLabel& label : m_labels)
        label.Assign(&empty);
    AnnounceAndRepaint(*this);
}

void CTavikDoc::EditLabels(int index) {
    if (!HasSession() || index < 0 || index >= m_labelCount)
        return;
    // The dialog edits copies, opening on the given index; labels are written back only when it
    // returns true, so a cancel leaves them unchanged.
    std::vector<LabelRecord> records(static_cast<std::size_t>(m_labelCount));
    for (int i = 0; i < m_labelCount; ++i)
        m_labels[static_cast<std::size_t>(i)].CopyTo(&records[static_cast<std::size_t>(i)]);
    DocumentDialogs* dialogs = InstalledDocumentDialogs();
    if (dialogs && dialogs->EditLabelRecords(records.data(), m_labelCount, index)) {
        for (int i = 0; i < m_labelCount; ++i)
            m_labels[static_cast<std::size_t>(i)].Assign(&records[static_cast<std::size_t>(i)]);
    }
    // Announced and repainted even after a cancel or when no dialog is installed.
    AnnounceAndRepaint(*this);
}

// The view's range is set on the session directly, so that the tool windows hear of the move before the
// views repaint it, once.
void CTavikDoc::GoToLabel(int index) {
    if (!HasSession() || index < 0 || index >= m_labelCount)
        return;
    CSessionData& session = *GetSession();
    // Keeps the view's half-width centred on the label, clipped at both ends. With view 0..200, a
    // label at 50 and the last sample 1000, the view becomes 0..150, so it narrows rather than
    // shifts.
    const double half = (session.GetViewEnd() - session.GetViewStart()) * 0.5;
    const double lastSample = static_cast<double>(session.GetSampleCount() - 1);
    const double position = m_labels[static_cast<std::size_t>(index)].GetPosition();
    const double first = position - half <= 0 ? 0 : position - half;
    const double last = position + half > lastSample ? lastSample : position + half;
    session.SetViewRange(first, last);
    AnnounceAndRepaint(*this);
}

// "Previous" follows the order the labels were added in, not their positions.
void CTavikDoc::GoToPrevLabel() {
    if (!HasLabels())
        return;
    const double first = GetSession()->GetViewStart();
    const double last = GetSession()->GetViewEnd();
    const auto positionOf = [this](int i) { return m_labels[static_cast<std::size_t>(i)].GetPosition(); };
    // Finds the first label, in table order, that lies inside the view; if it is not label 0, the
    // view jumps to the label added just before it.
    for (int i = 0; i < m_labelCount; ++i) {
        if (first <= positionOf(i) && positionOf(i) <= last) {
            if (i >= 1) {
                GoToLabel(i - 1);
                return;
            }
            // When label 0 is visible, the search falls through to the nearest-before pass below.
            break;
        }
    }
    // Picks the label at or before the view start that is closest to it, with bestDistance
    // starting at the sample count.
    int best = 0;
    auto bestDistance = static_cast<double>(GetSession()->GetSampleCount());
    for (int i = 0; i < m_labelCount; ++i) {
        if (positionOf(i) <= first && first - positionOf(i) < bestDistance) {
            best = i;
            bestDistance = first - positionOf(i);
        }
    }
    // best stays 0 when nothing matched, so label 0 is used only if it also lies at or before the
    // view start; otherwise the view stays put but is still announced and repainted.
    if (best >= 1 || positionOf(0) <= first) {
        GoToLabel(best);
        return;
    }
    AnnounceAndRepaint(*this);
}

void CTavikDoc::GoToNextLabel() {
    if (!HasLabels())
        return;
    const double first = GetSession()->GetViewStart();
    const double last = GetSession()->GetViewEnd();
    const int lastIndex = m_labelCount - 1;
    const auto positionOf = [this](int i) { return m_labels[static_cast<std::size_t>(i)].GetPosition(); };
    // Mirrors GoToPrevLabel: the first label in table order inside the view leads to the label
    // added just after it, unless it is the last one.
    for (int i = 0; i < m_labelCount; ++i) {
        if (first <= positionOf(i) && positionOf(i) <= last) {
            if (i < lastIndex) {
                GoToLabel(i + 1);
                return;
            }
            break;
        }
    }
    // Picks the label at or after the view end that is closest to it; best starts at the last
    // index.
    int best = lastIndex;
    auto bestDistance = static_cast<double>(GetSession()->GetSampleCount());
    for (int i = 0; i < m_labelCount; ++i) {
        if (positionOf(i) >= last && positionOf(i) - last < bestDistance) {
            best = i;
            bestDistance = positionOf(i) - last;
        }
    }
    // The last label is used only if it was found or lies at or after the view end; otherwise
    // nothing moves, though everything is still refreshed.
    if (best < lastIndex || positionOf(lastIndex) >= last) {
        GoToLabel(best);
        return;
    }
    AnnounceAndRepaint(*this);
}
