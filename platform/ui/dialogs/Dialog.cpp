/*
 * Builds a dialog window from its template and runs it modally, modelessly or as a child. DoModal,
 * Create and CreateInside all go through BuildWindow (size, frame, style, caption, then the
 * template's controls), then RunInitDialog, then FitToContents, in that order, so the controls are
 * filled before the dialog widens for them. EndDialog either ends a running window or, when called
 * before it runs, leaves its code in m_endedEarly and m_earlyResult for DoModal and CreateWindow
 * to check. Enter, Escape and the close button all turn into WM_COMMAND through SendCommand, so
 * the message map routes IDOK and IDCANCEL to the virtual OnOK and OnCancel.
 */
#include "platform/ui/dialogs/Dialog.h"

#include "platform/core/WindowStyles.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "platform/ui/dialogs/DialogBuilder.h"
#include "platform/ui/dialogs/DialogContentFit.h"
#include "platform/ui/dialogs/DialogTemplate.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The size is passed explicitly, so a view that is not null-terminated converts exactly.
QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A push button (plain or default) among the template's buttons; check boxes, radio buttons, group boxes and
// owner-drawn buttons are not.
QAbstractButton* AsPushButton(CWnd* window) {
    if (!window)
        return nullptr;
    // Only the style's type bits tell a push button from the template's other button kinds; the
    // cast then makes sure the widget can be clicked.
    const DWORD kind = window->GetStyle() & BS_TYPEMASK;
    if (kind != BS_PUSHBUTTON && kind != BS_DEFPUSHBUTTON)
        return nullptr;
    return dynamic_cast<QAbstractButton*>(window->Widget());
}

} // namespace

CDialog::CDialog(int templateId, CWnd* parent)
    : QDialog(nullptr), CWnd(this, /*attached=*/false), m_templateId(templateId), m_parent(parent) {}

CDialog::~CDialog() = default;

// Chains to CWnd's map, so any command not listed here still reaches it; derived dialogs override
// OnOK and OnCancel rather than these entries.
const MessageMap* CDialog::ThisMessageMap() {
    static constexpr MessageMapEntry kEntries[] = {
        OnCommand<IDOK, &CDialog::OnOK>(),
        OnCommand<IDCANCEL, &CDialog::OnCancel>(),
    };
    static constexpr MessageMap kMap{&CWnd::ThisMessageMap, kEntries};
    return &kMap;
}

// The window is built only on the first run; later runs reuse it. Example: OnInitDialog calls
// EndDialog(IDCANCEL) while the dialog is hidden, so m_endedEarly turns true and DoModal answers
// IDCANCEL without calling exec.
int CDialog::DoModal() {
    if (!HasWindow()) {
        const DialogTemplate* dialogTemplate = FindDialogTemplate(m_templateId);
        // A parent without a window counts as none, and the dialog becomes a top-level window.
        QWidget* parentWidget = m_parent && m_parent->HasWindow() ? m_parent->Widget() : nullptr;
        if (!dialogTemplate || !BuildWindow(*dialogTemplate, parentWidget, WindowKind::Modal))
            return -1;
    }
    // Reset before each run, so an early end from an earlier run does not end this one.
    m_endedEarly = false;
    RunInitDialog();
    if (m_endedEarly)
        return m_earlyResult;
    // Runs after OnInitDialog, since the contents it filled decide how much room the controls
    // need.
    FitToContents();
    // Tells EndDialog that exec is running, so it ends the run with done.
    m_inModalRun = true;
    const int result = exec();
    m_inModalRun = false;
    return result;
}

BOOL CDialog::Create(int templateId, CWnd* parent) {
    const DialogTemplate* dialogTemplate = FindDialogTemplate(templateId);
    if (!dialogTemplate)
        return FALSE;
    m_parent = parent;
    QWidget* parentWidget = parent && parent->HasWindow() ? parent->Widget() : nullptr;
    // WS_CHILD in the template makes a child dialog; a child without a parent window fails in
    // BuildWindow.
    const WindowKind kind = (dialogTemplate->style & WS_CHILD) ? WindowKind::Child : WindowKind::Modeless;
    return CreateWindow(templateId, parentWidget, kind, (dialogTemplate->style & WS_VISIBLE) != 0);
}

BOOL CDialog::CreateInside(QWidget& container) {
    return CreateWindow(m_templateId, &container, WindowKind::Child, true);
}

BOOL CDialog::CreateWindow(int templateId, QWidget* parent, WindowKind kind, bool show) {
    const DialogTemplate* dialogTemplate = FindDialogTemplate(templateId);
    // A dialog is built once; a second Create is refused.
    if (!dialogTemplate || HasWindow())
        return FALSE;
    m_templateId = templateId;
    if (!BuildWindow(*dialogTemplate, parent, kind))
        return FALSE;
    m_endedEarly = false;
    RunInitDialog();
    // Ended from OnInitDialog: the window exists, so this still succeeds, but it is neither fitted
    // nor shown.
    if (m_endedEarly)
        return TRUE;
    FitToContents();
    if (show)
        QDialog::show();
    return TRUE;
}

BOOL CDialog::BuildWindow(const DialogTemplate& dialogTemplate, QWidget* parent, WindowKind kind) {
    // Only a child needs a widget to sit inside; the other kinds may be top-level.
    if (kind == WindowKind::Child && !parent)
        return FALSE;
    // The same base units convert the dialog and its items, so their pixel rectangles agree.
    const DialogBaseUnits units = DialogBaseUnits::OfApplicationFont();
    const CRect rect = units.ToPixels(dialogTemplate.rect);
    // Only a child takes the template's position; a top-level dialog only takes its size.
    if (kind == WindowKind::Child) {
        setParent(parent);
        move(rect.left, rect.top);
        resize(rect.Width(), rect.Height());
    } else {
        // Reparenting resets the window kind, so a dialog keeps its own explicitly.
        setParent(parent, Qt::Dialog);
        // Only a dialog with a sizing frame lets the user change its size.
        if (dialogTemplate.style & WS_THICKFRAME)
            resize(rect.Width(), rect.Height());
        else
            setFixedSize(rect.Width(), rect.Height());
    }
    CWnd::SetStyle(dialogTemplate.style);
    setWindowTitle(ToQString(dialogTemplate.caption));
    Attach();
    BuildDialogItems(*this, dialogTemplate, units);
    return TRUE;
}

void CDialog::RunInitDialog() {
    // FALSE from OnInitDialog leaves the focus where it put it.
    if (!OnInitDialog())
        return;
    // Walks the focus chain from the dialog until it comes round to the dialog again; isAncestorOf
    // skips other windows' widgets, and isVisibleTo works before the dialog itself is shown.
    for (QWidget* widget = nextInFocusChain(); widget && widget != this; widget = widget->nextInFocusChain())
        if (isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() &&
            widget->isVisibleTo(this)) {
            widget->setFocus(Qt::TabFocusReason);
            return;
        }
}

void CDialog::FitToContents() {
    // Only a dialog that grew records its width; otherwise GetContentWidth stays 0.
    if (FitDialogToContents(*this) > 0)
        m_contentWidth = width();
}

void CDialog::EndDialog(int result) {
    // done ends exec, or hides a modeless dialog that is shown.
    if (m_inModalRun || isVisible()) {
        done(result);
        return;
    }
    // Before the window runs or is shown, done would be lost, so the code is kept for DoModal to
    // answer.
    m_endedEarly = true;
    m_earlyResult = result;
}

BOOL CDialog::OnInitDialog() {
    // Loading direction: DoDataExchange's DDX_Control calls swap the placeholders for the member
    // controls here.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL save) {
    CDataExchange exchange(this, save);
    DoDataExchange(&exchange);
    // Answers TRUE whatever DoDataExchange did, so OnOK always goes on to EndDialog.
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::SetDlgItemText(int id, std::string_view text) {
    // An id with no control is ignored; GetDlgItemText then answers an empty string.
    if (CWnd* item = GetDlgItem(id))
        item->SetWindowText(text);
}

std::string CDialog::GetDlgItemText(int id) const {
    const CWnd* item = GetDlgItem(id);
    return item ? item->GetWindowText() : std::string();
}

void CDialog::GotoDlgCtrl(CWnd* control) {
    if (!control || !control->HasWindow())
        return;
    control->SetFocus();
    // Only an edit backed by a QLineEdit has its text selected.
    if (auto* edit = dynamic_cast<QLineEdit*>(control->Widget()))
        edit->selectAll();
}

bool CDialog::event(QEvent* event) {
    // PreTranslateMessage sees every event first; TRUE consumes it.
    if (PreTranslateMessage(event))
        return true;
    // A push button in a dialog would take Enter for itself; the dialog decides what Enter presses.
    if (event->type() == QEvent::ChildPolished)
        if (auto* button = dynamic_cast<QPushButton*>(static_cast<QChildEvent*>(event)->child()))
            button->setAutoDefault(false);
    return QDialog::event(event);
}

void CDialog::keyPressEvent(QKeyEvent* event) {
    // The keypad modifier is ignored, so keypad Enter counts; Shift+Return goes on to QDialog.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        PressDefaultButton();
        return;
    }
    if (plain && event->key() == Qt::Key_Escape) {
        // Sent as a command instead of QDialog's own Escape handling, so OnCancel decides.
        SendCommand(IDCANCEL);
        return;
    }
    QDialog::keyPressEvent(event);
}

void CDialog::reject() {
    SendCommand(IDCANCEL);
}

void CDialog::PressDefaultButton() {
    QAbstractButton* button = nullptr;
    // The control that has, or will have when the window is active, the keyboard focus.
    if (QWidget* focus = focusWidget(); focus && isAncestorOf(focus))
        button = AsPushButton(FromWidget(focus));
    if (!button)
        for (QObject* child : children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            CWnd* window = widget ? FromWidget(widget) : nullptr;
            if (window && (window->GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON && AsPushButton(window)) {
                button = AsPushButton(window);
                break;
            }
        }
    if (!button) {
        SendCommand(IDOK);
        return;
    }
    // A disabled button beeps instead of falling back to IDOK.
    if (button->isEnabled())
        button->click();
    else
        platform::Shell().Beep();
}

void CDialog::SendCommand(int id) {
    // Looks like a click on a button with that id: id in the low word, BN_CLICKED in the high
    // word, no control handle.
    SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0);
}
