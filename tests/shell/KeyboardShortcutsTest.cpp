/*
 * Sends synthetic key presses and releases to widgets inside a plain dialog while a viewer app is
 * initialised, and checks the app's handling of them. Letters and the keypad's plus and minus set
 * the global mouse mode and still reach a line edit. F1 reaches the app's help handler. SetUp must
 * run first: it initialises the app, installs a handler that records each help context, and shows
 * the dialog with its edit.
 */
#include "session/settings/ProgramGlobals.h"
#include "shell/MainFrame.h"
#include "shell/TavikApp.h"
#include "tests/shell/ViewerInstall.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>

#include <memory>

namespace {

using testing::ElementsAre;

class KeyboardShortcutsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(m_app.InitInstance(), TRUE);
        m_app.SetHelpHandler([this](UINT context) { helpContexts.push_back(context); });
        // The edit is parented to m_dialog, which deletes it. m_edit is only a borrowed pointer.
        m_edit = new QLineEdit(&m_dialog);
        m_dialog.show();
    }

    // Presses and releases the key on the widget, as typing it there does.
    static void Type(QWidget* widget, int key, const QString& text, Qt::KeyboardModifiers modifiers = {}) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(widget, &release);
    }

    testsupport::ViewerInstall m_install;
    // Declared after m_install, so the install, and with it the exe path, exists when the app is
    // built.
    CTavikApp m_app{m_install.ExePath(), {}};
    QDialog m_dialog;
    QLineEdit* m_edit = nullptr;
    std::vector<UINT> helpContexts;
};

TEST_F(KeyboardShortcutsTest, LettersChooseTheMouseModeAndStillReachTheEdit) {
    struct Case {
        int key;
        const char* text;
        Qt::KeyboardModifiers modifiers;
        int mode;
    };
    // The cases run in order on one edit. typed grows with each key, so the edit must show
    // everything typed so far. The main keyboard's plus and minus leave the mode at select, set by
    // "s" just before.
    const Case cases[] = {
        {Qt::Key_Z, "z", {}, MOUSE_MODE_MEASURE},
        {Qt::Key_H, "h", {}, MOUSE_MODE_PAN},
        {Qt::Key_Plus, "+", Qt::KeypadModifier, MOUSE_MODE_ZOOM_IN},
        {Qt::Key_Minus, "-", Qt::KeypadModifier, MOUSE_MODE_ZOOM_OUT},
        {Qt::Key_S, "s", {}, MOUSE_MODE_SELECT},
        // The plus and minus of the main keyboard are no shortcuts.
        {Qt::Key_Plus, "+", {}, MOUSE_MODE_SELECT},
        {Qt::Key_Minus, "-", {}, MOUSE_MODE_SELECT},
    };
    QString typed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Type(m_edit, c.key, c.text, c.modifiers);
        typed += c.text;
        EXPECT_EQ(g_nMouseMode, c.mode);
        EXPECT_EQ(m_edit->text(), typed);
    }
}

TEST_F(KeyboardShortcutsTest, AKeyCountsOnceOnItsWayUpAndEveryRepeatCounts) {
    // A plain widget does not take F1, so the key is offered to its parents too.
    auto* plain = new QWidget(&m_dialog);
    Type(plain, Qt::Key_F1, "");
    // One press and release sent to the plain widget yield exactly one help context. The two held
    // presses (auto-repeat flag true) add one each, for three in all.
    EXPECT_THAT(helpContexts, ElementsAre(40001u));
    for (int repeat = 0; repeat < 2; ++repeat) {
        QKeyEvent held(QEvent::KeyPress, Qt::Key_F1, {}, "", true);
        QApplication::sendEvent(plain, &held);
    }
    EXPECT_EQ(helpContexts.size(), 3u);
}

} // namespace
