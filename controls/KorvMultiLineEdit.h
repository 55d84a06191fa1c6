#pragma once

// The library's multi-line edit: a text of several lines with its own tool tip.

#include "controls/KorvToolTip.h"
#include "platform/ui/controls/MultiLineEdit.h"

#include <string>

class CKorvMultiLineEdit : public CMultiLineEdit {
public:
    CKorvMultiLineEdit() = default;

    void SetToolTip(const std::string* text, BOOL activate);
    BOOL PreTranslateMessage(QEvent* event) override;

private:
    KorvToolTip m_toolTip{*this};
};
