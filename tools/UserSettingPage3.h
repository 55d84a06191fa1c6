#pragma once

// The user settings' page of the graphs' look (template 524): the background and grid colours on the screen
// and on paper, black ink, the value ruler's units, the grid and its line style, and whether the curves use
// their own line styles. Every click and choice goes straight into the caller's record.

#include "controls/KorvButton.h"
#include "controls/KorvColorButton.h"
#include "controls/KorvLineStyleComboBox.h"
#include "platform/ui/dialogs/Dialog.h"

#include <array>

struct UserSettings;

class CUserSettingPage3 : public CDialog {
public:
    CUserSettingPage3(UserSettings* settings, CWnd* parent = nullptr);

    // Enter and Escape inside the page do nothing: the page is shown and hidden only through the tree.
    void OnOK() override {}
    void OnCancel() override {}

protected:
    static const MessageMap* ThisMessageMap();
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    LRESULT OnButtonClicked(WPARAM id, LPARAM lParam);
    LRESULT OnComboSelChange(WPARAM id, LPARAM lParam);

    bool CanAct() const;
    // The colour buttons and the check boxes, in the order of their tables.
    std::array<CKorvColorButton*, 4> ColorButtons();
    std::array<CKorvButton*, 4> CheckBoxes();

    UserSettings* m_settings;
    CKorvColorButton m_viewColor;
    CKorvColorButton m_viewScaleColor;
    CKorvColorButton m_printColor;
    CKorvColorButton m_printScaleColor;
    CKorvButton m_blackPrint;
    CKorvButton m_realVRule;
    CKorvButton m_drawScale;
    CKorvButton m_useGraphStyle;
    CKorvLineStyleComboBox m_scaleStyle;
};
