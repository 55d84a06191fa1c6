#pragma once

// "Свойства активного канала" (template 410): the active channel's display properties, each in a control
// that shows it and hands the user's change to the main window, which changes the document; the document's
// announcement comes back through Refresh before the control's handler returns. Without a session every
// control is disabled and shows its empty state. Closing the window (its close box, Escape, Enter) only
// hides it.
//
// The three number edits report the program's writes as well as the user's typing: each keeps its own
// own-update flag and user-change flag, so that a value written here is not sent back, and a value the user
// is typing, shown back to the window, does not rewrite the edit's text.

#include "controls/KorvChannelFlatComboBox.h"
#include "controls/KorvFlatColorButton.h"
#include "controls/KorvFlatFREditWithSpin.h"
#include "controls/KorvFlatSICButton.h"
#include "controls/KorvFlatSpinButtonCtrl.h"
#include "controls/KorvLineStyleFlatComboBox.h"
#include "controls/KorvLineWidthFlatComboBox.h"
#include "controls/KorvOwnUpdate.h"
#include "platform/ui/dialogs/Dialog.h"

#include <array>

class CTavikDoc;

class CTavikActiveChannelSettingDialog : public CDialog {
public:
    explicit CTavikActiveChannelSettingDialog(CWnd* parent = nullptr);

    // Keeps the document, lists its channels in the channel box and shows the active channel.
    void SetDocument(CTavikDoc* document);
    // Shows the active channel's properties, or the empty state without a session.
    void Refresh();

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    // A number edit with its spin, its two flags and the message that sends its value.
    struct NumberField {
        CKorvFlatFREditWithSpin edit;
        CKorvFlatSpinButtonCtrl spin;
        KorvOwnUpdate flags;
    };
    enum Field { kScale, kPosition, kNominal, kFieldCount };

    LRESULT OnButtonClicked(WPARAM id, LPARAM value);
    LRESULT OnComboSelChange(WPARAM id, LPARAM lParam);
    LRESULT OnEditChange(WPARAM id, LPARAM lParam);

    bool HasControls();
    void EnableControls(bool enabled, bool lineStyleEnabled);
    void ShowEmptyState();
    void ShowLineWidth(int width);
    void ShowLineStyle(int style);
    void ShowColor(COLORREF color);
    void ShowVisible(BOOL visible);
    // The echo rule: a value the user is typing is left as typed; another is written only when it differs.
    void ShowNumber(Field field, double value);

    CTavikDoc* m_document = nullptr;
    CKorvChannelFlatComboBox m_channel;
    CKorvLineWidthFlatComboBox m_lineWidth;
    CKorvLineStyleFlatComboBox m_lineStyle;
    CKorvFlatColorButton m_color;
    CKorvFlatSICButton m_visible;
    std::array<NumberField, kFieldCount> m_numbers;
};
