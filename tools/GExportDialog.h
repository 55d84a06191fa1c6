#pragma once

// "Экспорт данных сессии в графический файл" (template 505): the open session as a 1024 x 768 picture, shown
// by its view as the preview, saved as a BMP or JPEG file on a worker thread with its progress, its status
// line and a stop. The session is the document's; the dialog never owns it. The worker gets a copy of the
// picture the view last painted, so the view may paint again while a save runs.

#include "controls/KorvButton.h"
#include "controls/KorvEdit.h"
#include "platform/core/WorkerThread.h"
#include "platform/ui/controls/ProgressCtrl.h"
#include "platform/ui/dialogs/Dialog.h"
#include "tools/GExportView.h"

#include <string>

class CSessionData;

class CGExportDialog : public CDialog {
public:
    explicit CGExportDialog(CSessionData* session, CWnd* parent = nullptr);
    ~CGExportDialog() override;

    // Enter, Escape and the close box end the dialog unless a picture is being saved.
    void OnOK() override;
    void OnCancel() override;

    // What "..." offers for the file text: the default extension (empty for none) and the name proposed. A
    // text of four characters or more is taken as a name with a three-letter extension after a dot; a shorter
    // one is proposed whole, with no default extension.
    struct FileChoice {
        std::string defaultExtension;
        std::string fileName;
    };
    static FileChoice FileChoiceOf(const std::string& text);

protected:
    static const MessageMap* ThisMessageMap();
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    LRESULT OnButtonClicked(WPARAM id, LPARAM lParam);
    LRESULT OnProgressRange(WPARAM upper, LPARAM lParam);
    LRESULT OnProgressPos(WPARAM position, LPARAM lParam);
    LRESULT OnStatusText(WPARAM wParam, LPARAM text);
    LRESULT OnExportDone(WPARAM result, LPARAM lParam);

    bool AreControlsCreated() const;
    void SetUpToolTips();
    // The controls that change the picture or its file, enabled when idle.
    void EnableChoices(BOOL enable);
    void OnBrowse();
    void OnStartStop();
    void EndIfIdle();

    CSessionData* m_session;

    CGExportView m_view;
    CProgressCtrl m_progress;
    CKorvEdit m_statusEdit;
    CKorvEdit m_pathEdit;
    CKorvButton m_browseButton;
    CKorvButton m_wholeRadio;
    CKorvButton m_fragmentRadio;
    CKorvButton m_startButton;
    CKorvButton m_closeButton;

    // Set while the worker may run, cleared by its outcome; declared last, so that a worker still returning
    // is joined before the controls it reports to go.
    bool m_exporting = false;
    platform::WorkerThread m_worker;
};
