#pragma once

// "Настройки печати": the print setup on the application's printer (which printer, and portrait or landscape)
// and, when a document is given, a panel of its print options below: whether the page shows the session's
// caption, the additional information and the legend, each with "Определить" opening its editor, and whether
// it is printed in black ink. The dialog works on a copy of the options; OK gives the printer its choice and,
// with a document, the options to the document and the black ink to the settings file and the program;
// Cancel leaves all of them as they were.

#include "controls/KorvButton.h"
#include "platform/core/DeviceContext.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Static.h"
#include "platform/ui/dialogs/Dialog.h"
#include "session/document/TavikDoc.h"

class QPrinter;

class CPrintSetupDialog : public CDialog {
public:
    // The options are copied from the document (none without one), the black ink from the settings file.
    CPrintSetupDialog(CTavikDoc* document, QPrinter* printer, CWnd* parent = nullptr);

    void OnOK() override;

protected:
    static const MessageMap* ThisMessageMap();
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    LRESULT OnButtonClicked(WPARAM id, LPARAM lParam);

    void ShowPrinters();
    void AddOptionsPanel();
    void EnableDefineButtons();
    void DefineText(const char* caption, std::string& text);
    void DefineLegend();

    CTavikDoc* m_document;
    QPrinter* m_printer;
    CFont m_font;
    PrintOptions m_options;
    BOOL m_blackPrint = FALSE;

    CComboBox m_printerList;
    CButton m_portraitButton;
    CButton m_landscapeButton;
    CButton m_okButton;
    CButton m_cancelButton;

    CStatic m_textFrame;
    CStatic m_legendFrame;
    CStatic m_inkFrame;
    CKorvButton m_captionCheck;
    CKorvButton m_captionButton;
    CKorvButton m_infoCheck;
    CKorvButton m_infoButton;
    CKorvButton m_legendCheck;
    CKorvButton m_legendButton;
    CKorvButton m_blackCheck;
};
