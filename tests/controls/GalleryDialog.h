#pragma once

// The control gallery as a dialog: one control of each family of the library bound to the gallery template
// and filled with sample values, to look at them side by side and to see every library class take its
// template item's place.

#include "controls/KorvACVListCtrl.h"
#include "controls/KorvButton.h"
#include "controls/KorvCLListBox.h"
#include "controls/KorvCalcChannelTypeComboBox.h"
#include "controls/KorvChannelComboBox.h"
#include "controls/KorvChannelListBox.h"
#include "controls/KorvColorButton.h"
#include "controls/KorvEdit.h"
#include "controls/KorvFREditWithSpin.h"
#include "controls/KorvFlatColorButton.h"
#include "controls/KorvFlatFREditWithSpin.h"
#include "controls/KorvFlatSICButton.h"
#include "controls/KorvFlatSIRButton.h"
#include "controls/KorvFlatSpinButtonCtrl.h"
#include "controls/KorvHyperLink.h"
#include "controls/KorvLineStyleComboBox.h"
#include "controls/KorvLineWidthComboBox.h"
#include "controls/KorvProfileComboBox.h"
#include "controls/KorvSpinButtonCtrl.h"
#include "platform/ui/dialogs/Dialog.h"

#include <QRect>

#include <array>
#include <map>
#include <vector>

class CGalleryDialog : public CDialog {
public:
    explicit CGalleryDialog(CWnd* parent = nullptr);

    // Every bound member, for checks that each took its item's place.
    std::vector<CWnd*> Members();
    // Where each member was once bound and filled, before the dialog made room for its contents.
    const std::map<const CWnd*, QRect>& BoundPlaces() const { return m_boundPlaces; }

    CKorvButton m_pushButton;
    CKorvColorButton m_colorButton;
    CKorvFlatColorButton m_flatColorButton;
    CKorvFlatSICButton m_toggleButton;
    CKorvFlatSIRButton m_radioButton;
    CKorvButton m_checkBox;
    CKorvEdit m_edit;
    CKorvFREditWithSpin m_numberEdit;
    CKorvSpinButtonCtrl m_numberSpin;
    CKorvFlatFREditWithSpin m_flatNumberEdit;
    CKorvFlatSpinButtonCtrl m_flatSpin;
    CKorvLineWidthComboBox m_lineWidth;
    CKorvLineStyleComboBox m_lineStyle;
    CKorvChannelComboBox m_channelCombo;
    CKorvProfileComboBox m_profileCombo;
    CKorvCalcChannelTypeComboBox m_calcType;
    CKorvChannelListBox m_channelList;
    CKorvCLListBox m_colorList;
    CKorvACVListCtrl m_valueList;
    CKorvHyperLink m_hyperLink;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    // The combo box reads the caller's profiles whenever it selects or reports, so they live with the dialog.
    std::array<ProfileListItem, 2> m_profiles{};
    std::map<const CWnd*, QRect> m_boundPlaces;
};
