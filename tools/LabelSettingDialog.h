#pragma once

// "Свойства меток" (template 508): edits the names, colours and bound channels of copies of the labels, one
// or several selected at once. Several selected labels show what they have in common: their name or an empty
// one, their colour or the grey-text colour, their bindings of each kind of channel or no marks at all; a
// change made then applies to every selected label. The caller copies the records back only when the dialog
// ends with IDOK ("Применить" or Enter).

#include "controls/KorvButton.h"
#include "controls/KorvCLListBox.h"
#include "controls/KorvColorButton.h"
#include "controls/KorvEdit.h"
#include "controls/KorvListBox.h"
#include "controls/KorvOwnUpdate.h"
#include "platform/ui/controls/Menu.h"
#include "platform/ui/dialogs/Dialog.h"
#include "tools/ChannelFlagList.h"

#include <vector>

class CTavikDoc;
struct LabelRecord;

class CLabelSettingDialog : public CDialog {
public:
    // records[0 .. count) are edited in place, records[index] selected first; the document gives the
    // channels' names and colours. Neither is owned.
    CLabelSettingDialog(LabelRecord* records, int count, int index, const CTavikDoc* document,
                        CWnd* parent = nullptr);

    void OnOK() override;
    void OnCancel() override;

protected:
    static const MessageMap* ThisMessageMap();
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    LRESULT OnButtonClicked(WPARAM id, LPARAM lParam);
    LRESULT OnEditChange(WPARAM id, LPARAM lParam);
    LRESULT OnListSelChange(WPARAM id, LPARAM lParam);
    LRESULT OnListRightButtonDown(WPARAM id, LPARAM point);
    LRESULT OnListKeyDown(WPARAM id, LPARAM virtualKey);
    void OnSelectAllLabels();
    void OnClearLabels();
    void OnSelectAllAnalog();
    void OnClearAnalog();
    void OnSelectAllDigital();
    void OnClearDigital();

    bool CanAct() const;
    ChannelFlagList Analog();
    ChannelFlagList Digital();
    // How the channel lists bind their channels to the selected labels, or unbind them.
    ChannelFlagList::SetFlag BindSelected();
    std::vector<int> Selection() const;
    void ListLabels();
    void BuildMenus();
    void SetUpToolTips();
    void ShowSelection();
    void ShowMarks(ChannelFlagList channels, const LabelRecord& first, bool common);
    void RenameSelected();
    void RecolorSelected();
    void ToggleAllLabels();
    // Ends the dialog after letting go of the records, so that what the closing windows report does nothing.
    void End(int result);

    LabelRecord* m_records;
    int m_count;
    int m_index;
    const CTavikDoc* m_document;
    KorvOwnUpdate m_nameUpdate;

    CMenu m_labelMenu;
    CMenu m_analogMenu;
    CMenu m_digitalMenu;

    CKorvListBox m_labelList;
    CKorvButton m_selectAllLabelsButton;
    CKorvButton m_clearLabelsButton;
    CKorvEdit m_nameEdit;
    CKorvColorButton m_colorButton;
    CKorvCLListBox m_analogList;
    CKorvCLListBox m_digitalList;
    CKorvButton m_selectAllChannelsButton;
    CKorvButton m_clearChannelsButton;
    CKorvButton m_applyButton;
    CKorvButton m_cancelButton;
};
