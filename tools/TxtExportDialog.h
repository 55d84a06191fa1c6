#pragma once

// "Экспорт данных сессии в текстовый файл" (template 504): the open session in a preview, the file the table
// is written to (proposed from the data folder and the session's numbers), the whole session or the visible
// fragment, and the export on a worker thread with its progress, its status line and a stop. The session
// is the document's; the dialog never owns it. While the export runs the range, the file and its chooser
// are disabled and the dialog will not close.

#include "controls/KorvButton.h"
#include "controls/KorvEdit.h"
#include "platform/core/WorkerThread.h"
#include "platform/ui/controls/ProgressCtrl.h"
#include "platform/ui/dialogs/Dialog.h"
#include "tools/TavikPreView.h"

class CSessionData;

class CTxtExportDialog : public CDialog {
public:
    explicit CTxtExportDialog(CSessionData* session, CWnd* parent = nullptr);
    ~CTxtExportDialog() override;

    // Enter, Escape, "Закрыть" and the close box end the dialog unless an export runs.
    void OnOK() override;
    void OnCancel() override;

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
    void OnBrowseFile();
    void OnStartStop();
    // The controls that choose what is exported, usable or not, and the start button's caption to match.
    void EnableChoices(BOOL enable);
    void EndIfIdle();

    CSessionData* m_session;

    CTavikPreView m_preview;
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
    platform::WorkerThread m_exporter;
};
