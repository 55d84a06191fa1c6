#pragma once

// The preview of "Свойства вычисляемого канала": over the graph's visible range, the session channels a
// calculated channel is computed from and, on top, the calculated channel itself, inside a sunken double
// frame. It takes the place of the sheet's preview frame and repaints whenever the sheet changes the
// channel. The document is the sheet's; the window never owns it.

#include "platform/ui/BufferedPaint.h"
#include "platform/ui/Wnd.h"

#include <QWidget>

#include <vector>

class CDC;
class CTavikDoc;

class CCalcChannelView : public QWidget, public CWnd {
public:
    CCalcChannelView();
    ~CCalcChannelView() override;

    // The slot (0 .. 99) and the document it belongs to; repaints at once. An index outside the table or no
    // document shows the empty frame.
    void SetChannel(int index, CTavikDoc* document);

    // While the slot's cache is being built the calculated curve is left out, so the preview never shows the
    // cache of an older definition.
    void SetCurvePending(bool pending);

    // The session channels the slot's type is computed from, in the order they are drawn.
    static std::vector<int> SourceChannels(const CTavikDoc& document, int index);

    // Draws the picture of the client rectangle onto dc.
    void OnDraw(CDC* dc) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_channelIndex = -1;
    CTavikDoc* m_document = nullptr;
    bool m_curvePending = false;
    BufferedPaint m_buffer;
};
