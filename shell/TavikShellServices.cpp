#include "shell/TavikShellServices.h"

#include "shell/ShellFunctions.h"
#include "tools/TavikOpenFileDialog.h"

#include <QApplication>
#include <QThread>

void CTavikShellServices::RedrawViews() {
    if (QThread::currentThread() == qApp->thread())
        ::RedrawViews();
    else
        QMetaObject::invokeMethod(
            qApp, [] { ::RedrawViews(); }, Qt::QueuedConnection);
}

bool CTavikShellServices::ChooseSessionToOpen(const std::string& folder, std::string* path) {
    CTavikOpenFileDialog dialog(folder);
    if (dialog.DoModal() != IDOK)
        return false;
    *path = dialog.GetPathName();
    return true;
}
