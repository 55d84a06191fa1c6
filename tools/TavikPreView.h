#pragma once

// A small picture of a session for the file dialogs: the session's channels as the main graph draws them,
// either over the whole recording (mode 0) or over the session's visible range (mode 1), inside a sunken
// double frame. The session is the caller's; the window never owns it, and whoever closes a session gives the
// window another one (or none) first.

#include "platform/ui/BufferedPaint.h"
#include "platform/ui/Wnd.h"

#include <QWidget>

class CDC;
class CSessionData;

class CTavikPreView : public QWidget, public CWnd {
public:
    static constexpr int kWholeRecording = 0;
    static constexpr int kVisibleRange = 1;

    CTavikPreView();

    // Made at run time as a child of parent (a dialog's panel), at rect in its coordinates. FALSE when it has
    // a window already.
    BOOL Create(QWidget& parent, UINT id, const CRect& rect);

    // Each repaints at once.
    void SetSession(CSessionData* session);
    void SetMode(int mode);
    CSessionData* GetSession() const { return m_session; }
    int GetMode() const { return m_mode; }

    // Draws the picture of the client rectangle onto dc.
    void OnDraw(CDC* dc) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CSessionData* m_session = nullptr;
    int m_mode = kWholeRecording;
    BufferedPaint m_buffer;
};
