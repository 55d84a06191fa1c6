#pragma once

// The program's file dialog for opening or saving a file: Qt's own file dialog (never the desktop's, so that
// the program can add controls and follow what the user does), and a window (CWnd) whose controls report to
// it.
//
// The detail view's columns are as wide as their contents, the names taking the width left.
//
// Beside the file list lies the side panel, where a subclass creates its own controls (OnInitDialog); it is
// empty and takes no room until the subclass gives it a width. Three hooks follow the user: OnFileNameChange
// when another file is selected, OnFolderChange when the dialog enters a folder, and OnFileNameOK
// when a name is about to be accepted, after the dialog's own checks (existence, overwriting), which may
// refuse it and keep the dialog open. The question about overwriting asks about the files that the name
// stands for (FilesSavedAs), which for some callers are not the name alone.

#include "platform/ui/Wnd.h"

#include <QFileDialog>

#include <string>
#include <string_view>
#include <vector>

class QItemSelectionModel;

// The dialog asks before an existing file is chosen to be saved over.
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
// No read-only check box: Qt's dialog has none, so the flag changes nothing; callers pass it as they always
// do.
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
// Only an existing file is accepted.
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

class CFileDialog : public QFileDialog, public CWnd {
public:
    // openFileDialog TRUE makes an open dialog, FALSE a save dialog. defaultExt (without the dot; null or
    // empty for none) is added to a name typed without an extension; fileName (null for none) is the name
    // proposed; flags are OFN_* bits; filter is described in FileDialogFilter.h (null shows every file);
    // parent is the window the dialog is modal over (may be null). Texts are UTF-8.
    explicit CFileDialog(BOOL openFileDialog, const char* defaultExt = nullptr,
                         const char* fileName = nullptr, DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         const char* filter = nullptr, CWnd* parent = nullptr);
    ~CFileDialog() override;

    // The folder the dialog shows; call before DoModal.
    void SetInitialFolder(std::string_view folder);

    // Runs OnInitDialog, then the dialog modally: IDOK when a name was accepted, else IDCANCEL.
    virtual int DoModal();

    // The full path (UTF-8): of the file selected during the run, of the accepted file once a name is being
    // accepted and after IDOK; empty before anything was chosen and while no file is selected.
    std::string GetPathName() const { return m_pathName; }

protected:
    // The strip beside the file list for the subclass's controls, placed in its coordinates; the subclass
    // gives it its width (setFixedWidth).
    QWidget& SidePanel() const { return *m_sidePanel; }

    // Runs before each modal run, with the side panel in place; nothing by default. TRUE.
    virtual BOOL OnInitDialog();
    // A name is being accepted (GetPathName answers it): TRUE refuses it and the dialog stays open; FALSE by
    // default.
    virtual BOOL OnFileNameOK();
    // Another file was selected (GetPathName answers it; a folder is no file); nothing by default.
    virtual void OnFileNameChange();
    // The files that saving under the name path writes, which the question about overwriting looks for
    // (OFN_OVERWRITEPROMPT): the file of that name by default.
    virtual std::vector<std::string> FilesSavedAs(const std::string& path) const;
    // The dialog entered a folder; nothing by default.
    virtual void OnFolderChange();

    // Acceptance passes OnFileNameOK first.
    void done(int result) override;

private:
    void SelectionChanged(const QItemSelectionModel& selection);
    // True when saving under the accepted name replaces nothing, or the user lets the first existing file
    // of FilesSavedAs be replaced; no question without OFN_OVERWRITEPROMPT or in an open dialog.
    bool MayReplaceExisting();

    QWidget* m_sidePanel;
    bool m_confirmOverwrite;
    bool m_inModalRun = false;
    bool m_widened = false;
    QString m_selectedFile;
    std::string m_pathName;
};
