/*
 * Tests that a message-box type flag set becomes a QMessageBox with the matching icon, Russian
 * button captions, and default and escape buttons, and that the clicked button maps back to the
 * matching answer code. It also tests QtShellServices. An automatic answer is returned and
 * recorded without showing any box. A box asked for by a worker thread is shown and answered on
 * the GUI thread. Repaints asked for by a worker run on the GUI thread. A cursor refresh sends one
 * mouse move to the view under the pointer. The worker tests keep the GUI thread pumping events
 * while they wait on a std::async future.
 */
#include "platform/ui/QtShellServices.h"
#include "tests/support/ProcessEvents.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <future>
#include <map>
#include <string>

namespace {

using testsupport::ProcessEventsUntil;

std::string Text(const QString& text) {
    return text.toStdString();
}

// Compares whole UTF-8 strings, so a Cyrillic caption must match byte for byte; returns the first
// match, or nullptr when no button has that text.
QAbstractButton* ButtonCaptioned(QMessageBox& box, const std::string& caption) {
    for (QAbstractButton* button : box.buttons())
        if (Text(button->text()) == caption)
            return button;
    return nullptr;
}

TEST(MessageBoxOfType, HasTheIconAndRussianButtonsOfTheTypeAndAnswersTheButtonClicked) {
    // Each case gives a type's expected icon, every caption with the answer a click on it yields,
    // and the captions picked by Enter (the default button) and Escape; for example, MB_YESNO has
    // no cancel button, so Escape falls to "Нет".
    const struct Case {
        UINT type;
        QMessageBox::Icon icon;
        std::map<std::string, int> answers; // button caption -> answer when clicked
        std::string enter;
        std::string escape;
    } cases[] = {
        {MB_OK, QMessageBox::NoIcon, {{"OK", IDOK}}, "OK", "OK"},
        {MB_OK | MB_ICONINFORMATION, QMessageBox::Information, {{"OK", IDOK}}, "OK", "OK"},
        {MB_OKCANCEL | MB_ICONWARNING,
         QMessageBox::Warning,
         {{"OK", IDOK}, {"Отмена", IDCANCEL}},
         "OK",
         "Отмена"},
        {MB_YESNOCANCEL | MB_ICONQUESTION,
         QMessageBox::Question,
         {{"Да", IDYES}, {"Нет", IDNO}, {"Отмена", IDCANCEL}},
         "Да",
         "Отмена"},
        {MB_YESNO | MB_ICONEXCLAMATION, QMessageBox::Warning, {{"Да", IDYES}, {"Нет", IDNO}}, "Да", "Нет"},
        {MB_RETRYCANCEL | MB_ICONSTOP,
         QMessageBox::Critical,
         {{"Повтор", IDRETRY}, {"Отмена", IDCANCEL}},
         "Повтор",
         "Отмена"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Under rich text the angle brackets would be read as a tag; the PlainText check makes
        // sure they are shown as written.
        auto box = platform::CreateMessageBox("Файл <занят>", "Запись", c.type);
        EXPECT_EQ(Text(box->text()), "Файл <занят>");
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(Text(box->windowTitle()), "Запись");
        EXPECT_EQ(box->icon(), c.icon);
        // Equal counts mean the box holds no buttons beyond those listed in the case.
        ASSERT_EQ(box->buttons().size(), static_cast<qsizetype>(c.answers.size()));
        ASSERT_NE(box->defaultButton(), nullptr);
        EXPECT_EQ(Text(box->defaultButton()->text()), c.enter);
        ASSERT_NE(box->escapeButton(), nullptr);
        EXPECT_EQ(Text(box->escapeButton()->text()), c.escape);

        for (const auto& [caption, answer] : c.answers) {
            // Each caption gets a fresh box, so only one click has ever reached the box whose
            // answer is checked.
            auto clicked = platform::CreateMessageBox("", "", c.type);
            QAbstractButton* button = ButtonCaptioned(*clicked, caption);
            ASSERT_NE(button, nullptr) << caption;
            button->click();
            EXPECT_EQ(platform::MessageBoxAnswer(*clicked, c.type), answer) << caption;
        }
    }
}

TEST(QtShellServices, AnAutomaticAnswerShowsNoBoxAndRecordsTheMessage) {
    platform::QtShellServices shell;
    // The automatic answer is changed between calls; each call is recorded in order with its text,
    // caption, type and answer.
    shell.SetAutomaticAnswer(IDRETRY);
    EXPECT_EQ(shell.MessageBox("Нет карты", "Чтение", MB_RETRYCANCEL | MB_ICONERROR), IDRETRY);
    shell.SetAutomaticAnswer(IDOK);
    EXPECT_EQ(shell.MessageBox("Готово", "Чтение", MB_OK), IDOK);

    const auto answered = shell.AutomaticallyAnswered();
    ASSERT_EQ(answered.size(), 2u);
    EXPECT_EQ(answered[0].text, "Нет карты");
    EXPECT_EQ(answered[0].caption, "Чтение");
    EXPECT_EQ(answered[0].type, MB_RETRYCANCEL | MB_ICONERROR);
    EXPECT_EQ(answered[0].answer, IDRETRY);
    EXPECT_EQ(answered[1].text, "Готово");
    // No QMessageBox among the top-level widgets shows that no box was created or left open.
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<QMessageBox*>(widget), nullptr);
}

// The box a worker asks for is made and shown by the GUI thread; the test answers it there as a user would.
TEST(QtShellServices, AWorkersMessageBoxIsShownOnTheGuiThreadAndItsAnswerReturned) {
    platform::QtShellServices shell;
    std::string shownText;
    QThread* shownOn = nullptr;
    QTimer user;
    // The timer plays the user: every millisecond, on the GUI thread, it finds a visible box,
    // notes its text and thread, and clicks "Нет".
    QObject::connect(&user, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                shownText = Text(box->text());
                shownOn = box->thread();
                ButtonCaptioned(*box, "Нет")->click();
            }
    });
    user.start(1);

    auto worker = std::async(std::launch::async, [&] {
        return shell.MessageBox("Заменить файл?", "Запись", MB_YESNO | MB_ICONQUESTION);
    });
    // The GUI thread pumps events until the worker's future is ready; if it blocked on get()
    // instead, the box could never be shown and the worker would never return.
    ASSERT_TRUE(ProcessEventsUntil(
        [&] { return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(worker.get(), IDNO);
    EXPECT_EQ(shownText, "Заменить файл?");
    // box->thread() is the thread the box object belongs to, so equality shows the box was created
    // on the GUI thread, not on the worker.
    EXPECT_EQ(shownOn, QCoreApplication::instance()->thread());
}

TEST(QtShellServices, AWorkersRedrawRepaintsTheWidgetsOnTheGuiThread) {
    // Counts paint events and notes the thread of the last one.
    class PaintCounter : public QWidget {
    public:
        int paints = 0;
        QThread* paintedOn = nullptr;

    protected:
        void paintEvent(QPaintEvent*) override {
            ++paints;
            paintedOn = QThread::currentThread();
        }
    };
    platform::QtShellServices shell;
    PaintCounter view;
    view.show();
    // Waits for the paint caused by show() first, so the baseline already includes it.
    ASSERT_TRUE(ProcessEventsUntil([&] { return view.paints > 0; }));
    const int paintedBefore = view.paints;

    // get() only waits for RedrawViews to return on the worker; the repaint itself comes once the
    // GUI thread processes events below.
    std::async(std::launch::async, [&] { shell.RedrawViews(); }).get();
    ASSERT_TRUE(ProcessEventsUntil([&] { return view.paints > paintedBefore; }));
    EXPECT_EQ(view.paintedOn, QCoreApplication::instance()->thread());
}

TEST(QtShellServices, RefreshingTheCursorHasTheViewUnderTheMouseChooseItsCursorAgain) {
    class HoverView : public QWidget {
    public:
        // Mouse tracking makes the widget get move events with no button held.
        HoverView() { setMouseTracking(true); }
        int moves = 0;
        QPoint at;

    protected:
        void mouseMoveEvent(QMouseEvent* event) override {
            ++moves;
            at = event->position().toPoint();
        }
    };
    platform::QtShellServices shell;
    HoverView view;
    // A fixed geometry puts the view at a known place on screen, so the cursor can be put inside
    // it.
    view.setGeometry(100, 100, 200, 100);
    view.show();
    ASSERT_TRUE(ProcessEventsUntil([&] { return view.isVisible(); }));
    // Moves that setPos itself causes are delivered by processEvents before the baseline is taken,
    // so they are not counted.
    QCursor::setPos(view.mapToGlobal(QPoint(30, 40)));
    QCoreApplication::processEvents();
    const int movesBefore = view.moves;

    // Checked without processing events, so RefreshCursor must deliver exactly one move at once,
    // at the cursor's local position (30, 40).
    shell.RefreshCursor();
    EXPECT_EQ(view.moves, movesBefore + 1);
    EXPECT_EQ(view.at, QPoint(30, 40));
}
} // namespace
