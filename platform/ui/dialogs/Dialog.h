#pragma once

// A dialog window built from a dialog template (DialogTemplate.h): modal (DoModal), modeless, or a child of
// another window (a property page, a dialog bar) when its template has WS_CHILD.
//
// Building creates one placeholder control per template item; the dialog's own member controls take their
// placeholders' places in DoDataExchange through DDX_Control, which OnInitDialog's UpdateData(FALSE) runs.
// Controls tell the dialog of their notifications as WM_COMMAND and WM_NOTIFY through its message map; the
// commands IDOK and IDCANCEL run the virtual OnOK and OnCancel. Enter presses the focused push button, else
// the default push button (BS_DEFPUSHBUTTON), else sends IDOK; Escape and the window's close button send
// IDCANCEL.
//
// Once OnInitDialog has filled the controls, the dialog makes room for those whose contents need more width
// than the template gives them (DialogContentFit.h), before it is shown.
//
// The window, once built, lasts as long as the object: a second modal run shows it again and runs
// OnInitDialog again on the controls as they are.

#include "platform/core/ShellServices.h"
#include "platform/ui/Wnd.h"

#include <QDialog>

#include <string>
#include <string_view>

class CDataExchange;
struct DialogTemplate;

class CDialog : public QDialog, public CWnd {
public:
    // The dialog of that template; parent (may be null) is the window it is modal over or a child of.
    explicit CDialog(int templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Builds the window, runs OnInitDialog and then the dialog modally; answers the code EndDialog was given
    // (IDOK, IDCANCEL...), or -1 when the template does not exist.
    virtual int DoModal();
    // Builds the window without a modal run (modeless, or a child when the template has WS_CHILD), runs
    // OnInitDialog and shows it when the template has WS_VISIBLE; FALSE when the template does not exist or
    // the window exists already.
    BOOL Create(int templateId, CWnd* parent = nullptr);
    // Ends the modal run with result; a modeless dialog is hidden. Called from OnInitDialog, the modal run
    // does not start.
    void EndDialog(int result);

    // Moves the values between the controls and the members: save TRUE reads the controls.
    BOOL UpdateData(BOOL save = TRUE);

    void SetDlgItemText(int id, std::string_view text);
    std::string GetDlgItemText(int id) const;
    // Gives the control the keyboard focus; an edit has its whole text selected.
    void GotoDlgCtrl(CWnd* control);

    int GetTemplateId() const { return m_templateId; }

    // A child dialog that grew to its controls' contents: its width since; 0 when it did not grow.
    int GetContentWidth() const override { return m_contentWidth; }

    // Saves the controls' values (UpdateData(TRUE)), then ends the dialog with IDOK.
    virtual void OnOK();
    // Ends the dialog with IDCANCEL.
    virtual void OnCancel();

    static const MessageMap* ThisMessageMap();

protected:
    // Builds the window as a child of container whatever the template's style (a property page in its
    // sheet), runs OnInitDialog and shows it; FALSE when the template does not exist or the window exists.
    BOOL CreateInside(QWidget& container);

    // Runs after the controls exist and before the dialog is shown: binds the members (UpdateData(FALSE)).
    // TRUE gives the focus to the first control reached by Tab.
    virtual BOOL OnInitDialog();
    // Binds members to controls and moves values (DDX_Control...); nothing by default.
    virtual void DoDataExchange(CDataExchange* pDX);

    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The window's close button and Qt's own rejections send IDCANCEL, so OnCancel decides.
    void reject() override;

private:
    enum class WindowKind { Modal, Modeless, Child };

    BOOL BuildWindow(const DialogTemplate& dialogTemplate, QWidget* parent, WindowKind kind);
    // Builds, runs OnInitDialog, and shows the window when show holds and OnInitDialog did not end it.
    BOOL CreateWindow(int templateId, QWidget* parent, WindowKind kind, bool show);
    void RunInitDialog();
    void FitToContents();
    void PressDefaultButton();
    void SendCommand(int id);

    int m_templateId;
    CWnd* m_parent;
    bool m_inModalRun = false;
    // EndDialog's code when it was called before the modal run began.
    int m_earlyResult = 0;
    bool m_endedEarly = false;
    int m_contentWidth = 0;
};
