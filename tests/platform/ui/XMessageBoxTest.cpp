/*
 * Tests the program's Yes/No question box XMessageBoxDialog, ShowXMessageBox, and the XMessageBox
 * of QtShellServices. Layout tests build a dialog without showing it and measure its children: the
 * labels named "text" and "icon" and the push buttons sorted by x. The run tests show boxes
 * modally and act on them through XMessageBoxRun. Its 1 ms timer polls for a visible active modal
 * widget of the wanted type and runs the test's action once, while a 20 s watchdog hides a box
 * that stays open. The remaining tests check where a worker's question is shown and how automatic
 * answers are recorded.
 */
#include "platform/ui/XMessageBox.h"
#include "platform/ui/QtShellServices.h"
#include "tests/support/ProcessEvents.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::XMessageBoxDialog;
using testsupport::ProcessEventsUntil;

// A Yes/No box with the question icon, shown as "Да" and "Нет".
constexpr UINT kQuestion = MB_YESNO | MB_ICONQUESTION;
// Adds "Да для всех" between Yes and No.
constexpr UINT kQuestionWithYesToAll = kQuestion | XMSG_YES_TO_ALL;
// The type's field naming the default button.
constexpr UINT kSecondIsDefault = MB_DEFBUTTON2;
// No two-button type has a third button, so this value tests the fallback to the first button, as
// does the next one on three buttons.
constexpr UINT kThirdIsDefault = 0x200;
constexpr UINT kFourthIsDefault = 0x300;

// toStdString gives UTF-8, so results compare directly with the Cyrillic literals.
std::string Text(const QString& text) {
    return text.toStdString();
}

// findChildren gives no on-screen order, so the buttons are sorted by x to match the row.
std::vector<QPushButton*> ButtonsLeftToRight(const QWidget& box) {
    std::vector<QPushButton*> buttons;
    for (QPushButton* button : box.findChildren<QPushButton*>())
        buttons.push_back(button);
    std::sort(buttons.begin(), buttons.end(),
              [](const QPushButton* a, const QPushButton* b) { return a->x() < b->x(); });
    return buttons;
}

std::vector<std::string> Captions(const std::vector<QPushButton*>& buttons) {
    std::vector<std::string> captions;
    for (const QPushButton* button : buttons)
        captions.push_back(Text(button->text()));
    return captions;
}

// Answers null when no button has that caption; callers click the result without a check.
QPushButton* ButtonCaptioned(const QWidget& box, const std::string& caption) {
    for (QPushButton* button : box.findChildren<QPushButton*>())
        if (Text(button->text()) == caption)
            return button;
    return nullptr;
}

// Found by object name; IconArea below returns null for a type without an icon.
QLabel* TextArea(const QWidget& box) {
    return box.findChild<QLabel*>(QStringLiteral("text"));
}

QLabel* IconArea(const QWidget& box) {
    return box.findChild<QLabel*>(QStringLiteral("icon"));
}

int BottomEdge(const QWidget& widget) {
    // bottom() is the last row the widget covers, so adding 1 gives the first row below it.
    return widget.geometry().bottom() + 1;
}

int HalfScreenWidth() {
    return QGuiApplication::primaryScreen()->geometry().width() / 2;
}

void PressKey(QWidget& box, Qt::Key key) {
    // Keys go to the focused button when there is one, because Return and Escape act there;
    // otherwise they go to the box.
    QWidget* target = box.focusWidget() ? box.focusWidget() : &box;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// The rightmost column of the widget's picture that holds anything but its background.
int RightmostInk(QWidget& widget) {
    const QImage image = widget.grab().toImage();
    // The bottom-right pixel is taken as the background. The scan runs column by column from the
    // right and answers -1 when every pixel matches it.
    const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != background)
                return x;
    return -1;
}

TEST(XMessageBoxLayout, ButtonsOf78By23SixApartInTheirOrderCentredInARowUnderTheText) {
    const std::string longQuestion =
        "Файл /media/card/sessions/2024-05-17/session_0001 уже существует в папке назначения. Заменить его "
        "файлом с карты? Ответ «Да для всех» заменит и остальные файлы этой записи без новых вопросов.";
    const struct Case {
        std::string text;
        UINT type;
        std::vector<std::string> captions;
    } cases[] = {
        {"Заменить?", kQuestion, {"Да", "Нет"}},
        {"Заменить?", kQuestionWithYesToAll, {"Да", "Да для всех", "Нет"}},
        {longQuestion, kQuestion, {"Да", "Нет"}},
        {longQuestion, kQuestionWithYesToAll, {"Да", "Да для всех", "Нет"}},
        {"Заменить?", MB_YESNO | XMSG_YES_TO_ALL, {"Да", "Да для всех", "Нет"}},
        {"", MB_YESNO, {"Да", "Нет"}},
    };
    // Each box is only built, never shown, so its geometry is the one laid out at construction.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " / " + std::to_string(c.type));
        XMessageBoxDialog box(c.text, "TAVIK", c.type);
        const std::vector<QPushButton*> buttons = ButtonsLeftToRight(box);
        ASSERT_EQ(Captions(buttons), c.captions);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->size(), QSize(78, 23)) << i;
            EXPECT_EQ(buttons[i]->y(), buttons.front()->y()) << i;
            if (i > 0) {
                // Neighbouring buttons are 6 pixels apart.
                EXPECT_EQ(buttons[i]->x(), buttons[i - 1]->x() + 78 + 6) << i;
            }
        }
        // Three buttons span 3 × 78 + 2 × 6 = 246 pixels.
        const int rowWidth = buttons.back()->geometry().right() + 1 - buttons.front()->x();
        // Centred with integer division, so an odd spare pixel goes to the right.
        EXPECT_EQ(buttons.front()->x(), (box.width() - rowWidth) / 2);
        EXPECT_GE(box.width(), rowWidth + 32);

        const QLabel* text = TextArea(box);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(Text(text->text()), c.text);
        const QLabel* icon = IconArea(box);
        // The row goes under whichever is lower, the text or the icon. A box without an icon
        // counts only the text.
        const int contentBottom = std::max(BottomEdge(*text), icon ? BottomEdge(*icon) : 0);
        EXPECT_EQ(buttons.front()->y(), contentBottom + 10);
        // 12 pixels of margin under the button row.
        EXPECT_EQ(box.height(), BottomEdge(*buttons.front()) + 12);
        // The whole text shows in its area.
        EXPECT_LE(text->heightForWidth(text->width()), text->height());
        EXPECT_LE(text->geometry().right() + 1, box.width());
    }
}

TEST(XMessageBoxLayout, HasTheIconOfTheTypeAtTheLeftWithTheTextBesideIt) {
    // The icon is compared against the style's standard pixmap at this size and the box's device
    // pixel ratio.
    const int iconExtent = QApplication::style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    const struct Case {
        UINT type;
        bool hasIcon;
        QStyle::StandardPixmap icon;
    } cases[] = {
        {kQuestion, true, QStyle::SP_MessageBoxQuestion},
        {MB_YESNO | MB_ICONERROR, true, QStyle::SP_MessageBoxCritical},
        {MB_YESNO | MB_ICONWARNING, true, QStyle::SP_MessageBoxWarning},
        {MB_YESNO | MB_ICONINFORMATION, true, QStyle::SP_MessageBoxInformation},
        {MB_YESNO, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        XMessageBoxDialog box("Заменить?", "TAVIK", c.type);
        const QLabel* icon = IconArea(box);
        const QLabel* text = TextArea(box);
        ASSERT_NE(text, nullptr);
        if (!c.hasIcon) {
            EXPECT_EQ(icon, nullptr);
            // Without an icon the text starts at the 16-pixel margin.
            EXPECT_EQ(text->pos(), QPoint(16, 16));
            continue;
        }
        ASSERT_NE(icon, nullptr);
        const QPixmap expected = QApplication::style()
                                     ->standardIcon(c.icon, nullptr, &box)
                                     .pixmap(QSize(iconExtent, iconExtent), box.devicePixelRatio());
        EXPECT_EQ(icon->pixmap().toImage(), expected.toImage());
        const QSize iconSize = expected.deviceIndependentSize().toSize();
        // The icon label sits at (8, 8) and is 2 pixels larger than the pixmap in each direction.
        EXPECT_EQ(icon->geometry(), QRect(QPoint(8, 8), iconSize + QSize(2, 2)));
        EXPECT_EQ(text->pos(), QPoint(16 + iconSize.width() + 8, 16));
        // The width is the text's right edge plus 8, or at least 2 × 78 + 6 + 32 = 194 for two
        // buttons.
        EXPECT_EQ(box.width(), std::max(text->geometry().right() + 1 + 8, 2 * 78 + 6 + 32));
    }
}

TEST(XMessageBoxLayout, TheCaptionIsErrorWhenNoneIsGiven) {
    EXPECT_EQ(Text(XMessageBoxDialog("Заменить?", "TAVIK", kQuestion).windowTitle()), "TAVIK");
    // An empty caption is replaced with "Error".
    EXPECT_EQ(Text(XMessageBoxDialog("Заменить?", "", kQuestion).windowTitle()), "Error");
}

// The window manager draws the caption in the frame's title bar, beside the window's icon and its buttons:
// the program's question box and its message box (the card writer's too) are wide enough for the whole
// caption, however short their text.
TEST(MessageBoxCaptions, EveryBoxIsWideEnoughForItsFrameToShowItsCaptionWhole) {
    // The caption in bold beside the frame's icon and three buttons, each at least as wide as the font is
    // high.
    const auto captionRoom = [](const QString& caption) {
        QFont bold = QApplication::font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        // With a 16-pixel-high font this leaves 64 pixels beyond the caption's own advance.
        return metrics.horizontalAdvance(caption) + 4 * metrics.height();
    };
    for (const char* caption : {"TAVIK", "TAVIK_3", "Korvel Ltd Firmware Updater"}) {
        SCOPED_TRACE(caption);
        const XMessageBoxDialog question("Да?", caption, kQuestion);
        EXPECT_GE(question.width(), captionRoom(question.windowTitle()));
        const std::unique_ptr<QMessageBox> box =
            platform::CreateMessageBox("Готово", caption, MB_OK | MB_ICONINFORMATION);
        // The box takes its size when it shows.
        box->show();
        EXPECT_GE(box->width(), captionRoom(box->windowTitle()));
    }
}

// With a font small enough, the text, the buttons and their margins would make a box lower than 70 pixels;
// the box stays 70 high and the buttons stay where the text puts them.
TEST(XMessageBoxLayout, IsAtLeast70PixelsHigh) {
    const QFont saved = QApplication::font();
    QFont tiny = saved;
    tiny.setPixelSize(2);
    // The box is built while the 2-pixel font is the application's; its geometry is read after the
    // font is restored.
    QApplication::setFont(tiny);
    XMessageBoxDialog box("", "TAVIK", MB_YESNO);
    QApplication::setFont(saved);

    const std::vector<QPushButton*> buttons = ButtonsLeftToRight(box);
    ASSERT_EQ(buttons.size(), 2U);
    ASSERT_NE(TextArea(box), nullptr);
    EXPECT_EQ(buttons.front()->y(), BottomEdge(*TextArea(box)) + 10);
    // Without the minimum the box would be lower than 70, so the height of 70 comes from the
    // minimum alone.
    ASSERT_LT(BottomEdge(*buttons.front()) + 12, 70);
    EXPECT_EQ(box.height(), 70);
}

// Longer texts are cut to 65,535 bytes of UTF-8, by whole characters.
TEST(XMessageBoxLayout, TextAndCaptionAreCutTo65535BytesNeverInsideACharacter) {
    // "Ж" takes 2 bytes in UTF-8, so 65,533 + 2 = 65,535.
    const std::string fits = std::string(65'533, 'a') + "Ж";      // 65,535 bytes
    // Keeping all of "Ж" would exceed the limit and cutting at 65,535 would split it, so the whole
    // character goes and 65,534 bytes remain.
    const std::string overflows = std::string(65'534, 'a') + "Ж"; // 65,536 bytes
    const struct Case {
        std::string given;
        std::string shown;
    } cases[] = {
        {fits, fits},
        {overflows, std::string(65'534, 'a')},
        {fits + "b", fits},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.size());
        // The same string serves as text and as caption, and both are cut the same way.
        XMessageBoxDialog box(c.given, c.given, MB_YESNO);
        ASSERT_NE(TextArea(box), nullptr);
        EXPECT_EQ(Text(TextArea(box)->text()), c.shown);
        EXPECT_EQ(Text(box.windowTitle()), c.shown);
    }
}

TEST(XMessageBoxLayout, ALongTextWrapsWithinHalfTheScreenAndTabsAreExpanded) {
    std::string longText;
    // 60 words, far too wide for one line within half the screen.
    for (int i = 0; i < 60; ++i)
        longText += "слово" + std::to_string(i) + " ";
    for (const UINT type : {kQuestion, UINT{MB_YESNO}}) {
        SCOPED_TRACE(type);
        XMessageBoxDialog box(longText, "TAVIK", type);
        const QLabel* text = TextArea(box);
        ASSERT_NE(text, nullptr);
        // Half the screen + 80 for the text, 28 of margins around it; beside the icon as much in all.
        EXPECT_LE(box.width(), HalfScreenWidth() + 80 + 28);
        // The text wraps onto at least three lines, and heightForWidth checks that every line
        // fits.
        EXPECT_GE(text->height(), 3 * text->fontMetrics().lineSpacing());
        EXPECT_LE(text->heightForWidth(text->width()), text->height());
    }

    XMessageBoxDialog tabbed("А\tБ", "TAVIK", MB_YESNO);
    XMessageBoxDialog spaced("А Б", "TAVIK", MB_YESNO);
    const QFontMetrics metrics = TextArea(spaced)->fontMetrics();
    // Four spaces' width. The tab must widen the text by more than that compared with a single
    // space.
    const int tabExpansion = 4 * metrics.horizontalAdvance(QLatin1Char(' '));
    EXPECT_GT(TextArea(tabbed)->width(), TextArea(spaced)->width() + tabExpansion);
    // The box draws the text as it measured it: "Б" past the tab stop.
    EXPECT_GT(RightmostInk(*TextArea(tabbed)), metrics.horizontalAdvance("А Б") + tabExpansion);
}

// Runs boxes modally as the user meets them: acts on the box once it is up. A box still open after a long
// while is hidden, so that a failing test ends (the box then answers No) instead of hanging.
class XMessageBoxRun : public testing::Test {
protected:
    XMessageBoxRun() {
        // A single-shot timer. A box it hides answers No, so a stuck test fails instead of
        // hanging.
        m_watchdog.setSingleShot(true);
        QObject::connect(&m_watchdog, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->hide();
        });
    }

    void WhenShown(std::function<void(XMessageBoxDialog&)> act) { WhenBoxShown<XMessageBoxDialog>(act); }

    // Box: the kind of box to wait for.
    template <typename Box>
    void WhenBoxShown(std::function<void(Box&)> act) {
        // Replaces the previous action, so only the latest WhenShown acts on the next box.
        QObject::disconnect(m_acting);
        m_acting = QObject::connect(&m_user, &QTimer::timeout, [this, act] {
            // Skips polls until the active modal widget is the wanted type and visible.
            auto* box = dynamic_cast<Box*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // The timer stops before the action, so the action runs once even if it starts a
            // nested event loop.
            m_user.stop();
            act(*box);
        });
        m_user.start(1);
        // Restarted on each call, so every box gets its own 20 s.
        m_watchdog.start(20'000);
    }

    QTimer m_user;
    QMetaObject::Connection m_acting;
    QTimer m_watchdog;
};

TEST_F(XMessageBoxRun, EachButtonAnswersItsId) {
    const struct Case {
        std::string caption;
        int answer;
    } cases[] = {{"Да", IDYES}, {"Да для всех", XMSG_ID_YES_TO_ALL}, {"Нет", IDNO}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Armed before the call, because ShowXMessageBox blocks in the box's modal loop until a
        // button ends it.
        WhenShown([&](XMessageBoxDialog& box) { ButtonCaptioned(box, c.caption)->click(); });
        EXPECT_EQ(platform::ShowXMessageBox("Заменить?", "TAVIK", kQuestionWithYesToAll), c.answer);
    }
}

TEST_F(XMessageBoxRun, EnterPressesTheDefaultButtonTheFirstUnlessTheTypeNamesAnotherThatExists) {
    const struct Case {
        UINT type;
        std::string defaultButton;
        int answer;
    } cases[] = {
        {kQuestion, "Да", IDYES},
        {kQuestion | kSecondIsDefault, "Нет", IDNO},
        {kQuestion | kThirdIsDefault, "Да", IDYES},
        {kQuestionWithYesToAll | kSecondIsDefault, "Да для всех", XMSG_ID_YES_TO_ALL},
        {kQuestionWithYesToAll | kThirdIsDefault, "Нет", IDNO},
        {kQuestionWithYesToAll | kFourthIsDefault, "Да", IDYES},
    };
    // A default field beyond the box's buttons falls back to the first: the third on two buttons
    // and the fourth on three both give "Да".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::vector<std::string> defaults;
        std::string focused;
        WhenShown([&](XMessageBoxDialog& box) {
            for (const QPushButton* button : box.findChildren<QPushButton*>())
                if (button->isDefault())
                    defaults.push_back(Text(button->text()));
            if (const auto* button = dynamic_cast<QPushButton*>(box.focusWidget()))
                focused = Text(button->text());
            PressKey(box, Qt::Key_Return);
        });
        EXPECT_EQ(platform::ShowXMessageBox("Заменить?", "TAVIK", c.type), c.answer);
        EXPECT_EQ(defaults, std::vector<std::string>{c.defaultButton});
        // The default button also holds the focus, so Return reaches it through PressKey.
        EXPECT_EQ(focused, c.defaultButton);
    }
}

// An error that holds up the whole program is the ordinary message box's business; every other type is
// asked in the program's own box.
TEST_F(XMessageBoxRun, AnErrorHoldingUpTheProgramIsShownInTheOrdinaryMessageBox) {
    const struct Case {
        UINT type;
        bool ordinary;
    } cases[] = {
        {MB_YESNO | MB_ICONERROR | MB_SYSTEMMODAL, true},
        {MB_YESNO | MB_ICONERROR | MB_SYSTEMMODAL | XMSG_YES_TO_ALL, true},
        {MB_YESNO | MB_ICONERROR, false},
        {MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL, false},
        // The warning icon shares a bit with the error icon, but is not the error icon.
        {MB_YESNO | MB_ICONWARNING | MB_SYSTEMMODAL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        bool ordinaryShown = false;
        std::string text;
        std::vector<std::string> captions;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Waits for any QDialog, because an error box of this kind is a QMessageBox rather than an
        // XMessageBoxDialog.
        WhenBoxShown<QDialog>([&](QDialog& box) {
            const auto* messageBox = dynamic_cast<QMessageBox*>(&box);
            ordinaryShown = messageBox != nullptr;
            if (messageBox) {
                text = Text(messageBox->text());
                icon = messageBox->icon();
            }
            captions = Captions(ButtonsLeftToRight(box));
            ButtonCaptioned(box, "Нет")->click();
        });
        EXPECT_EQ(platform::ShowXMessageBox("Сбой записи", "TAVIK", c.type), IDNO);
        EXPECT_EQ(ordinaryShown, c.ordinary);
        if (c.ordinary) {
            EXPECT_EQ(text, "Сбой записи");
            EXPECT_EQ(icon, QMessageBox::Critical);
            EXPECT_EQ(captions, (std::vector<std::string>{"Да", "Нет"}));
        }
    }
}

TEST_F(XMessageBoxRun, EscapeAndClosingTheWindowLeaveTheBoxOpen) {
    bool openAfterEscape = false;
    bool openAfterClose = false;
    bool offersClose = true;
    // The box offers no close button. Neither Escape nor close() hides it, and only the "Да" click
    // ends the modal loop.
    WhenShown([&](XMessageBoxDialog& box) {
        offersClose = box.windowFlags().testFlag(Qt::WindowCloseButtonHint);
        PressKey(box, Qt::Key_Escape);
        openAfterEscape = box.isVisible();
        box.close();
        openAfterClose = box.isVisible();
        ButtonCaptioned(box, "Да")->click();
    });
    EXPECT_EQ(platform::ShowXMessageBox("Заменить?", "TAVIK", kQuestionWithYesToAll), IDYES);
    EXPECT_TRUE(openAfterEscape);
    EXPECT_TRUE(openAfterClose);
    EXPECT_FALSE(offersClose);
}

TEST_F(XMessageBoxRun, IsCentredOverTheActiveWindowWhenAskedWithoutAnOwner) {
    QWidget owner;
    owner.setGeometry(150, 120, 640, 480);
    owner.show();
    owner.activateWindow();
    // The owner must be the active window before the box is asked, since the box takes the active
    // window as its owner.
    ASSERT_TRUE(ProcessEventsUntil([&] { return QApplication::activeWindow() == &owner; }));

    const QWidget* ownedBy = nullptr;
    QPoint boxCentre;
    WhenShown([&](XMessageBoxDialog& box) {
        ownedBy = box.parentWidget();
        boxCentre = box.frameGeometry().center();
        ButtonCaptioned(box, "Нет")->click();
    });
    EXPECT_EQ(platform::ShowXMessageBox("Заменить?", "TAVIK", kQuestion), IDNO);
    EXPECT_EQ(ownedBy, &owner);
    const QPoint ownerCentre = owner.frameGeometry().center();
    // Frame centres may differ by rounding, so up to 2 pixels are allowed.
    EXPECT_LE((boxCentre - ownerCentre).manhattanLength(), 2) << boxCentre.x() << "," << boxCentre.y();
}

// Nobody pressed a button: the question is not taken as consent.
TEST_F(XMessageBoxRun, ABoxThatGoesAwayWithItsOwnerAnswersNo) {
    auto* owner = new QWidget;
    owner->show();
    WhenShown([&](XMessageBoxDialog&) { delete owner; });
    // The default here is "Да для всех", so IDNO is neither the default nor any button's click.
    EXPECT_EQ(
        platform::ShowXMessageBox("Заменить?", "TAVIK", kQuestionWithYesToAll | kSecondIsDefault, owner),
        IDNO);
}

TEST_F(XMessageBoxRun, AWorkersQuestionIsShownOnTheGuiThreadAndTheWorkerGetsTheAnswer) {
    platform::QtShellServices shell;
    std::string shownText;
    QThread* shownOn = nullptr;
    WhenShown([&](XMessageBoxDialog& box) {
        shownText = Text(TextArea(box)->text());
        shownOn = QThread::currentThread();
        ButtonCaptioned(box, "Да для всех")->click();
    });

    // The question is asked from a worker while the GUI thread pumps events; the box must show on
    // the GUI thread.
    auto worker = std::async(std::launch::async, [&] {
        return shell.XMessageBox("Файл существует. Заменить?", "TAVIK", kQuestionWithYesToAll);
    });
    ASSERT_TRUE(ProcessEventsUntil(
        [&] { return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(worker.get(), XMSG_ID_YES_TO_ALL);
    EXPECT_EQ(shownText, "Файл существует. Заменить?");
    EXPECT_EQ(shownOn, QCoreApplication::instance()->thread());
}

TEST(XMessageBoxOfTheShell, AnAutomaticAnswerShowsNoBoxAndIsRecordedApartFromMessageBoxes) {
    using Kind = platform::QtShellServices::BoxKind;
    platform::QtShellServices shell;
    // Each automatic answer is set before the call it answers.
    shell.SetAutomaticAnswer(XMSG_ID_YES_TO_ALL);
    EXPECT_EQ(shell.XMessageBox("Заменить?", "TAVIK", kQuestionWithYesToAll), XMSG_ID_YES_TO_ALL);
    shell.SetAutomaticAnswer(IDOK);
    EXPECT_EQ(shell.MessageBox("Готово", "TAVIK", MB_OK), IDOK);
    shell.SetAutomaticAnswer(IDNO);
    // Even a worker's question is answered automatically and is recorded in call order, third.
    auto worker =
        std::async(std::launch::async, [&] { return shell.XMessageBox("Из потока", "TAVIK", kQuestion); });
    ASSERT_TRUE(ProcessEventsUntil(
        [&] { return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(worker.get(), IDNO);

    const auto answered = shell.AutomaticallyAnswered();
    ASSERT_EQ(answered.size(), 3u);
    EXPECT_EQ(answered[0].box, Kind::XMessageBox);
    EXPECT_EQ(answered[0].text, "Заменить?");
    EXPECT_EQ(answered[0].caption, "TAVIK");
    EXPECT_EQ(answered[0].type, kQuestionWithYesToAll);
    EXPECT_EQ(answered[0].answer, XMSG_ID_YES_TO_ALL);
    EXPECT_EQ(answered[1].box, Kind::MessageBox);
    EXPECT_EQ(answered[1].text, "Готово");
    EXPECT_EQ(answered[2].box, Kind::XMessageBox);
    EXPECT_EQ(answered[2].text, "Из потока");
    EXPECT_EQ(answered[2].answer, IDNO);
    // No XMessageBoxDialog is left among the top-level widgets, so no answer above showed a box.
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_EQ(dynamic_cast<XMessageBoxDialog*>(widget), nullptr);
}

} // namespace
