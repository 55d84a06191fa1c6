/*
 * Tests BrowseForFolder, which shows a Qt folder dialog, writes the chosen folder into a caller's
 * char buffer and answers TRUE or FALSE. The fixture plays the user: WhenShown polls every
 * millisecond until a visible QFileDialog is the active modal window, then runs one action on it.
 * Meanwhile a watchdog rejects any modal dialog still open after 20 seconds.
 * MakeFolderOfPathLength builds folders whose paths have an exact byte length, so the tests can
 * probe the limits on the initial folder and on the buffer.
 */
#include "platform/ui/FolderChooser.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using platform::BrowseForFolder;

std::string Text(const QString& text) {
    return text.toStdString();
}

// A folder inside root whose path is exactly length bytes long, made of ASCII names.
QString MakeFolderOfPathLength(const QString& root, int length) {
    // Trace for a root of 40 bytes and a length of 518. Room 477 gives a 200-byte name, making 241
    // bytes. Room 276 gives another 200, making 442. Room 75 gives a last name of 75 bytes, ending
    // at 518.
    QString path = root;
    while (path.toUtf8().size() < length) {
        const int room = length - static_cast<int>(path.toUtf8().size()) - 1; // less the separator
        // Leaves at least two bytes for a last name after this one, names being at most 255 bytes.
        const int name = room > 255 ? std::min(200, room - 2) : room;
        path += QLatin1Char('/') + QString(name, QLatin1Char('d'));
    }
    // ASSERT cannot be used in a function that returns a value, so a failure to make the folder is
    // reported and the path is still returned.
    EXPECT_TRUE(QDir().mkpath(path));
    return path;
}

// The user in front of the folder dialog: acts on it once it is up. A dialog still open after a long while is
// cancelled, so that a failing test ends instead of hanging.
class FolderChooser : public testing::Test {
protected:
    FolderChooser() {
        // Single shot and restarted by each WhenShown, so it times one dialog at a time.
        m_watchdog.setSingleShot(true);
        QObject::connect(&m_watchdog, &QTimer::timeout, [] {
            if (auto* dialog = dynamic_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
    }

    void WhenShown(std::function<void(QFileDialog&)> act) {
        // Drops the previous action, so an action from an earlier case never runs on a later
        // dialog.
        QObject::disconnect(m_acting);
        m_acting = QObject::connect(&m_user, &QTimer::timeout, [this, act] {
            auto* dialog = dynamic_cast<QFileDialog*>(QApplication::activeModalWidget());
            // The timer fires before the dialog is up. Ticks that find no visible file dialog are
            // skipped until one appears.
            if (!dialog || !dialog->isVisible())
                return;
            // Stopped before acting, so the action runs only once even if it leaves the dialog
            // open.
            m_user.stop();
            act(*dialog);
        });
        // A repeating one-millisecond timer, which fires while the dialog's modal event loop runs.
        m_user.start(1);
        m_watchdog.start(20'000);
    }

    // Types the folder's path and presses the dialog's confirming button.
    static void Choose(QFileDialog& dialog, const QString& folder) {
        dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(folder);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->click();
    }

    static void Cancel(QFileDialog& dialog) {
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    }

    QTemporaryDir m_root;
    QTimer m_user;
    QMetaObject::Connection m_acting;
    QTimer m_watchdog;
};

TEST_F(FolderChooser, ShowsNothingAndAnswersFalseWithoutABufferOfAFullPath) {
    bool shown = false;
    QTimer user;
    // No dialog may appear. Any modal dialog that does show sets shown and is rejected.
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (auto* dialog = dynamic_cast<QDialog*>(QApplication::activeModalWidget())) {
            shown = true;
            dialog->reject();
        }
    });
    user.start(1);
    std::vector<char> buffer(300, 'x');
    // 259 is one byte short of the 260 that the other tests pass and that do show a dialog. Sizes
    // 0 and -1 give no room at all, and a null buffer is refused too.
    for (const int size : {259, 0, -1}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(BrowseForFolder(nullptr, "/", buffer.data(), size), FALSE);
    }
    EXPECT_EQ(BrowseForFolder(nullptr, "/", nullptr, 300), FALSE);
    // Gives the timer a chance to fire before shown is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
}

TEST_F(FolderChooser, StartsInTheInitialFolderOrTheCurrentDirectory) {
    const QString current = m_root.filePath(QStringLiteral("Текущая"));
    const QString named = m_root.filePath(QStringLiteral("Записи"));
    ASSERT_TRUE(QDir().mkpath(current));
    ASSERT_TRUE(QDir().mkpath(named));
    const QString previousCurrent = QDir::currentPath();
    // The current directory is the fallback start. The previous one is restored at the end.
    ASSERT_TRUE(QDir::setCurrent(current));
    // Only the first 518 bytes of the initial folder count, never cutting a character.
    const QString of518 = MakeFolderOfPathLength(m_root.filePath(QStringLiteral("a")), 518);
    // One byte short of 518. The first 518 bytes of of517 followed by the two-byte Ж would end in
    // the middle of that character. So the whole Ж is dropped, and the dialog starts in of517
    // itself.
    const QString of517 = MakeFolderOfPathLength(m_root.filePath(QStringLiteral("b")), 517);

    const struct Case {
        std::string initial;
        QString start;
    } cases[] = {
        {"", current},
        {Text(named), named},
        {Text(of518) + "/дальше", of518},
        {Text(of517) + "Ж/дальше", of517},
    };
    // An empty initial folder starts in the current directory, and an existing named folder starts
    // there. The two long paths start as traced above.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.initial);
        QString startedIn;
        WhenShown([&](QFileDialog& dialog) {
            startedIn = dialog.directory().absolutePath();
            Cancel(dialog);
        });
        std::vector<char> buffer(600, 'x');
        EXPECT_EQ(BrowseForFolder(nullptr, c.initial.c_str(), buffer.data(), static_cast<int>(buffer.size())),
                  FALSE);
        // Cancelling still writes an empty string into the buffer's first byte, which started as
        // 'x'.
        EXPECT_EQ(buffer[0], '\0');
        EXPECT_EQ(Text(startedIn), Text(c.start));
    }
    QString startedIn;
    WhenShown([&](QFileDialog& dialog) {
        startedIn = dialog.directory().absolutePath();
        Cancel(dialog);
    });
    char buffer[260];
    // A null initial folder also falls back to the current directory.
    EXPECT_EQ(BrowseForFolder(nullptr, nullptr, buffer, sizeof buffer), FALSE);
    EXPECT_EQ(Text(startedIn), Text(current));
    // Reached only if no ASSERT above has ended the test.
    QDir::setCurrent(previousCurrent);
}

TEST_F(FolderChooser, AChosenFolderComesBackWhenItFitsTheBufferWithItsNul) {
    const QString chosen = m_root.filePath(QStringLiteral("Сеансы"));
    ASSERT_TRUE(QDir().mkpath(chosen));
    // A path of 300 bytes needs 301 with its NUL, so the cases on either side of that size show
    // the rule.
    const QString longer = MakeFolderOfPathLength(m_root.filePath(QStringLiteral("c")), 300);
    const struct Case {
        QString folder;
        int bufferSize;
        BOOL result;
    } cases[] = {
        {chosen, 260, TRUE},
        {longer, 301, TRUE},
        // Cut to the buffer, the path would name another folder.
        {longer, 300, FALSE},
        {longer, 260, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.folder) + " in " + std::to_string(c.bufferSize));
        WhenShown([&](QFileDialog& dialog) { Choose(dialog, c.folder); });
        // Filled with 'x', so any byte left unwritten shows up as a wrong string.
        std::vector<char> buffer(static_cast<std::size_t>(c.bufferSize), 'x');
        EXPECT_EQ(BrowseForFolder(nullptr, Text(m_root.path()).c_str(), buffer.data(), c.bufferSize),
                  c.result);
        const std::string expected = c.result ? Text(c.folder) : "";
        // strnlen keeps the read inside the buffer when no NUL was written. A path that does not
        // fit must leave the buffer empty rather than cut short.
        EXPECT_EQ(std::string(buffer.data(), strnlen(buffer.data(), buffer.size())), expected);
    }
}

TEST_F(FolderChooser, CancellingAnswersFalseWithAnEmptyBuffer) {
    WhenShown([&](QFileDialog& dialog) {
        // Text left in the name field must not be taken when the user cancels.
        dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(m_root.path());
        Cancel(dialog);
    });
    std::vector<char> buffer(260, 'x');
    EXPECT_EQ(BrowseForFolder(nullptr, Text(m_root.path()).c_str(), buffer.data(), 260), FALSE);
    EXPECT_EQ(buffer[0], '\0');
}

} // namespace
