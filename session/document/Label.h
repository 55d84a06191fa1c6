#pragma once

// A named vertical marker at a sample position of the open session, with a value box for each channel bound
// to it. The document keeps a fixed table of them; this is the data part: the fields, the copy to and from
// the dialog's record, and the hit tests against where the flag and the boxes were last drawn.

#include "platform/core/Geometry.h"
#include "platform/core/Types.h"
#include "session/document/LabelRecord.h"
#include "session/samples/CurveInk.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CDC;
class CSessionData;

class CLabel {
public:
    // The session whose channel names and values the label shows, not owned; none while no session is open.
    void SetSession(const CSessionData* session) {
        m_session = session;
        m_codesSession = nullptr;
    }
    const CSessionData* GetSession() const { return m_session; }

    void SetName(std::string_view name) { m_name = name; }
    std::string GetName() const { return m_name; }
    void SetPosition(double position) { m_position = position; }
    double GetPosition() const { return m_position; }
    void SetColor(COLORREF color) { m_color = color; }
    COLORREF GetColor() const { return m_color; }

    // By channel number 0..95; the setters ignore any other number and the getters answer it with 0, FALSE
    // or an empty rectangle.
    void SetChannel(int channel, int flag);
    int GetChannel(int channel) const;
    void SetValueY(int channel, double y);
    double GetValueY(int channel) const;
    void SetValueRect(int channel, const CRect& rect);
    CRect GetValueRect(int channel) const;

    void SetFlagRect(const CRect& rect) { m_flagRect = rect; }
    CRect GetFlagRect() const { return m_flagRect; }

    // The editable fields from or into a record; the session and the drawn rectangles stay as they are.
    // FALSE for a null record.
    BOOL Assign(const LabelRecord* record);
    BOOL CopyTo(LabelRecord* record) const;

    // Whether a point lies on the flag or on a channel's value box as last drawn (left and top edges
    // included, right and bottom excluded).
    BOOL HitTestFlag(CPoint point) const;
    BOOL HitTestValue(int channel, CPoint point) const;

    // Moves the label by the mouse's horizontal travel from press to current over the plot (left, top,
    // right, bottom) showing the session's visible range; kept on the recording's samples.
    void Drag(int left, int top, int right, int bottom, CPoint press, CPoint current);
    // Moves the channel's value box by the mouse's vertical travel.
    void DragValue(int channel, CPoint press, CPoint current);

    // Drawing in the plot (left, top, right, bottom) showing samples first .. last. A label is drawn while it
    // lies within the range or a tenth of its span beside it, anywhere when drawAnyway is set; ink colours it
    // as it colours the curves (every mark black in black ink, one of the paper's colour in the frame colour
    // on paper). The flag and the value boxes remember where they were drawn, for the hit
    // tests; a flag or a box that a paint does not draw (the label out of the range, its channel unbound)
    // forgets where it was, so that nothing unseen is hit. A value box shows its channel's name and value at
    // the label on the surface's background colour.
    void DrawLine(CDC* dc, int left, int top, int right, int bottom, double first, double last,
                  BOOL drawAnyway, CurveInk ink) const;
    void DrawFlag(CDC* dc, int left, int top, int right, int bottom, double first, double last,
                  BOOL drawAnyway, CurveInk ink);
    void DrawValueBox(CDC* dc, int left, int top, int right, int bottom, int channel, double first,
                      double last, BOOL drawAnyway, CurveInk ink);
    // The boxes of every bound channel.
    void DrawValueBoxes(CDC* dc, int left, int top, int right, int bottom, double first, double last,
                        BOOL drawAnyway, CurveInk ink);
    // The outline of the channel's value box as last drawn, marking the box being dragged.
    void DrawValueFrame(CDC* dc, int left, int top, int right, int bottom, int channel, double first,
                        double last, BOOL drawAnyway, CurveInk ink) const;

private:
    static bool IsChannel(int channel) { return channel >= 0 && channel < kLabelChannels; }
    // The label's x in the plot, or none when it is not drawn there.
    std::optional<int> PlotX(int left, int right, double first, double last, BOOL drawAnyway) const;
    // The channel's box at x, with the value-box font and alignment already selected.
    void DrawValueText(CDC& dc, int x, int channel, CurveInk ink);
    // The channel's code at the label's sample, read once for as long as the label stays on that sample of
    // that session: the boxes are drawn again on every paint, and reading a code away from where the curves
    // are being read moves the session's view of its file, which costs far more than the box itself.
    int CodeAtLabel(int channel);

    const CSessionData* m_session = nullptr;
    std::string m_name;
    double m_position = 0;
    COLORREF m_color = 0;
    std::array<int, kLabelChannels> m_channel{};
    std::array<double, kLabelChannels> m_valueY{};
    CRect m_flagRect;
    std::array<CRect, kLabelChannels> m_valueRect{};
    // What CodeAtLabel has read, and at which sample of which session.
    const CSessionData* m_codesSession = nullptr;
    std::int64_t m_codesSample = -1;
    std::array<int, kLabelChannels> m_codes{};
    std::array<bool, kLabelChannels> m_codeRead{};
};
