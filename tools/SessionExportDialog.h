#pragma once

// What the text and picture export dialogs share: the open session shown in a preview, the file the export is
// written to (proposed from the data folder and the session's numbers), the whole session or the visible
// fragment, and the export on a worker thread with its progress, its status line and a stop. The session is
// the document's; the dialog never owns it. While an export runs the range, the file and its chooser are
// disabled, the start button reads "Остановить" and the dialog will not close.

#include "controls/KorvButton.h"
#include "controls/KorvEdit.h"
#include "platform/core/WorkerThread.h"
#include "platform/ui/controls/ProgressCtrl.h"
#include "platform/ui/dialogs/Dialog.h"

#include <string>

class CSessionData;

class CSessionExportDialog : public CDialog {
public:
    ~CSessionExportDialog() override;

    // Enter, Escape, "Закрыть" and the close box end the dialog unless an export runs.
    void OnOK() override;
    void OnCancel() override;

protected:
    CSessionExportDialog(int templateId, CSessionData* session, CWnd* parent);

    static const MessageMap* ThisMessageMap();
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    // The dialog's preview of the session, bound by the dialog itself.
    virtual CWnd& Preview() = 0;
    virtual void ShowSession(CSessionData* session) = 0;
    virtual void ShowRange(bool fragment) = 0;
    // The extension of the file proposed for the session.
    virtual const char* ProposedExtension() const = 0;
    // "...": lets the user choose the file; the worker asks before it writes over one.
    virtual void ChooseFile() = 0;
    // Starts the worker on worker for the chosen range and file; false when it could not start.
    virtual bool StartExport(platform::WorkerThread& worker, bool fragment, const std::string& path) = 0;
    // The worker's stop flag.
    virtual void SetStopFlag(int stop) = 0;

    CKorvEdit& PathEdit() { return m_pathEdit; }

private:
    LRESULT OnButtonClicked(WPARAM id, LPARAM lParam);
    LRESULT OnProgressRange(WPARAM upper, LPARAM lParam);
    LRESULT OnProgressPos(WPARAM position, LPARAM lParam);
    LRESULT OnStatusText(WPARAM wParam, LPARAM text);
    LRESULT OnExportDone(WPARAM result, LPARAM lParam);

    bool AreControlsCreated();
    void OnStartStop();
    // The controls that choose what is exported, usable or not, and the start button's caption to match.
    void EnableChoices(BOOL enable);
    void EndIfIdle();

    CSessionData* m_session;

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
