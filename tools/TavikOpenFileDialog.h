#pragma once

// The dialog that opens a session: the file dialog with a strip beside the file list holding the
// "Предпросмотр сессии" check box and a preview of the session file selected. The preview holds the selected
// pair itself, as the document does, and lets it go before a name is accepted, so that the document can then
// hold the same pair. The pair of the session open in the viewer is the document's to hold: its preview is
// drawn from the document's own session.

#include "controls/KorvButton.h"
#include "platform/ui/dialogs/FileDialog.h"
#include "tools/SessionPreview.h"
#include "tools/TavikPreView.h"

#include <string>

class CTavikDoc;

class CTavikOpenFileDialog : public CFileDialog {
public:
    static constexpr UINT IDC_PREVIEW_CHECK = 101;
    static constexpr UINT IDC_PREVIEW = 102;

    // Starts in folder; document, when given, is the viewer's, whose open session is previewed from it.
    explicit CTavikOpenFileDialog(const std::string& folder, const CTavikDoc* document = nullptr);
    ~CTavikOpenFileDialog() override;

    // The preview is let go when the run ends, whichever way.
    int DoModal() override;

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    BOOL OnInitDialog() override;
    BOOL OnFileNameOK() override;
    void OnFileNameChange() override;
    void OnFolderChange() override;

private:
    LRESULT OnButtonLeftButtonDown(WPARAM id, LPARAM);
    // Gives the window no session, then releases the session and its files.
    void ClosePreview();

    const CTavikDoc* m_document;
    CKorvButton m_previewCheck;
    SessionPreview m_loader;
    // After the loader, so that it is gone before the session it may show.
    CTavikPreView m_preview;
    // Set when the dialog enters a folder: the next file selected is not previewed.
    BOOL m_folderChanged = FALSE;
};
