#pragma once

// The conversion dialog (template 501): opens a card data file, surveys it on a worker thread, lists the
// sessions found, lets the user choose per session a profile, an output file and the text-table form, runs
// the conversion on a worker thread with its progress, and may hand back a session file to open.
//
// The dialog owns the buffers both workers fill and read; it hands them over with the job and touches them
// again only after the worker's final message, keeping meanwhile the controls that could change them
// disabled and refusing to close. It never waits for a worker: a worker is still running while its final
// message is handled, and is joined before the next one starts or when the dialog goes.

#include "card/ConversionSurvey.h"
#include "card/ProfileRecords.h"
#include "card/RgdSessionHeader.h"
#include "card/ui/ProfileDialog.h"
#include "controls/KorvButton.h"
#include "controls/KorvEdit.h"
#include "controls/KorvListBox.h"
#include "controls/KorvListCtrl.h"
#include "controls/KorvProfileComboBox.h"
#include "platform/core/WorkerThread.h"
#include "platform/ui/controls/Menu.h"
#include "platform/ui/controls/ProgressCtrl.h"
#include "platform/ui/dialogs/Dialog.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTavikDoc;

class CConvertFileDialog : public CDialog {
public:
    // startPath: the data file to open at once (empty: the card folder's data.rgd, always for the quick
    // conversion and when it exists for the normal one). quick: convert the last session as soon as the
    // survey lists it, and end, "Управление профилем" disabled until then. profileSheet: how "Управление
    // профилем" shows a profile's property sheet. document: the viewer's document, whose session is closed
    // before the conversion writes over its files with the user's consent; none when the viewer shows nothing
    // the conversion could write over.
    CConvertFileDialog(std::string startPath, BOOL quick, CWnd* parent = nullptr,
                       ProfileSheetRunner profileSheet = ShowProfilePropertySheet,
                       CTavikDoc* document = nullptr);
    ~CConvertFileDialog() override;

    // The session file to open after the dialog; empty for none.
    std::string GetResultFileName() const;

protected:
    static const MessageMap* ThisMessageMap();
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    // The user's choices for each listed session, by list index.
    struct SessionChoices {
        std::array<std::int32_t, kSurveyCapacity> ProfileIds{};
        std::array<std::string, kSurveyCapacity> Names;
        std::array<std::int32_t, kSurveyCapacity> TextFlags{};
    };

    // The data file, its survey and the user's choices (ConvertFileDialog.cpp).
    LRESULT OnButtonClicked(WPARAM id, LPARAM lParam);
    LRESULT OnEditChange(WPARAM id, LPARAM lParam);
    LRESULT OnListSelChange(WPARAM id, LPARAM lParam);
    LRESULT OnListRightButtonDown(WPARAM id, LPARAM point);
    LRESULT OnListKeyDown(WPARAM id, LPARAM virtualKey);
    LRESULT OnComboSelChange(WPARAM id, LPARAM lParam);
    LRESULT OnStatusText(WPARAM wParam, LPARAM text);
    LRESULT OnIndexDone(WPARAM wParam, LPARAM result);
    void OnSelectAll();
    void OnClearSelection();

    bool ControlsExist() const;
    bool IsSurveying() const;
    bool HasSurvey() const;
    int SessionCount() const;
    RgdSessionHeader SessionHeader(int index) const;

    void LoadProfiles();
    void SetUpToolTips();
    void SetUpDescription();
    // Empties the description's values and disables it.
    void ClearDescription();
    void ResetControls();
    void OpenDataFile(const std::string& path);
    void FreeDataFile();
    void ListSessions();
    void ShowSelection();
    // Makes the text box a two-state (BS_AUTOCHECKBOX) or three-state (BS_AUTO3STATE) box.
    void SetTextCheckKind(DWORD kind);
    void ChooseDataFile();
    void ChooseOutputFile();
    void ChooseOutputFolder();
    void ApplyTextFlag();
    void EnableChoices(BOOL enable);
    void ManageProfiles();
    void EndIfIdle();

    // The conversion run (ConvertFileDialogRun.cpp).
    // The start button as it is before a run, disabled, and both bars empty.
    void ResetRunControls();
    void StartOrStopConversion();
    LRESULT OnProgressRange(WPARAM upper, LPARAM lParam);
    LRESULT OnProgressPos(WPARAM position, LPARAM lParam);
    LRESULT OnTotalProgressRange(WPARAM upper, LPARAM lParam);
    LRESULT OnTotalProgressPos(WPARAM position, LPARAM lParam);
    LRESULT OnLoadProfile(WPARAM profileId, LPARAM record);
    LRESULT OnReleaseOutput(WPARAM wParam, LPARAM files);
    LRESULT OnSessionUnwritten(WPARAM index, LPARAM lParam);
    LRESULT OnConvertDone(WPARAM missingBlocks, LPARAM result);

    std::string m_dataFilePath;
    std::string m_startPath;
    std::string m_cardFolder;
    BOOL m_quick;
    std::string m_resultName;
    bool m_ended = false;
    std::vector<ProfileListItem> m_profiles;
    ProfileSheetRunner m_profileSheet;
    CTavikDoc* m_document;
    // The list indexes of the sessions the running conversion has left without their files.
    std::vector<int> m_unwritten;
    std::unique_ptr<ConversionSurvey> m_survey;
    std::unique_ptr<SessionChoices> m_choices;
    CMenu m_popup;

    CKorvButton m_openFileButton;
    CKorvButton m_startButton;
    CKorvButton m_profilesButton;
    CKorvButton m_browseOutputButton;
    CKorvButton m_outputFolderButton;
    CKorvButton m_closeButton;
    CKorvButton m_textCheck;
    CKorvButton m_openLastCheck;
    CKorvListBox m_sessionList;
    CKorvListCtrl m_description;
    CKorvProfileComboBox m_profileCombo;
    CKorvEdit m_outputNameEdit;
    CKorvEdit m_statusEdit;
    CProgressCtrl m_sessionProgress;
    CProgressCtrl m_totalProgress;

    // Set while the conversion's worker may run, cleared by its final message (the survey knows whether its
    // own runs). The workers are declared last, so that a worker still returning is joined before the buffers
    // it was given go.
    bool m_converting = false;
    platform::WorkerThread m_surveyWorker;
    platform::WorkerThread m_conversionWorker;
};
