/*
 * Keeps a list of tools, each a window, id, area and text, and shows them with QToolTip when a
 * served window relays its events. Create only sets flags, and adding, activating and relaying all
 * require it first. Lookups by window and id go through FindTool, a linear search over the list.
 */
#include "platform/ui/controls/ToolTipCtrl.h"

#include "platform/ui/Wnd.h"

#include <QHelpEvent>
#include <QToolTip>

CToolTipCtrl::~CToolTipCtrl() = default;

BOOL CToolTipCtrl::Create(CWnd* owner, DWORD) {
    // A second Create fails and leaves the existing tools and state as they were.
    if (m_created || !owner || !owner->HasWindow())
        return FALSE;
    m_created = true;
    m_active = true;
    return TRUE;
}

void CToolTipCtrl::Activate(BOOL activate) {
    if (!m_created)
        return;
    m_active = activate != FALSE;
    if (!m_active && QToolTip::isVisible())
        QToolTip::hideText();
}

BOOL CToolTipCtrl::AddTool(CWnd* window, std::string_view text, const CRect& area, UINT_PTR id) {
    if (!m_created || !window)
        return FALSE;
    // A tool with the same window and id gets the new area and text instead of a second entry.
    if (Tool* tool = FindTool(window, id)) {
        tool->area = area;
        tool->text = text;
        return TRUE;
    }
    // Tools are matched by window address and id only.
    m_tools.push_back({window, id, area, std::string(text)});
    return TRUE;
}

void CToolTipCtrl::UpdateTipText(std::string_view text, CWnd* window, UINT_PTR id) {
    if (Tool* tool = FindTool(window, id))
        tool->text = text;
}

std::string CToolTipCtrl::GetToolText(const CWnd* window, UINT_PTR id) const {
    const Tool* tool = FindTool(window, id);
    return tool ? tool->text : std::string();
}

CRect CToolTipCtrl::GetToolRect(const CWnd* window, UINT_PTR id) const {
    const Tool* tool = FindTool(window, id);
    return tool ? tool->area : CRect{};
}

BOOL CToolTipCtrl::RelayEvent(CWnd* window, QEvent* event) {
    if (!m_created || !window || !event)
        return FALSE;
    switch (event->type()) {
    case QEvent::ToolTip: {
        const auto* help = static_cast<QHelpEvent*>(event);
        // Only the first tool in insertion order whose area holds the help point shows. Tools with
        // empty text are skipped.
        if (m_active)
            for (const Tool& tool : m_tools)
                if (tool.window == window && !tool.text.empty() &&
                    tool.area.PtInRect({help->x(), help->y()})) {
                    const QRect area(tool.area.left, tool.area.top, tool.area.Width(), tool.area.Height());
                    // Passing the area as the rectangle lets Qt hide the tip once the mouse leaves
                    // it.
                    QToolTip::showText(help->globalPos(), QString::fromStdString(tool.text), window->Widget(),
                                       area);
                    return TRUE;
                }
        // With no matching tool, or while inactive, the tip is hidden and the event ignored, yet
        // it is still answered TRUE.
        QToolTip::hideText();
        event->ignore();
        return TRUE;
    }
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        if (QToolTip::isVisible())
            QToolTip::hideText();
        // The tip hides, but FALSE lets the window handle the leave, press, key or wheel itself.
        return FALSE;
    default:
        return FALSE;
    }
}

CToolTipCtrl::Tool* CToolTipCtrl::FindTool(const CWnd* window, UINT_PTR id) {
    for (Tool& tool : m_tools)
        if (tool.window == window && tool.id == id)
            return &tool;
    return nullptr;
}

const CToolTipCtrl::Tool* CToolTipCtrl::FindTool(const CWnd* window, UINT_PTR id) const {
    for (const Tool& tool : m_tools)
        if (tool.window == window && tool.id == id)
            return &tool;
    return nullptr;
}
