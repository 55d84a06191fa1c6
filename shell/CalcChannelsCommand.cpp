/*
 * Checks whether the calculated-channel dialog may run, runs it, and opens the session it wrote
 * when the user asked for that and a path came back.
 */
#include "shell/CalcChannelsCommand.h"

#include "session/document/TavikDoc.h"
#include "shell/MainFrame.h"
#include "shell/TavikApp.h"
#include "tools/CalcChannelDialog.h"

bool CanEditCalcChannels(const CTavikDoc* document) {
    return document && document->HasSession() && document->GetAnalogChannelCount() > 0;
}

bool EditCalcChannelsAndOpenSession(CTavikDoc* document) {
    if (!CanEditCalcChannels(document))
        return false;
    // Without an application the dialog gets no parent window.
    CMainFrame* frame = AfxGetApp() ? AfxGetApp()->GetMainFrame() : nullptr;
    CCalcChannelDialog dialog(document, frame);
    {
        // The dialog's writer reads the session on its worker.
        const CTavikDoc::SessionInUse inUse(*document);
        dialog.DoModal();
    }
    if (!dialog.GetOpenSessionFlag() || dialog.GetSessionPath().empty())
        return false;
    // The guard's scope has closed here, before OpenSession replaces the session.
    document->OpenSession(dialog.GetSessionPath());
    return true;
}
