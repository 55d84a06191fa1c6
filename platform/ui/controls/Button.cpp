/*
 * CButton is at once a QPushButton and a CWnd control, and the kind held in its style bits decides
 * how it behaves and paints. Push buttons paint as Qt draws them, check boxes and radio buttons
 * keep their state in m_check and paint through the style, group boxes let mouse events through,
 * and owner-drawn buttons are handed to DrawItem through COwnerDrawDC. A click advances an
 * automatic kind's state and then sends BN_CLICKED. Presses are followed through m_pressed with
 * the OnLeftButtonDown, OnLeftButtonUp and OnPressLost hooks, and hover and leave go out through
 * WindowProc once per TrackMouseEvent.
 */
#include "platform/ui/controls/Button.h"

#include "platform/core/SystemColors.h"
#include "platform/ui/controls/OwnerDrawDC.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

#include <algorithm>
#include <vector>

// Not attached: the button has no window until Create or CreateControl places it.
CButton::CButton() : CWnd(this, /*attached=*/false) {
    // Moves without a button held are needed for hover reports.
    setMouseTracking(true);
    // SetStyle turns auto-default back on for push kinds.
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] { OnClicked(); });
}

// Fails without a parent that has a window; CreateControl then sets parent, style, text and
// geometry in that order.
BOOL CButton::Create(std::string_view text, DWORD style, const CRect& rect, CWnd* parentWnd, UINT id) {
    return parentWnd && parentWnd->HasWindow() &&
           CreateControl(*parentWnd->Widget(), static_cast<int>(id), style, rect, &text);
}

void CButton::SetStyle(DWORD style) {
    CWnd::SetStyle(style);
    const DWORD kind = Kind();
    const bool isPush = kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON;
    setAutoDefault(isPush);
    setDefault(kind == BS_DEFPUSHBUTTON);
    // Only check boxes and radio buttons keep a check state, so push buttons always paint with
    // m_check unchecked.
    if (!IsCheckKind() && !IsRadioKind())
        m_check = BST_UNCHECKED;
    const bool isGroupBox = kind == BS_GROUPBOX;
    // Group boxes pass the mouse on to the widgets underneath and never take the focus.
    setAttribute(Qt::WA_TransparentForMouseEvents, isGroupBox);
    if (isGroupBox)
        setFocusPolicy(Qt::NoFocus);
    else
        setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    setEnabled((style & WS_DISABLED) == 0);
    // A button without a parent yet would show as a window of its own; its maker shows it once placed.
    if (parentWidget())
        setVisible((style & WS_VISIBLE) != 0);
    update();
}

void CButton::SetWindowText(std::string_view text) {
    setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

std::string CButton::GetWindowText() const {
    return text().toStdString();
}

void CButton::SetCheck(int check) {
    if (!IsCheckKind() && !IsRadioKind())
        return;
    // Clamped to the kind's range: SetCheck(BST_INDETERMINATE) on a two-state check box gives
    // BST_CHECKED. Push buttons ignore it.
    const int maximum = (Kind() == BS_3STATE || Kind() == BS_AUTO3STATE) ? BST_INDETERMINATE : BST_CHECKED;
    m_check = std::clamp(check, BST_UNCHECKED, maximum);
    update();
}

int CButton::GetState() const {
    return m_check | (isDown() ? BST_PUSHED : 0) | (hasFocus() ? BST_FOCUS : 0);
}

// Draws nothing; owner-drawn subclasses override it.
void CButton::DrawItem(DRAWITEMSTRUCT*) {}

// Unlike CWnd's, the hover waits for the next mouse move, and no window is needed.
BOOL CButton::TrackMouseEvent() {
    m_hoverRequested = true;
    m_leaveRequested = true;
    return TRUE;
}

bool CButton::IsCheckKind() const {
    const DWORD kind = Kind();
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}

bool CButton::IsRadioKind() const {
    return Kind() == BS_RADIOBUTTON || Kind() == BS_AUTORADIOBUTTON;
}

bool CButton::event(QEvent* event) {
    // PreTranslateMessage can stop any event before it is handled here or by Qt.
    if (PreTranslateMessage(event))
        return true;
    switch (event->type()) {
    case QEvent::Leave:
        // A leave also cancels a hover still waiting for a move.
        if (m_leaveRequested) {
            m_leaveRequested = false;
            m_hoverRequested = false;
            WindowProc(WM_MOUSELEAVE, 0, 0);
        }
        break;
    // After these the left button's release cannot reach the button, so its press ends here.
    case QEvent::UngrabMouse:
    case QEvent::Hide:
    case QEvent::HideToParent:
    case QEvent::ParentChange:
        LosePress();
        break;
    case QEvent::EnabledChange:
        if (!isEnabled())
            LosePress();
        break;
    default:
        break;
    }
    // Handled events still reach QPushButton.
    return QPushButton::event(event);
}

// A double click reaches here as well (the widget's default double-click handling presses again), but only
// a plain press counts as a new one.
void CButton::mousePressEvent(QMouseEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && event->button() == Qt::LeftButton) {
        m_pressed = true;
        OnLeftButtonDown();
    }
    QPushButton::mousePressEvent(event);
}

void CButton::mouseReleaseEvent(QMouseEvent* event) {
    // Guards against the click handler destroying the button inside the base call.
    const QPointer<QPushButton> alive(this);
    QPushButton::mouseReleaseEvent(event);
    // The click's handler may have destroyed the button with its dialog.
    if (!alive || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    OnLeftButtonUp();
}

void CButton::mouseMoveEvent(QMouseEvent* event) {
    // A release the button never saw (it went to a popup or another window) ends the press here.
    if (m_pressed && !(event->buttons() & Qt::LeftButton))
        LosePress();
    QPushButton::mouseMoveEvent(event);
    // The hover goes out on the first move after TrackMouseEvent.
    if (m_hoverRequested) {
        m_hoverRequested = false;
        WindowProc(WM_MOUSEHOVER, 0, 0);
    }
}

void CButton::LosePress() {
    if (!m_pressed)
        return;
    m_pressed = false;
    // With the button no longer down, the widget's later release ends no click.
    setDown(false);
    OnPressLost();
}

void CButton::OnClicked() {
    AdvanceAutoState();
    NotifyParent(BN_CLICKED);
}

void CButton::AdvanceAutoState() {
    switch (Kind()) {
    case BS_AUTOCHECKBOX:
        // From indeterminate this gives checked. BS_AUTO3STATE cycles 0, 1, 2, 0.
        m_check = m_check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        break;
    case BS_AUTO3STATE:
        m_check = (m_check + 1) % 3;
        break;
    case BS_AUTORADIOBUTTON:
        // The rest of the group is cleared before this one is checked, so exactly one auto radio
        // stays checked.
        ClearGroupRadios();
        m_check = BST_CHECKED;
        break;
    default:
        return;
    }
    update();
}

// The group run: from the nearest sibling window at or before this one that starts a group (WS_GROUP) to
// the next one that starts another, in the parent's child order, which is the template's.
void CButton::ClearGroupRadios() {
    const QWidget* parent = parentWidget();
    if (!parent)
        return;
    std::vector<CWnd*> siblings;
    // Only children with a registered window count, in the parent's child order.
    for (const QObject* child : parent->children())
        if (CWnd* window = child->isWidgetType() ? FromWidget(static_cast<const QWidget*>(child)) : nullptr)
            siblings.push_back(window);
    const auto self = std::ranges::find(siblings, static_cast<CWnd*>(this));
    if (self == siblings.end())
        return;
    auto first = self;
    // Siblings A (WS_GROUP), B, C, D (WS_GROUP), E: from C the run is A to C; from D it is D and
    // E.
    while (first != siblings.begin() && !((*first)->GetStyle() & WS_GROUP))
        --first;
    auto last = self + 1;
    while (last != siblings.end() && !((*last)->GetStyle() & WS_GROUP))
        ++last;
    for (auto it = first; it != last; ++it)
        if (auto* radio = dynamic_cast<CButton*>(*it);
            radio && radio != this && radio->Kind() == BS_AUTORADIOBUTTON)
            radio->SetCheck(BST_UNCHECKED);
}

void CButton::paintEvent(QPaintEvent* event) {
    const DWORD kind = Kind();
    if (kind == BS_OWNERDRAW) {
        PaintOwnerDrawn();
        return;
    }
    // Push buttons, and check or radio kinds with BS_PUSHLIKE, look like push buttons; a checked
    // push-like one is drawn held in with State_On.
    const bool looksPushed = (!IsCheckKind() && !IsRadioKind()) || (GetStyle() & BS_PUSHLIKE);
    if (looksPushed && m_check != BST_CHECKED && kind != BS_GROUPBOX) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    if (kind == BS_GROUPBOX) {
        QStyleOptionGroupBox option;
        option.initFrom(this);
        option.text = text();
        option.textAlignment = Qt::AlignLeft;
        option.subControls = QStyle::SC_GroupBoxFrame;
        // Without text only the frame is drawn, with no label gap.
        if (!text().isEmpty())
            option.subControls |= QStyle::SC_GroupBoxLabel;
        option.lineWidth = 1;
        style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
        return;
    }
    if (looksPushed) {
        QStyleOptionButton option;
        initStyleOption(&option);
        option.state |= QStyle::State_On;
        style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
        return;
    }
    QStyleOptionButton option;
    option.initFrom(this);
    option.text = text();
    option.state |= m_check == BST_CHECKED         ? QStyle::State_On
                    : m_check == BST_INDETERMINATE ? QStyle::State_NoChange
                                                   : QStyle::State_Off;
    if (isDown())
        option.state |= QStyle::State_Sunken;
    style()->drawControl(IsRadioKind() ? QStyle::CE_RadioButton : QStyle::CE_CheckBox, &option, &painter,
                         this);
}

// Drawn as the desktop hands an owner-drawn button its item: the button's font, COLOR_BTNTEXT on
// COLOR_BTNFACE, the whole client area, and the state it is in.
void CButton::PaintOwnerDrawn() {
    QPainter painter(this);
    COwnerDrawDC dc(painter, *this, GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNFACE));
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID());
    item.itemID = 0;
    item.itemAction = ODA_DRAWENTIRE;
    // Pressed, focused and disabled states are combined into the item state.
    item.itemState =
        (isDown() ? ODS_SELECTED : 0) | (hasFocus() ? ODS_FOCUS : 0) | (isEnabled() ? 0 : ODS_DISABLED);
    item.hwndItem = this;
    item.pDC = &dc;
    item.rcItem = {0, 0, width(), height()};
    DrawItem(&item);
}
