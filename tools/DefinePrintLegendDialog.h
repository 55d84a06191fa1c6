#pragma once

// "Легенда сессии" (template 503): chooses the channels of the printed page's legend from two lists, the
// session's analog and its digital channels. An entry shows as chosen (highlighted) when its channel is
// flagged; selecting entries in a list makes exactly the selected entries of that list flagged. Ctrl+A in a
// list selects all its entries, or clears them when all are selected; each list's popup menu and the two
// buttons below select or clear whole lists. The opener sets the 96 flags before the run and reads them back
// after IDOK ("Применить").

#include "controls/KorvButton.h"
#include "controls/KorvCLListBox.h"
#include "platform/ui/controls/Menu.h"
#include "platform/ui/dialogs/Dialog.h"
#include "tools/ChannelFlagList.h"

#include <array>

class CTavikDoc;

class CDefinePrintLegendDialog : public CDialog {
public:
    static constexpr int kFlags = 96;

    CDefinePrintLegendDialog(const CTavikDoc* document, CWnd* parent = nullptr);

    // Both ignore indexes outside 0 .. 95 (the getter answers 0) and do nothing without a document.
    void SetLegendFlag(int index, int value);
    int GetLegendFlag(int index) const;

protected:
    static const MessageMap* ThisMessageMap();
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    LRESULT OnButtonClicked(WPARAM id, LPARAM lParam);
    LRESULT OnListSelChange(WPARAM id, LPARAM lParam);
    LRESULT OnListRightButtonDown(WPARAM id, LPARAM point);
    LRESULT OnListKeyDown(WPARAM id, LPARAM virtualKey);
    void OnSelectAllAnalog();
    void OnClearAnalog();
    void OnSelectAllDigital();
    void OnClearDigital();

    bool CanAct() const;
    ChannelFlagList Analog();
    ChannelFlagList Digital();
    // How the lists set the legend's flags.
    ChannelFlagList::SetFlag SetFlag();
    void BuildMenus();

    const CTavikDoc* m_document;
    std::array<int, kFlags> m_flags{};

    CMenu m_analogMenu;
    CMenu m_digitalMenu;
    CKorvCLListBox m_analogList;
    CKorvCLListBox m_digitalList;
    CKorvButton m_selectAllButton;
    CKorvButton m_clearAllButton;
    CKorvButton m_applyButton;
    CKorvButton m_cancelButton;
};
