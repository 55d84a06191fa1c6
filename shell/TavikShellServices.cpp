#include "shell/TavikShellServices.h"

#include "shell/ShellFunctions.h"

#include <QApplication>
#include <QFileDialog>
#include <QThread>

void CTavikShellServices::RedrawViews() {
    if (QThread::currentThread() == qApp->thread())
        ::RedrawViews();
    else
        QMetaObject::invokeMethod(
            qApp, [] { ::RedrawViews(); }, Qt::QueuedConnection);
}

bool CTavikShellServices::ChooseSessionToOpen(const std::string& folder, std::string* path) {
    const QString chosen =
        QFileDialog::getOpenFileName(QApplication::activeWindow(), QString::fromUtf8("Открыть сессию"),
                                     QString::fromStdString(folder), QString::fromUtf8("Сессии (*.gv)"));
    if (chosen.isEmpty())
        return false;
    *path = chosen.toStdString();
    return true;
}
