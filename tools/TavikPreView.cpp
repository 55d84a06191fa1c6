/*
 * Draws a small picture of a session into a buffered widget. SetSession and SetMode store their
 * value and repaint before returning. Each paint goes through m_buffer to OnDraw, which fills the
 * background, draws the curves for the chosen range when there is a session, and always finishes
 * with a sunken double frame.
 */
#include "tools/TavikPreView.h"

#include "platform/core/SystemColors.h"
#include "platform/core/WindowStyles.h"
#include "session/samples/GraphRulers.h"
#include "session/samples/SessionData.h"
#include "session/settings/ProgramGlobals.h"

CTavikPreView::CTavikPreView() : CWnd(this, /*attached=*/false) {
    // OnDraw fills the whole client rectangle itself, so Qt is told not to erase the background
    // before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

BOOL CTavikPreView::Create(QWidget& parent, UINT id, const CRect& rect) {
    return CreateControl(parent, static_cast<int>(id), WS_CHILD | WS_VISIBLE, rect);
}

void CTavikPreView::SetSession(CSessionData* session) {
    m_session = session;
    // UpdateWindow right after Invalidate paints at once, so the window stops showing the old
    // session before this call returns.
    Invalidate();
    UpdateWindow();
}

void CTavikPreView::SetMode(int mode) {
    m_mode = mode;
    Invalidate();
    UpdateWindow();
}

void CTavikPreView::paintEvent(QPaintEvent*) {
    m_buffer.Paint(*this, [this](CDC* dc) { OnDraw(dc); });
}

// The curves as the main graph draws them: visible channels only, in colour, each at its own height, with
// the line styles and units the user chose for the views.
void CTavikPreView::OnDraw(CDC* dc) const {
    if (!dc)
        return;
    CRect client;
    GetClientRect(&client);
    FillRectWithColor(dc, client, g_crViewColor);
    // The whole recording runs the active channel from sample 0 to the last one: a session of 1000
    // samples is drawn over 0 to 999.
    if (m_session && m_mode == kWholeRecording) {
        m_session->DrawWholeSession(dc, client.left, client.top, client.right, client.bottom, FALSE,
                                    g_bUseGraphStyle, FALSE, g_bRealVRule, FALSE);
        m_session->DrawActiveChannel(dc, client.left, client.top, client.right, client.bottom, 0,
                                     static_cast<double>(m_session->GetSampleCount() - 1), FALSE,
                                     g_bUseGraphStyle, FALSE, g_bRealVRule, FALSE);
    } else if (m_session) {
        // Any other mode draws the range the session itself holds as visible, from GetViewStart to
        // GetViewEnd.
        m_session->DrawAllChannels(dc, client.left, client.top, client.right, client.bottom, FALSE,
                                   g_bUseGraphStyle, FALSE, g_bRealVRule, FALSE);
        m_session->DrawActiveChannel(dc, client.left, client.top, client.right, client.bottom,
                                     m_session->GetViewStart(), m_session->GetViewEnd(), FALSE,
                                     g_bUseGraphStyle, FALSE, g_bRealVRule, FALSE);
    }
    // The outer frame takes shadow on its top and left and button face on its bottom and right;
    // the inner frame, one pixel in, takes dark shadow and highlight, so the picture looks sunk in
    // two steps.
    dc->Draw3dRect(client, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNFACE));
    client.DeflateRect(1, 1);
    dc->Draw3dRect(client, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
}
