#pragma once

// A tool tip: texts (tools) for areas of windows, shown when the mouse rests on one while the tip is active.
// It has a window once created; the windows it serves relay their events to it, and it shows or hides the
// text of the tool under the mouse.

#include "platform/core/Geometry.h"
#include "platform/core/Types.h"

#include <string>
#include <string_view>
#include <vector>

class CWnd;
class QEvent;

class CToolTipCtrl {
public:
    CToolTipCtrl() = default;
    ~CToolTipCtrl();
    CToolTipCtrl(const CToolTipCtrl&) = delete;
    CToolTipCtrl& operator=(const CToolTipCtrl&) = delete;

    // Makes the tip's window for the owner's tools; active until deactivated. FALSE when it already has one
    // or the owner has no window.
    BOOL Create(CWnd* owner, DWORD style = 0);
    bool HasWindow() const { return m_created; }

    void Activate(BOOL activate);
    bool IsActive() const { return m_active; }

    // Adds a tool: the text for the area (client coordinates of window) under id. FALSE without a window.
    BOOL AddTool(CWnd* window, std::string_view text, const CRect& area, UINT_PTR id);
    // Sets the text of the window's tool with that id, if there is one.
    void UpdateTipText(std::string_view text, CWnd* window, UINT_PTR id);
    int GetToolCount() const { return static_cast<int>(m_tools.size()); }
    // The text and area of the window's tool with that id; empty when there is none.
    std::string GetToolText(const CWnd* window, UINT_PTR id) const;
    CRect GetToolRect(const CWnd* window, UINT_PTR id) const;

    // An event of a tool's window: a request for help over a tool's area shows its text while the tip is
    // active (TRUE: the event is answered); a press, a key or the mouse leaving hides it.
    BOOL RelayEvent(CWnd* window, QEvent* event);

private:
    struct Tool {
        const CWnd* window;
        UINT_PTR id;
        CRect area;
        std::string text;
    };
    Tool* FindTool(const CWnd* window, UINT_PTR id);
    const Tool* FindTool(const CWnd* window, UINT_PTR id) const;

    bool m_created = false;
    bool m_active = false;
    std::vector<Tool> m_tools;
};
