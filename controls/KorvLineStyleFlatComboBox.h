#pragma once

// The flat combo box to choose a line style: one owner-drawn row per pen style, each showing a line of its
// style (KorvLineStyleTable.h). Its template item must be an owner-drawn drop-down list with fixed row height
// that keeps no strings.

#include "controls/KorvFlatComboBox.h"
#include "controls/KorvLineStyleTable.h"

class CKorvLineStyleFlatComboBox : public CKorvFlatComboBox {
public:
    CKorvLineStyleFlatComboBox() = default;
    ~CKorvLineStyleFlatComboBox() override = default;

    // Appends the six styles and their rows, and selects the first ("no line"); a second call doubles them.
    void InitItems();
    // Selects the first row of the pen style; FALSE, the selection unchanged, when no row has it.
    BOOL SetLineStyle(int style);
    // The pen style of the selected row; PS_NULL when nothing is selected.
    int GetLineStyle() const;

    void DrawItem(DRAWITEMSTRUCT* item) override;

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

private:
    KorvLineStyleTable m_styles;
};
