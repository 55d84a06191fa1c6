#pragma once

// A web address in a dialog: a static text (with SS_NOTIFY, so that it takes the mouse) that opens its URL
// with the desktop when clicked and turns to the highlight-text colour while the mouse rests on it. An empty
// URL makes clicks do nothing.

#include "platform/ui/controls/Static.h"

#include <string>
#include <string_view>

class CKorvHyperLink : public CStatic {
public:
    void SetURL(std::string_view url) { m_url = url; }
    const std::string& GetURL() const { return m_url; }
    bool IsHovered() const { return m_hover; }

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    LRESULT OnMouseHover(WPARAM, LPARAM);
    LRESULT OnMouseLeave(WPARAM, LPARAM);

    std::string m_url;
    BOOL m_hover = FALSE;
    BOOL m_tracking = FALSE;
};
