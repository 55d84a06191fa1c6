#pragma once

// The multi-selection channel page: a list of channels on the left that allows several to be selected, and
// beside it one control per field of a table (ChannelFields.h). The controls show the selected channels'
// values — a value only where every selected channel has it, else the control's blank form — and every
// change the user makes in a control is written at once into that field of every selected channel. The
// list's popup menu and Ctrl+A select every line or only the first.
//
// Showing never changes the channels: each edit has its own-update flag, raised for the page's own writes.
// The combo boxes, the colour button and the check box report only the user's actions.
//
// The line width and line style combos are always on the page; without a field for them they are disabled
// and show width 1 and the solid line.

#include "card/ProfileRecords.h"
#include "card/ui/ChannelFields.h"
#include "controls/KorvButton.h"
#include "controls/KorvColorButton.h"
#include "controls/KorvEdit.h"
#include "controls/KorvFREditWithSpin.h"
#include "controls/KorvLineStyleComboBox.h"
#include "controls/KorvLineWidthComboBox.h"
#include "controls/KorvListBox.h"
#include "controls/KorvModuleComboBox.h"
#include "controls/KorvOwnUpdate.h"
#include "controls/KorvSpinButtonCtrl.h"
#include "platform/ui/controls/Menu.h"
#include "platform/ui/dialogs/PropertyPage.h"

#include <memory>
#include <string>
#include <vector>

class CMultiChannelPage : public CPropertyPage {
public:
    ~CMultiChannelPage() override;

protected:
    explicit CMultiChannelPage(int templateId);

    // The page's channels: one list line each, and the fields shown for them; before the page is built. No
    // lines leave the page empty and inert.
    void SetChannels(std::vector<std::string> lines, std::vector<ChannelField> fields);
    // The modules the module combo offers; the array must outlive the page.
    void SetModules(const ModuleRecord* modules, int count);
    // Selects the channel's line alone, brought into view, and shows its values; once the page is built.
    void ShowChannel(int channel);

    static const MessageMap* ThisMessageMap();
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    // A number or text edit of a field, with the own-update flag of the page's writes into it.
    struct FieldEdit {
        const ChannelField* field = nullptr;
        std::unique_ptr<CKorvEdit> edit;
        std::unique_ptr<CKorvSpinButtonCtrl> spin;
        KorvOwnUpdate ownUpdate;
    };

    LRESULT OnListSelChange(WPARAM id, LPARAM lParam);
    LRESULT OnListRButtonDown(WPARAM id, LPARAM lParam);
    LRESULT OnListKeyDown(WPARAM id, LPARAM lParam);
    void OnSelectAll();
    void OnClearSelection();
    LRESULT OnComboSelChange(WPARAM id, LPARAM lParam);
    LRESULT OnButtonClicked(WPARAM id, LPARAM lParam);
    LRESULT OnEditChange(WPARAM id, LPARAM lParam);

    bool ControlsExist() const;
    bool CanAct() const;
    const ChannelField* FieldOf(ChannelControl control) const;
    const ChannelField* FieldOf(int id) const;
    FieldEdit* EditOf(int id);
    void SetUpControls();
    void SelectOnlyLine(int line);
    void ShowSelection();
    // Shows the value in the field's control; blank shows the control's blank form instead.
    void ShowValue(const ChannelField& field, const ChannelValue& value, bool blank);
    void ShowEdit(FieldEdit& edit, const ChannelValue& value, bool blank);
    // Writes the value into the field of every selected channel.
    void Apply(const ChannelField& field, const ChannelValue& value);

    std::vector<std::string> m_lines;
    std::vector<ChannelField> m_fields;
    const ModuleRecord* m_modules = nullptr;
    int m_moduleCount = 0;

    CKorvListBox m_list;
    CKorvLineWidthComboBox m_lineWidthCombo;
    CKorvLineStyleComboBox m_lineStyleCombo;
    CKorvColorButton m_colorButton;
    CKorvButton m_visibleBox;
    CKorvModuleComboBox m_moduleCombo;
    std::vector<std::unique_ptr<FieldEdit>> m_edits;
    CMenu m_popupMenu;
};
