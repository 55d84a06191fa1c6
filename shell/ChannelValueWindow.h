#pragma once

// What the analog and the digital values tool windows share: a modeless window whose one control, the value
// list, keeps filling the client area; one row per channel of the window's kind, in channel order, filled
// when a document is handed over, its values rewritten for every sample the cursor moves to, and the active
// channel's row selected. A row the user picks makes its channel active. Closing the window (its close box,
// Escape, Enter) only hides it.
//
// Every operation does nothing before the list has its window and without a document.

#include "controls/KorvListCtrl.h"
#include "platform/ui/dialogs/Dialog.h"

class CTavikDoc;

class ChannelValueWindow : public CDialog {
public:
    // Keeps the document and fills the list with its channels.
    void SetDocument(CTavikDoc* document);
    // Selects the active channel's row when it is one of this window's channels, else leaves no row selected.
    void Refresh();
    // Every row shows its channel's value at that sample.
    void ShowValuesAt(double sample);

    static const MessageMap* ThisMessageMap();

protected:
    // The window of that template for the channels from firstChannel on; toolTip is the list's tip.
    ChannelValueWindow(int templateId, int firstChannel, const char* toolTip, CWnd* parent);

    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

    virtual CKorvListCtrl& List() = 0;
    virtual void InitListColumns() = 0;
    // How many channels of the window's kind the document's session has.
    virtual int ChannelCount(const CTavikDoc& document) const = 0;
    virtual void AddChannelRow(const CTavikDoc& document, int channel, double sample) = 0;
    // Rewrites the row where it differs from the channel at that sample.
    virtual void UpdateChannelRow(const CTavikDoc& document, int row, int channel, double sample) = 0;

private:
    LRESULT OnListSelChange(WPARAM id, LPARAM row);
    bool HasList() { return List().HasWindow(); }
    void FitList();
    // The least outer size the user can drag the window to, as a least client size once the frame is known.
    void KeepLeastOuterSize();

    int m_firstChannel;
    const char* m_toolTip;
    CTavikDoc* m_document = nullptr;
};
