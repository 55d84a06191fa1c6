/*
 * Shows message boxes and runs shell services (redrawing, cursor refresh, beep) on the GUI thread,
 * whichever thread asks. CreateMessageBox builds a box from the type's button and icon bits,
 * ShowMessageBox runs it modally, and MessageBoxAnswer maps the clicked standard button back to an
 * ID. Ask calls AskOnGuiThread directly on the thread m_guiContext lives in; from any other thread
 * it blocks on a queued call there. AskOnGuiThread first checks, under m_lock, for an automatic
 * answer, which it records and returns instead of showing anything. The other services are queued
 * without waiting.
 */
#include "platform/ui/QtShellServices.h"

#include "platform/ui/WindowTitleWidth.h"
#include "platform/ui/XMessageBox.h"

#include <QApplication>
#include <QCursor>
#include <QGridLayout>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QThread>

#include <stdexcept>
#include <vector>

namespace platform {

namespace {

// One answer a box can give: the Qt standard button, the ID returned for it and the caption shown
// on it.
struct AnswerButton {
    QMessageBox::StandardButton button;
    int answer;
    const char* text; // UTF-8
};

constexpr AnswerButton kOk{QMessageBox::Ok, IDOK, "OK"};
constexpr AnswerButton kCancel{QMessageBox::Cancel, IDCANCEL, "Отмена"};
constexpr AnswerButton kYes{QMessageBox::Yes, IDYES, "Да"};
constexpr AnswerButton kNo{QMessageBox::No, IDNO, "Нет"};
constexpr AnswerButton kRetry{QMessageBox::Retry, IDRETRY, "Повтор"};
// MessageBoxAnswer searches all of these, so a clicked button maps to its ID whatever type made
// the box.
constexpr AnswerButton kAllButtons[] = {kOk, kCancel, kYes, kNo, kRetry};

// Uses only the type's button bits, and any value but the four listed gives a lone OK. For
// example, MB_YESNOCANCEL gives Yes, No, Cancel in that order.
std::vector<AnswerButton> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {kOk, kCancel};
    case MB_YESNOCANCEL:
        return {kYes, kNo, kCancel};
    case MB_YESNO:
        return {kYes, kNo};
    case MB_RETRYCANCEL:
        return {kRetry, kCancel};
    default:
        return {kOk};
    }
}

// No icon bits, or bits not listed here, give a box without an icon.
QMessageBox::Icon IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

std::unique_ptr<QMessageBox> CreateMessageBox(std::string_view text, std::string_view caption, UINT type,
                                              QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(FromUtf8(caption));
    // The message is shown as plain text, never read as rich text.
    box->setTextFormat(Qt::PlainText);
    box->setText(FromUtf8(text));
    box->setIcon(IconOf(type));
    const std::vector<AnswerButton> buttons = ButtonsOf(type);
    const int declined = DeclinedAnswer(type);
    for (const AnswerButton& b : buttons) {
        QPushButton* button = box->addButton(b.button);
        button->setText(QString::fromUtf8(b.text));
        // The button whose ID is the declined answer becomes the escape button; if no button has
        // that ID, none is set.
        if (b.answer == declined)
            box->setEscapeButton(button);
    }
    // ButtonsOf never answers an empty list, so the first button (OK, Yes or Retry) always exists
    // to be the default.
    box->setDefaultButton(buttons.front().button);
    // The box sizes itself to its layout; a row as wide as the caption needs keeps the caption whole in the
    // frame.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(WindowTitleWidth(*box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

int MessageBoxAnswer(const QMessageBox& box, UINT type) {
    // If no standard button is found, the loop below matches nothing and the declined answer is
    // returned.
    const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
    for (const AnswerButton& b : kAllButtons)
        if (b.button == clicked)
            return b.answer;
    return DeclinedAnswer(type);
}

int ShowMessageBox(std::string_view text, std::string_view caption, UINT type, QWidget* owner) {
    // The owner may go away while the box is open and take the box with it.
    const QPointer<QMessageBox> box = CreateMessageBox(text, caption, type, owner).release();
    box->exec();
    const int answer = box ? MessageBoxAnswer(*box, type) : DeclinedAnswer(type);
    // Deleting through a null QPointer does nothing, so a box the owner already took is not freed
    // twice.
    delete box.data();
    return answer;
}

QtShellServices::QtShellServices() {
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        throw std::logic_error("the shell services are made on the GUI thread of an existing application");
}

int QtShellServices::MessageBox(std::string_view text, std::string_view caption, UINT type) {
    return Ask(BoxKind::MessageBox, text, caption, type);
}

int QtShellServices::XMessageBox(std::string_view text, std::string_view caption, UINT type) {
    return Ask(BoxKind::XMessageBox, text, caption, type);
}

int QtShellServices::Ask(BoxKind box, std::string_view text, std::string_view caption, UINT type) {
    if (QThread::currentThread() == m_guiContext.thread())
        return AskOnGuiThread(box, text, caption, type);
    // Stays declined if the application goes away before the GUI thread gets to the box.
    int answer = box == BoxKind::XMessageBox ? IDNO : DeclinedAnswer(type);
    // The lambda captures the caller's locals by reference; this holds only because the blocking
    // connection keeps this thread waiting until it has run.
    QMetaObject::invokeMethod(
        &m_guiContext, [&] { answer = AskOnGuiThread(box, text, caption, type); },
        Qt::BlockingQueuedConnection);
    return answer;
}

int QtShellServices::AskOnGuiThread(BoxKind box, std::string_view text, std::string_view caption, UINT type) {
    {
        const std::lock_guard guard(m_lock);
        // A nonzero automatic answer stands in for the user. The text and caption are copied,
        // since the views need not outlive the call.
        if (m_automaticAnswer != 0) {
            m_automaticallyAnswered.push_back(
                {box, std::string(text), std::string(caption), type, m_automaticAnswer});
            return m_automaticAnswer;
        }
    }
    // The active window owns the box and may be null, which leaves it without an owner.
    QWidget* owner = QApplication::activeWindow();
    if (box == BoxKind::XMessageBox)
        return ShowXMessageBox(text, caption, type, owner);
    return ShowMessageBox(text, caption, type, owner);
}

void QtShellServices::SetAutomaticAnswer(int answer) {
    const std::lock_guard guard(m_lock);
    m_automaticAnswer = answer;
}

std::vector<QtShellServices::AnsweredMessage> QtShellServices::AutomaticallyAnswered() const {
    const std::lock_guard guard(m_lock);
    return m_automaticallyAnswered;
}

// On the GUI thread the service runs at once. Elsewhere it is queued and this returns without
// waiting, so the service runs later in the GUI thread's event loop.
void QtShellServices::QueueOnGuiThread(void (QtShellServices::*service)()) {
    if (QThread::currentThread() == m_guiContext.thread())
        (this->*service)();
    else
        QMetaObject::invokeMethod(
            &m_guiContext, [this, service] { (this->*service)(); }, Qt::QueuedConnection);
}

void QtShellServices::RedrawViews() {
    QueueOnGuiThread(&QtShellServices::RedrawViewsOnGuiThread);
}

void QtShellServices::RefreshCursor() {
    QueueOnGuiThread(&QtShellServices::RefreshCursorOnGuiThread);
}

void QtShellServices::Beep() {
    QueueOnGuiThread(&QtShellServices::BeepOnGuiThread);
}

void QtShellServices::RedrawViewsOnGuiThread() {
    for (QWidget* widget : QApplication::allWidgets())
        widget->update();
}

void QtShellServices::RefreshCursorOnGuiThread() {
    const QPoint global = QCursor::pos();
    QWidget* under = QApplication::widgetAt(global);
    if (!under)
        return;
    const QPointF local = under->mapFromGlobal(QPointF(global));
    // A synthetic move at the cursor's current place, with the live buttons and modifiers, makes
    // the widget under it update its cursor.
    QMouseEvent move(QEvent::MouseMove, local, QPointF(global), Qt::NoButton, QApplication::mouseButtons(),
                     QApplication::keyboardModifiers());
    QApplication::sendEvent(under, &move);
}

void QtShellServices::BeepOnGuiThread() {
    QApplication::beep();
}

} // namespace platform
