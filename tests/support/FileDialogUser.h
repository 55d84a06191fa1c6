#pragma once

// The user in front of a file dialog, for tests that run one modally: steps run one after another once the
// dialog is up, each again on the next tick until it answers that it is done. A dialog still open after a
// long while is cancelled, so that a failing test ends instead of hanging.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTimer>

#include <deque>
#include <functional>
#include <type_traits>

namespace testsupport {

template <typename Dialog>
using FileDialogStep = std::function<bool(Dialog&)>;

// Runs the dialog's DoModal with the steps; answers its result.
template <typename Dialog>
int RunFileDialog(Dialog& dialog, std::deque<FileDialogStep<std::type_identity_t<Dialog>>> steps) {
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (!dialog.isVisible() || steps.empty())
            return;
        if (steps.front()(dialog))
            steps.pop_front();
    });
    user.start(5);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] { dialog.reject(); });
    watchdog.start(20'000);
    const int result = dialog.DoModal();
    EXPECT_TRUE(steps.empty()) << steps.size() << " steps left undone";
    return result;
}

// Whether the folder the dialog shows is listed.
inline bool FolderListed(const QFileDialog& dialog) {
    const auto* model = dialog.findChild<QFileSystemModel*>();
    return model && model->rowCount(model->index(dialog.directory().path())) > 0;
}

// Makes the file the current and selected one in the view the dialog shows, as a click on it does; false
// until the folder is listed.
inline bool SelectFileInDialog(QFileDialog& dialog, const QString& name) {
    if (!FolderListed(dialog))
        return false;
    auto* model = dialog.findChild<QFileSystemModel*>();
    const QModelIndex file = model->index(dialog.directory().filePath(name));
    for (auto* view : dialog.findChildren<QAbstractItemView*>())
        if (file.isValid() && view->isVisible() && view->model() == model) {
            view->setCurrentIndex(file);
            return true;
        }
    return false;
}

} // namespace testsupport
