/*
 * Fills the shared session export dialog's hooks for text output. The preview shows the session
 * and follows the choice between whole recording and fragment. The browse button asks for a .txt
 * path. StartExport packs the session, document, range and path into a job that the worker runs
 * through ExportTextThread. SetStopFlag writes the text export's global stop flag.
 */
#include "tools/TxtExportDialog.h"

#include "platform/ui/dialogs/DataExchange.h"
#include "platform/ui/dialogs/FileDialog.h"
#include "resources/dialogs/DialogIds.h"
#include "session/export/TextExportThread.h"

#include <memory>

CTxtExportDialog::CTxtExportDialog(CSessionData* session, const CTavikDoc* document, CWnd* parent)
    : CSessionExportDialog(IDD_TXT_EXPORT_DIALOG, session, parent), m_session(session), m_document(document) {
}

void CTxtExportDialog::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, IDC_SESSION_EXPORT_PREVIEW, m_preview);
    CSessionExportDialog::DoDataExchange(pDX);
}

void CTxtExportDialog::ShowSession(CSessionData* session) {
    m_preview.SetSession(session);
    // A newly shown session always starts on the whole recording, whatever range was shown before.
    m_preview.SetMode(CTavikPreView::kWholeRecording);
}

void CTxtExportDialog::ShowRange(bool fragment) {
    m_preview.SetMode(fragment ? CTavikPreView::kVisibleRange : CTavikPreView::kWholeRecording);
}

void CTxtExportDialog::ChooseFile() {
    const std::string current = PathEdit().GetWindowText();
    CFileDialog dialog(FALSE, "txt", current.c_str(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                       "txt Files (*.txt)|*.txt||", this);
    // A cancelled chooser leaves the typed path as it was.
    if (dialog.DoModal() == IDOK)
        PathEdit().SetWindowText(dialog.GetPathName());
}

bool CTxtExportDialog::StartExport(platform::WorkerThread& worker, bool fragment, const std::string& path) {
    // The job's ownership goes to worker.Start; the range travels as 1 for the fragment and 0 for
    // the whole session.
    auto job = std::make_unique<TextExportJob>();
    job->Dialog = this;
    job->Session = m_session;
    job->Document = m_document;
    job->Fragment = fragment ? 1 : 0;
    job->Path = path;
    return worker.Start(ExportTextThread, std::move(job));
}

void CTxtExportDialog::SetStopFlag(int stop) {
    g_bStopTextExport = stop;
}
