#pragma once

// The page of a calculated channel's type in "Свойства вычисляемого канала": a child dialog over the sheet's
// frame that edits the parameters of one type (its operand channels and numbers) straight in the document's
// slot, and after every change tells the sheet (its parent) to rebuild the channel and repaint the preview.
// One class serves every type: the type's page template and a table of its controls decide what it shows.
//
// A number is stored as it is typed, character by character, and its edit keeps the text the user types
// ("0", "0.", "0.0" on the way to "0.05"). Some fields store another value than the one typed (a gain of 0 as
// the finest, a period whole and within its range, a frequency as the period it gives): once the user leaves
// the edit, it shows what its field holds.

#include "platform/ui/dialogs/Dialog.h"

#include <memory>

class CTavikDoc;

class CCalcChannelPage : public CDialog {
public:
    // The page of the type code: 0 .. 12 their own, any other code the empty page of an unknown type.
    explicit CCalcChannelPage(int type, CWnd* parent = nullptr);
    ~CCalcChannelPage() override;

    // The template of a type code's page.
    static int TemplateOf(int type);

    // Set before the window is created: the slot (0 .. 99) and the document it edits.
    void SetChannel(int index, CTavikDoc* document);
    BOOL IsChannelSet() const;

protected:
    static const MessageMap* ThisMessageMap();
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter and Escape inside a page do nothing: only the sheet's buttons end it.
    void OnOK() override {}
    void OnCancel() override {}

private:
    struct Controls;

    LRESULT OnComboSelChange(WPARAM id, LPARAM lParam);
    LRESULT OnEditChange(WPARAM id, LPARAM lParam);
    void OnNumberLeft();
    void NotifyDataChanged();
    void NotifyViewChanged();

    int m_type;
    int m_channelIndex = 0;
    CTavikDoc* m_document = nullptr;
    std::unique_ptr<Controls> m_controls;
};
