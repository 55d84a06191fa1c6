/*
 * Runs the main window's status bar: the status text, the progress bar, five mouse-mode buttons,
 * the measured interval as a period and a frequency, and eight navigation buttons. Create measures
 * the template's control groups once. On each resize PlaceGroups moves whole groups into rows, and
 * heightForWidth reports the height those rows need. Button messages become messages to the main
 * window: the rewind buttons act on press and the others on click. Every handler and setter first
 * checks CanAct, so a call made before the posted init has bound the controls does nothing.
 */
#include "shell/TavikStatusBar.h"

#include "messages/PrivateMessages.h"
#include "platform/core/MainWindow.h"
#include "platform/core/RegisteredMessages.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "resources/dialogs/DialogIds.h"
#include "session/settings/ProgramGlobals.h"

#include <QResizeEvent>

#include <algorithm>
#include <cinttypes>
#include <climits>
#include <cstdio>

namespace {

constexpr std::int64_t kMicrosecondsPerHour = 3'600'000'000;
constexpr std::int64_t kMicrosecondsPerMinute = 60'000'000;
constexpr std::int64_t kMicrosecondsPerSecond = 1'000'000;
constexpr std::int64_t kMicrosecondsPerMillisecond = 1'000;

struct ButtonLook {
    int id;
    UINT icon;
    const char* tip;
};

// Entry i is bound to m_modeButtons[i], and SetMouseMode checks button i for mode i + 1.
// OnButtonClicked derives that same mode by subtracting the id from IDC_SB_MODE_SELECT.
constexpr std::array<ButtonLook, 5> kModeLooks{{
    {IDC_SB_MODE_SELECT, 620, "Выбор.../S"},
    {IDC_SB_MODE_SELECT + 1, 621, "Просмотр.../H"},
    {IDC_SB_MODE_SELECT + 2, 622, "Увеличить.../+"},
    {IDC_SB_MODE_SELECT + 3, 623, "Уменьшить.../-"},
    {IDC_SB_MODE_MEASURE, 624, "Режим измерения.../Z"},
}};

// By id, from 2106.
constexpr std::array<ButtonLook, 8> kMoveLooks{{
    {IDC_SB_GO_HOME, 625, "В начало сессии..."},
    {IDC_SB_PAGE_LEFT, 626, "Предыдущий экран..."},
    {IDC_SB_PAGE_RIGHT, 629, "Следующий экран..."},
    {IDC_SB_GO_END, 630, "В конец сессии..."},
    {IDC_SB_SCROLL_BACK, 628, "Перемотка..."},
    {IDC_SB_SCROLL_FORWARD, 627, "Перемотка..."},
    {IDC_SB_PREV_LABEL, 631, "Переход к предыдущей метке..."},
    {IDC_SB_NEXT_LABEL, 632, "Переход к следующей метке..."},
}};

// What a click on a navigation button asks of the main window; the rewind buttons act only while held.
UINT ClickMessageOf(int id) {
    // The rewind ids, and any id not listed, give 0, which OnButtonClicked treats as no message.
    switch (id) {
    case IDC_SB_GO_HOME:
        return UM_GO_HOME;
    case IDC_SB_PAGE_LEFT:
        return UM_PAGE_LEFT;
    case IDC_SB_PAGE_RIGHT:
        return UM_PAGE_RIGHT;
    case IDC_SB_GO_END:
        return UM_GO_END;
    case IDC_SB_PREV_LABEL:
        return UM_PREV_LABEL;
    case IDC_SB_NEXT_LABEL:
        return UM_NEXT_LABEL;
    default:
        return 0;
    }
}

template <typename Button>
void SetLook(Button& button, const ButtonLook& look) {
    button.SetIconResource(look.icon);
    // SetToolTip takes a pointer to a std::string, so the literal is first copied into a local
    // one.
    const std::string tip = look.tip;
    button.SetToolTip(&tip, TRUE);
}

// The controls of the bar, not the windows it owns.
QList<QWidget*> ControlsOf(const QWidget& bar) {
    QList<QWidget*> controls;
    // Only direct children that are not windows of their own are counted, so a popup parented to
    // the bar is never moved with the rows.
    for (QWidget* child : bar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            controls.append(child);
    return controls;
}

// The groups of the template's one row, each from the first control right of where the one before ends:
// the status text and progress, the mouse modes, the measured interval, the navigation buttons.
QList<BarGroupExtent> GroupsOf(const CWnd& bar) {
    const CWnd* firstMode = bar.GetDlgItem(IDC_SB_MODE_SELECT);
    const CWnd* lastMode = bar.GetDlgItem(IDC_SB_MODE_MEASURE);
    const CWnd* firstMove = bar.GetDlgItem(IDC_SB_GO_HOME);
    // Without all three anchor controls the bar has no groups. In that case minimumSizeHint falls
    // back to the bar's template size.
    if (!firstMode || !lastMode || !firstMove)
        return {};
    // These three starts split the row into four groups: the controls left of the first mode
    // button, the mode buttons, the controls from the end of the last mode button, and the
    // controls from the first navigation button on.
    const int starts[] = {firstMode->Widget()->x(), lastMode->Widget()->geometry().right() + 1,
                          firstMove->Widget()->x()};
    // Each group starts as the extent {INT_MAX, INT_MIN}, so its first control sets both its left
    // and its end.
    QList<BarGroupExtent> groups(std::size(starts) + 1, BarGroupExtent{INT_MAX, INT_MIN});
    for (const QWidget* control : ControlsOf(*bar.Widget())) {
        // upper_bound counts the starts at or left of the control's x, which is its group index.
        // For example, with starts {200, 330, 500}, a control at x 340 falls in group 2 and a
        // control at x 200 in group 1.
        const auto group = std::ranges::upper_bound(starts, control->x()) - std::begin(starts);
        groups[group].left = std::min(groups[group].left, control->x());
        groups[group].end = std::max(groups[group].end, control->x() + control->width());
    }
    return groups;
}

void RepaintNow(CWnd& control) {
    // Invalidating and then updating paints the control at once, rather than waiting for the next
    // paint the toolkit schedules.
    control.Invalidate();
    control.UpdateWindow();
}

} // namespace

MeasureTexts MeasureTextsOf(std::int64_t microseconds) {
    // A negative interval is shown as zero.
    const std::int64_t interval = std::max<std::int64_t>(microseconds, 0);
    std::int64_t rest = interval;
    const std::int64_t hours = rest / kMicrosecondsPerHour;
    rest %= kMicrosecondsPerHour;
    const std::int64_t minutes = rest / kMicrosecondsPerMinute;
    rest %= kMicrosecondsPerMinute;
    const std::int64_t seconds = rest / kMicrosecondsPerSecond;
    rest %= kMicrosecondsPerSecond;
    const std::int64_t milliseconds = rest / kMicrosecondsPerMillisecond;
    rest %= kMicrosecondsPerMillisecond;
    char period[64];
    // The example 3,725,004,321 µs splits into 1 h, 2 min, 5 s, 4 ms and 321 µs and prints as
    // 01:02:05:004:321. Hours wider than two digits print in full.
    std::snprintf(period, sizeof period, "%02" PRId64 ":%02" PRId64 ":%02" PRId64 ":%03" PRId64 ":%03" PRId64,
                  hours, minutes, seconds, milliseconds, rest);
    // The frequency is one over the interval in hertz; 2,500 µs gives 400.000. An empty interval
    // shows 0 rather than being divided by.
    const double hertz = interval == 0 ? 0.0 : 1'000'000.0 / static_cast<double>(interval);
    char frequency[64];
    std::snprintf(frequency, sizeof frequency, "%0.3f", hertz);
    return {period, frequency};
}

CTavikStatusBar::CTavikStatusBar() : CTavikDialogBar(IDD_STATUS_BAR) {}

// The groups are taken from the controls at their places in the template's one row, before any moves.
BOOL CTavikStatusBar::Create(CWnd* parent) {
    if (!CTavikDialogBar::Create(parent))
        return FALSE;
    // The groups are measured right after the template is built, before any resize has moved a
    // control.
    m_groups = GroupsOf(*this);
    // Each group's offset starts at zero, which matches the template's positions, so the first
    // PlaceGroups moves controls from where the template put them.
    m_groupOffsets.fill(QPoint(), m_groups.size());
    // This lifts the fixed height set by the base Create, so the bar's height follows its width
    // through heightForWidth.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    return TRUE;
}

int CTavikStatusBar::heightForWidth(int width) const {
    // The result is the number of rows the groups need at this width, times the height of one row.
    return BarGroupRows(m_groups, width) * RowHeight();
}

QSize CTavikStatusBar::minimumSizeHint() const {
    if (m_groups.isEmpty())
        return CTavikDialogBar::minimumSizeHint();
    int widest = 0;
    for (const BarGroupExtent& group : m_groups)
        widest = std::max(widest, group.end - group.left);
    // The row's margin at the left, and as much at the right.
    const int width = widest + 2 * m_groups.front().left;
    // At this width the widest group just fits on a row, and the height is whatever rows the
    // groups then need.
    return {width, heightForWidth(width)};
}

void CTavikStatusBar::resizeEvent(QResizeEvent* event) {
    CTavikDialogBar::resizeEvent(event);
    PlaceGroups();
}

// A control's group is the one whose place it lies in now: a control bound to its template item in the
// meantime took the item's place.
void CTavikStatusBar::PlaceGroups() {
    // offsets holds each group's shift for the current width. Each control is moved by the
    // difference between its group's new shift and its group's current shift.
    const QList<QPoint> offsets = BarGroupOffsets(m_groups, width(), RowHeight());
    for (QWidget* control : ControlsOf(*this)) {
        // A control belongs to the group whose current place, the template extent shifted by the
        // stored offset and one row high, contains its centre. A control outside every place stays
        // where it is.
        const QPoint centre = control->geometry().center();
        for (qsizetype group = 0; group < m_groups.size(); ++group) {
            const QPoint& now = m_groupOffsets[group];
            const QRect place(m_groups[group].left + now.x(), now.y(),
                              m_groups[group].end - m_groups[group].left, RowHeight());
            if (place.contains(centre)) {
                control->move(control->pos() + offsets[group] - now);
                break;
            }
        }
    }
    // The offsets are kept so that the next resize moves each group from where it now stands.
    m_groupOffsets = offsets;
}

const MessageMap* CTavikStatusBar::ThisMessageMap() {
    static constexpr MessageMapEntry kEntries[] = {
        OnRegisteredMessage<&UWM_KORV_BUTTON_CLICKED, &CTavikStatusBar::OnButtonClicked>(),
        OnRegisteredMessage<&UWM_KORV_BUTTON_PRESSED, &CTavikStatusBar::OnButtonPressed>(),
    };
    static constexpr MessageMap kMap{&CTavikDialogBar::ThisMessageMap, kEntries};
    return &kMap;
}

void CTavikStatusBar::DoDataExchange(CDataExchange* pDX) {
    CTavikDialogBar::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SB_STATUS_TEXT, m_statusText);
    DDX_Control(pDX, IDC_SB_PROGRESS, m_progress);
    // The mode and navigation buttons are bound in table order, which pairs each button with its
    // id, icon and tip.
    for (std::size_t mode = 0; mode < m_modeButtons.size(); ++mode)
        DDX_Control(pDX, kModeLooks[mode].id, m_modeButtons[mode]);
    DDX_Control(pDX, IDC_SB_PERIOD, m_period);
    DDX_Control(pDX, IDC_SB_FREQUENCY, m_frequency);
    for (std::size_t button = 0; button < m_moveButtons.size(); ++button)
        DDX_Control(pDX, kMoveLooks[button].id, m_moveButtons[button]);
}

bool CTavikStatusBar::CanAct() const {
    // The answer is true only when every bound control has a window, as it does once the posted
    // init's data exchange has run.
    if (!HaveWindows({&m_statusText, &m_progress, &m_period, &m_frequency}))
        return false;
    return std::ranges::all_of(m_modeButtons, [](const CWnd& button) { return button.HasWindow(); }) &&
           std::ranges::all_of(m_moveButtons, [](const CWnd& button) { return button.HasWindow(); });
}

void CTavikStatusBar::OnDialogBarInit() {
    if (!CanAct())
        return;
    for (std::size_t mode = 0; mode < m_modeButtons.size(); ++mode) {
        // Only the first mode, select, starts checked. The main window is then told the same mode,
        // so its state matches the buttons.
        m_modeButtons[mode].SetState(mode == 0 ? TRUE : FALSE);
        SetLook(m_modeButtons[mode], kModeLooks[mode]);
    }
    for (std::size_t button = 0; button < m_moveButtons.size(); ++button)
        SetLook(m_moveButtons[button], kMoveLooks[button]);
    Invalidate();
    SendToMainWindow(UM_SET_MOUSE_MODE, MOUSE_MODE_SELECT);
    SetMouseMode(1);
}

void CTavikStatusBar::SetStatusText(std::string_view text) {
    if (!CanAct())
        return;
    m_statusText.SetWindowText(text);
    RepaintNow(m_statusText);
}

void CTavikStatusBar::SetProgressRange(int upper) {
    if (CanAct())
        m_progress.SetRange32(0, upper);
}

void CTavikStatusBar::SetProgressPos(int position) {
    if (!CanAct())
        return;
    m_progress.SetPos(position);
    RepaintNow(m_progress);
}

void CTavikStatusBar::SetMouseMode(int mode) {
    if (!CanAct())
        return;
    // A mode outside 2 to 5 falls back to 1, the select button; for example, 0 or 7 checks the
    // first button.
    const int checked = mode >= 2 && mode <= 5 ? mode : 1;
    for (std::size_t index = 0; index < m_modeButtons.size(); ++index)
        m_modeButtons[index].SetState(static_cast<int>(index) + 1 == checked ? TRUE : FALSE);
}

void CTavikStatusBar::ShowMeasure(std::int64_t microseconds) {
    if (!CanAct())
        return;
    const MeasureTexts texts = MeasureTextsOf(microseconds);
    // Both edits are enabled again if ClearMeasure disabled them earlier.
    for (CKorvFlatEdit* edit : {&m_period, &m_frequency})
        if (!edit->IsWindowEnabled())
            edit->EnableWindow(TRUE);
    m_period.SetWindowText(texts.period);
    RepaintNow(m_period);
    m_frequency.SetWindowText(texts.frequency);
    RepaintNow(m_frequency);
}

void CTavikStatusBar::ClearMeasure() {
    if (!CanAct())
        return;
    // Both edits stay empty and disabled until the next ShowMeasure.
    for (CKorvFlatEdit* edit : {&m_period, &m_frequency}) {
        edit->SetWindowText("");
        edit->EnableWindow(FALSE);
    }
}

LRESULT CTavikStatusBar::OnButtonClicked(WPARAM id, LPARAM) {
    if (!CanAct())
        return 0;
    const int button = static_cast<int>(id);
    if (button >= IDC_SB_MODE_SELECT && button <= IDC_SB_MODE_MEASURE) {
        // The mode ids map in order to modes 1 to 5; for example, the third button gives mode 3.
        // The main window is told first, then the buttons are rechecked.
        const int mode = button - IDC_SB_MODE_SELECT + 1;
        SendToMainWindow(UM_SET_MOUSE_MODE, static_cast<WPARAM>(mode));
        SetMouseMode(mode);
    } else if (const UINT message = ClickMessageOf(button)) {
        SendToMainWindow(message);
    }
    return 0;
}

LRESULT CTavikStatusBar::OnButtonPressed(WPARAM id, LPARAM) {
    if (!CanAct())
        return 0;
    // Only the two rewind buttons act on press, and each press message sends one scroll message to
    // the main window.
    if (id == IDC_SB_SCROLL_BACK)
        SendToMainWindow(UM_SCROLL_BACK);
    else if (id == IDC_SB_SCROLL_FORWARD)
        SendToMainWindow(UM_SCROLL_FORWARD);
    return 0;
}
