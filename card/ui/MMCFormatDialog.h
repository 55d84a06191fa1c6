#pragma once

// "Форматирование карты памяти" (template 506): prepares a memory card for the recorder. It lists the
// removable volumes with their sizes, lets the user size the data file and its sections, has the card
// formatted once the user agrees to lose what it holds, and then has the worker CreateDataFileThread create
// data.rgd on it, each step logged as a line of the log. It also ejects the card.
//
// The worker gets a copy of the job and the dialog touches nothing it uses; while it runs the controls that
// could change the card or the sizes are disabled, "Начать" reads "Остановить" and stops it, and the dialog
// refuses to close. Its final message (UM_FORMAT_DONE) ends formatting; the dialog never waits for it.

#include "card/CardFileSizes.h"
#include "card/CreateDataFile.h"
#include "controls/KorvButton.h"
#include "controls/KorvListBox.h"
#include "controls/KorvListCtrl.h"
#include "controls/KorvOwnUpdate.h"
#include "controls/KorvSpinButtonCtrl.h"
#include "controls/KorvUIEditWithSpin.h"
#include "platform/core/WorkerThread.h"
#include "platform/ui/controls/ProgressCtrl.h"
#include "platform/ui/dialogs/Dialog.h"

#include <cstdint>
#include <string>
#include <vector>

class MMCFormatDialog : public CDialog {
public:
    explicit MMCFormatDialog(CWnd* parent = nullptr);
    ~MMCFormatDialog() override;

protected:
    static const MessageMap* ThisMessageMap();
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    // A listed removable volume: its mount point and its space as last measured.
    struct Drive {
        std::string Root;
        std::uint64_t TotalBytes = 0;
        std::uint64_t FreeBytes = 0;
    };

    LRESULT OnButtonClicked(WPARAM id, LPARAM lParam);
    LRESULT OnEditChange(WPARAM id, LPARAM lParam);
    LRESULT OnListSelChange(WPARAM id, LPARAM lParam);
    LRESULT OnProgressRange(WPARAM upper, LPARAM lParam);
    LRESULT OnProgressPos(WPARAM position, LPARAM lParam);
    LRESULT OnStatusText(WPARAM wParam, LPARAM text);
    LRESULT OnFormatDone(WPARAM wParam, LPARAM result);

    bool ControlsExist() const;
    void SetUpToolTips();
    void SetUpDriveColumns();
    // Widens each column of the drive list to its header and its longest cell.
    void FitDriveColumns();
    void ListDrives();
    void ShowDrive(int row);
    // The selected row, -1 for none.
    int SelectedRow() const;
    void TakeFileSizeFromDrive();
    // The sizes as the fields and buttons hold them.
    CardFileLayout Layout() const;
    // Cuts a file size larger than the selected volume, with the warning, and shows the data ring left.
    void ShowDataRing();
    void EnableSection(CKorvButton& box, CKorvUIEditWithSpin& size, CKorvSpinButtonCtrl& spin);
    void WriteValue(CKorvUIEdit& edit, std::uint32_t value);
    void Log(const char* line);
    void StartOrStopFormatting();
    // Asks the user and formats the card of row, whose mount point and space are read again; false when the
    // user declined or the card was not formatted.
    bool FormatDrive(int row);
    void StartWriter(CreateDataFileJob job);
    void EnableControls(BOOL enable);
    void EjectDrive();
    void EndIfIdle();

    std::vector<Drive> m_drives;
    KorvOwnUpdate m_ownUpdate;

    CKorvListCtrl m_driveList;
    CKorvButton m_ejectButton;
    CKorvButton m_refreshButton;
    CProgressCtrl m_progress;
    CKorvListBox m_log;
    CKorvUIEditWithSpin m_fileSizeEdit;
    CKorvSpinButtonCtrl m_fileSizeSpin;
    CKorvButton m_batCheck;
    CKorvUIEditWithSpin m_batSizeEdit;
    CKorvSpinButtonCtrl m_batSizeSpin;
    CKorvButton m_sessions100;
    CKorvButton m_sessions500;
    CKorvButton m_sessions1000;
    CKorvButton m_extCheck;
    CKorvUIEditWithSpin m_extSizeEdit;
    CKorvSpinButtonCtrl m_extSizeSpin;
    CKorvUIEdit m_datSizeEdit;
    CKorvButton m_startButton;
    CKorvButton m_closeButton;

    // Set while the worker may run, cleared by its final message; declared last, so that a worker still
    // returning is joined before the dialog's members go.
    bool m_formatting = false;
    platform::WorkerThread m_worker;
};
