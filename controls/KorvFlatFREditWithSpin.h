#pragma once

// The flat stepping edit of the tool windows: a CKorvFREditWithSpin with a flat border open on its right,
// where its flat spin sits. Edit and spin light up together: the edit hands its hover and focus to the linked
// spin, and the spin reports its own hover back, so moving the mouse from one onto the other keeps both lit.

#include "controls/KorvFREditWithSpin.h"

class CKorvFlatSpinButtonCtrl;

class CKorvFlatFREditWithSpin : public CKorvFREditWithSpin {
public:
    // Links the spin that is lit with the edit; set once by the window that holds both.
    void SetSpin(CKorvFlatSpinButtonCtrl* spin);
    bool IsHovered() const { return m_hover; }

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    LRESULT OnMouseHover(WPARAM, LPARAM);
    LRESULT OnMouseLeave(WPARAM, LPARAM);
    LRESULT OnSpinMouseHover(WPARAM, LPARAM);
    LRESULT OnSpinMouseLeave(WPARAM, LPARAM);
    // The linked spin while it has a window; null otherwise.
    CKorvFlatSpinButtonCtrl* LiveSpin() const;
    void SetFocusFlag(BOOL focus);

    CKorvFlatSpinButtonCtrl* m_spin = nullptr;
    std::uint64_t m_spinSerial = 0;
    BOOL m_hover = FALSE;
    BOOL m_tracking = FALSE;
    BOOL m_focus = FALSE;
};
