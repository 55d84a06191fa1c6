#pragma once

// "Вычисляемые каналы" (template 525): the calculated channels of the open session — listed, added, copied,
// deleted and edited in "Свойства вычисляемого канала" — and writing them as a new session pair on a worker
// thread, with its progress, its status line and a stop. The channels live in the document; the dialog keeps
// no copy. When the dialog ends it hands back whether to open the session it wrote and where that is: only a
// run that ended well wrote one, so without it nothing is handed back and the open session stays open.

#include "controls/KorvButton.h"
#include "controls/KorvEdit.h"
#include "controls/KorvListBox.h"
#include "platform/core/WorkerThread.h"
#include "platform/ui/controls/ProgressCtrl.h"
#include "platform/ui/dialogs/Dialog.h"

#include <string>

class CTavikDoc;

class CCalcChannelDialog : public CDialog {
public:
    explicit CCalcChannelDialog(CTavikDoc* document, CWnd* parent = nullptr);
    ~CCalcChannelDialog() override;

    // After the run: nonzero when "Открыть сессию" was checked and the last writing ended well; then the
    // session path is the .gv written, else it is empty.
    int GetOpenSessionFlag() const { return m_openSessionFlag; }
    std::string GetSessionPath() const { return m_sessionPath; }

    // Enter, Escape and the close box end the dialog unless a session is being written.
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
    LRESULT OnFileStatusText(WPARAM wParam, LPARAM text);
    LRESULT OnSaveDone(WPARAM result, LPARAM lParam);

    bool AreControlsCreated() const;
    void SetUpToolTips();
    // The idle state: everything enabled that the channel count allows.
    void EnableControls();
    // The running state: only the stop, the path and "Закрыть" stay usable.
    void DisableControls();
    void FillChannelList();
    // Add and Copy need room for one more channel; writing needs at least one.
    void EnableForChannelCount();
    void OnAddChannel();
    void OnCopyChannel();
    void OnDeleteChannel();
    void OnChannelProperties();
    void OnBrowseSessionFile();
    void OnSaveSession();
    // Runs the sheet on the slot; TRUE when it ended with the channel kept.
    bool EditChannel(int index, BOOL add);
    void EndIfIdle();

    CTavikDoc* m_document;
    int m_openSessionFlag = 0;
    std::string m_sessionPath;
    // The .gv the running writer writes, and the one the last run wrote in full (empty when it did not).
    std::string m_runSessionPath;
    std::string m_writtenSessionPath;

    CKorvListBox m_channelList;
    CKorvButton m_addButton;
    CKorvButton m_copyButton;
    CKorvButton m_deleteButton;
    CKorvButton m_propertiesButton;
    CKorvEdit m_pathEdit;
    CKorvButton m_browseButton;
    CKorvButton m_fragmentCheck;
    CKorvButton m_saveButton;
    CProgressCtrl m_progress;
    CKorvEdit m_statusEdit;
    CKorvButton m_openSessionCheck;
    CKorvButton m_closeButton;

    // Set while the writer may run, cleared by its outcome; declared last, so that a writer still returning
    // is joined before the controls it reports to go.
    bool m_writing = false;
    platform::WorkerThread m_writer;
};
