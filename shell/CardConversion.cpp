/*
 * Runs the card conversion dialog, or a runner installed in its place, and opens the session it
 * returns in the current document.
 */
#include "shell/CardConversion.h"

#include "card/ui/ConvertFileDialog.h"
#include "session/document/TavikDoc.h"
#include "shell/MainFrame.h"
#include "shell/TavikApp.h"

namespace {

std::string RunConvertFileDialog(const std::string& cardPath, bool quick) {
    CMainFrame* frame = AfxGetApp() ? AfxGetApp()->GetMainFrame() : nullptr;
    CConvertFileDialog dialog(cardPath, quick ? TRUE : FALSE, frame, ShowProfilePropertySheet,
                              GetCurrentDoc());
    dialog.DoModal();
    return dialog.GetResultFileName();
}

// A function-local static, so the runner exists on first use; it starts empty, which means the
// real dialog runs.
ConversionDialogRunner& InstalledRunner() {
    static ConversionDialogRunner runner;
    return runner;
}

} // namespace

void SetConversionDialogRunner(ConversionDialogRunner runner) {
    InstalledRunner() = std::move(runner);
}

bool ConvertCardAndOpenSession(const std::string& cardPath, bool quick) {
    const ConversionDialogRunner& runner = InstalledRunner();
    const std::string session = runner ? runner(cardPath, quick) : RunConvertFileDialog(cardPath, quick);
    CTavikDoc* document = GetCurrentDoc();
    // The dialog has already run when no document exists; its result is then dropped.
    if (session.empty() || !document)
        return false;
    document->OpenSession(session);
    return true;
}
