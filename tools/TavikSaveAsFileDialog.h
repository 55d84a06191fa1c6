#pragma once

// The dialog that saves a session under another name: the file dialog with a strip beside the file list
// holding the choice between the whole session and the fragment now visible, and a preview of the caller's
// session showing which of the two is chosen.

#include "controls/KorvButton.h"
#include "platform/core/DeviceContext.h"
#include "platform/ui/dialogs/FileDialog.h"
#include "tools/TavikPreView.h"

class CSessionData;

class CTavikSaveAsFileDialog : public CFileDialog {
public:
    static constexpr UINT IDC_WHOLE_SESSION = 101;
    static constexpr UINT IDC_FRAGMENT = 102;
    static constexpr UINT IDC_PREVIEW = 103;

    // session is the caller's and stays so; the caller sets the folder (SetInitialFolder).
    explicit CTavikSaveAsFileDialog(CSessionData* session);

    // TRUE when "Сохранить фрагмент сессии" is chosen.
    BOOL IsFragment() const { return m_fragment; }

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    BOOL OnInitDialog() override;
    // A name stands for the pair Save As writes: a name typed without ".gv" over an existing pair asks about
    // that pair's files.
    std::vector<std::string> FilesSavedAs(const std::string& path) const override;

private:
    // A radio was clicked, by the mouse or the keyboard: the choice and the preview follow the radio that is
    // checked now.
    LRESULT OnButtonClicked(WPARAM id, LPARAM);
    void FollowCheckedRadio();

    CSessionData* m_session;
    BOOL m_fragment = FALSE;
    CFont m_font;
    CKorvButton m_wholeSession;
    CKorvButton m_fragmentOnly;
    CTavikPreView m_preview;
};
