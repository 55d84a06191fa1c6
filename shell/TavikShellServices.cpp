/*
 * Carries out the viewer's desktop services: it repaints the graph views on the application's
 * thread and opens, modally, each dialog the document asks for. Most dialogs are parented to the
 * main frame while an application exists. The choosers write their answer through the pointer
 * arguments only when the user confirms with OK. Otherwise they return false and leave those
 * arguments untouched.
 */
#include "shell/TavikShellServices.h"

#include "shell/MainFrame.h"
#include "shell/PrintCommands.h"
#include "shell/ShellFunctions.h"
#include "shell/TavikApp.h"
#include "tools/DelLabelDialog.h"
#include "tools/GExportDialog.h"
#include "tools/GoToLabelDialog.h"
#include "tools/LabelSettingDialog.h"
#include "tools/SessionInfoDialog.h"
#include "tools/TavikOpenFileDialog.h"
#include "tools/TavikSaveAsFileDialog.h"
#include "tools/TxtExportDialog.h"

#include <QApplication>
#include <QThread>

void CTavikShellServices::RedrawViews() {
    // A call from another thread is queued to the application's thread, so the views are painted
    // only where the widgets live. The calling thread does not wait for the repaint.
    if (QThread::currentThread() == qApp->thread())
        ::RedrawViews();
    else
        QMetaObject::invokeMethod(
            qApp, [] { ::RedrawViews(); }, Qt::QueuedConnection);
}

namespace {

CWnd* MainWindow() {
    // This is null before the application is made and after it is gone, and the dialogs then open
    // with no parent window.
    const CTavikApp* app = AfxGetApp();
    return app ? app->GetMainFrame() : nullptr;
}

} // namespace

bool CTavikShellServices::ChooseSessionToOpen(const std::string& folder, std::string* path) {
    // Unlike the other dialogs here, this one gets no parent window; it is given the current
    // document instead.
    CTavikOpenFileDialog dialog(folder, GetCurrentDoc());
    if (dialog.DoModal() != IDOK)
        return false;
    *path = dialog.GetPathName();
    return true;
}

bool CTavikShellServices::ChooseSaveAsTarget(const std::string& folder, CSessionData* session,
                                             std::string* path, bool* fragment) {
    CTavikSaveAsFileDialog dialog(session);
    dialog.SetInitialFolder(folder);
    if (dialog.DoModal() != IDOK)
        return false;
    *path = dialog.GetPathName();
    *fragment = dialog.IsFragment() != FALSE;
    return true;
}

void CTavikShellServices::ExportText(CTavikDoc& document) {
    CTxtExportDialog dialog(document.GetSession(), &document, MainWindow());
    dialog.DoModal();
}

void CTavikShellServices::ExportPicture(CTavikDoc& document) {
    CGExportDialog dialog(document.GetSession(), &document, MainWindow());
    dialog.DoModal();
}

bool CTavikShellServices::EditLabelRecords(LabelRecord* records, int count, int index) {
    // The records, their count and the starting index go to the dialog as passed. The answer is
    // true only when the user closes it with OK.
    CLabelSettingDialog dialog(records, count, index, GetCurrentDoc(), MainWindow());
    return dialog.DoModal() == IDOK;
}

void CTavikShellServices::ChooseLabelsToDelete(CTavikDoc& document) {
    CDelLabelDialog dialog(&document, MainWindow());
    dialog.DoModal();
}

void CTavikShellServices::SetUpPrinter() {
    // The null first argument runs the print setup with no print options.
    RunPrintSetup(nullptr, MainWindow());
}

void CTavikShellServices::ChooseLabelToGoTo(CTavikDoc& document) {
    CGoToLabelDialog dialog(&document, MainWindow());
    dialog.DoModal();
}

void CTavikShellServices::ShowSessionInfo(const SessionRecord& record) {
    CSessionInfoDialog dialog(&record, MainWindow());
    dialog.DoModal();
}
