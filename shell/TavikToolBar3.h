#pragma once

// Tool bar 3: the active channel and its curve's look. The channel combo box chooses the active channel;
// the width, style, colour, vertical scale and visibility controls change the active channel's curve. Every
// change goes to the main window, and the document's announcement brings it back through Refresh.
//
// The scale edit reports the program's writes as it reports typing: the own-update flag marks the bar's
// writes, and the user-change flag keeps the value coming back from rewriting what the user is typing.

#include "controls/KorvChannelFlatComboBox.h"
#include "controls/KorvFlatColorButton.h"
#include "controls/KorvFlatFREditWithSpin.h"
#include "controls/KorvFlatSICButton.h"
#include "controls/KorvFlatSpinButtonCtrl.h"
#include "controls/KorvLineStyleFlatComboBox.h"
#include "controls/KorvLineWidthFlatComboBox.h"
#include "controls/KorvOwnUpdate.h"
#include "shell/TavikDialogBar.h"

class CTavikDoc;

class CTavikToolBar3 : public CTavikDialogBar {
public:
    CTavikToolBar3();

    // Keeps the document (null: none); with one, lists its channels' names and refreshes.
    void SetDocument(CTavikDoc* document);
    // Shows the active channel's properties, or the empty, disabled bar without an open session; nothing
    // without a document.
    void Refresh();

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDialogBarInit() override;

private:
    LRESULT OnButtonClicked(WPARAM id, LPARAM value);
    LRESULT OnComboSelChange(WPARAM id, LPARAM lParam);
    LRESULT OnEditChange(WPARAM id, LPARAM lParam);
    bool CanAct() const;

    void ShowEmpty();
    void ShowActiveChannel(const CTavikDoc& document);
    void EnableControls(BOOL channel, BOOL look, BOOL curve);
    void ShowLook(int width, int style);
    void ShowChannel(int channel);
    void ShowColor(COLORREF color);
    void ShowScale(double scale);
    void ShowVisible(BOOL visible);

    CKorvChannelFlatComboBox m_channel;
    CKorvLineWidthFlatComboBox m_lineWidth;
    CKorvLineStyleFlatComboBox m_lineStyle;
    CKorvFlatColorButton m_color;
    CKorvFlatFREditWithSpin m_scale;
    CKorvFlatSpinButtonCtrl m_scaleSpin;
    CKorvFlatSICButton m_visible;
    CTavikDoc* m_document = nullptr;
    KorvOwnUpdate m_scaleUpdate;
};
