#include "shell/TavikApp.h"

#include "platform/core/Database.h"
#include "platform/core/FileFailureReason.h"
#include "platform/core/ShellServices.h"
#include "platform/core/TextFormat.h"
#include "resources/dialogs/ProgramTemplates.h"
#include "resources/images/ProgramImages.h"
#include "session/document/TavikDoc.h"
#include "session/file/CannotOpenFileText.h"
#include "session/settings/ProgramGlobals.h"
#include "session/settings/SettingsFile.h"
#include "shell/CardConversion.h"
#include "shell/CommandLine.h"
#include "shell/KeyboardShortcuts.h"
#include "shell/MainFrame.h"
#include "shell/ProgramPaths.h"

#include <QApplication>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

CTavikApp* g_app = nullptr;

// 0 when path opens for reading, else the errno of the open.
int ErrorOpeningForReading(const std::string& path) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return errno;
    close(file);
    return 0;
}

} // namespace

CTavikApp* AfxGetApp() {
    return g_app;
}

CTavikApp::CTavikApp(std::string exePath, std::vector<std::string> arguments)
    : m_exePath(std::move(exePath)), m_arguments(std::move(arguments)) {
    g_app = this;
}

CTavikApp::~CTavikApp() {
    m_shortcuts.reset();
    m_frame.reset();
    m_document.reset();
    if (g_app == this)
        g_app = nullptr;
}

BOOL CTavikApp::InitInstance() {
    g_nMouseMode = MOUSE_MODE_SELECT;
    g_strExePath = m_exePath;
    g_strDatabasePath = PathBesideExecutable(g_strExePath, "mdb");
    g_strIniPath = PathBesideExecutable(g_strExePath, "ini");
    if (!CheckDatabase() || !CheckSettingsFile())
        return FALSE;
    LoadSettings();
    RegisterProgramTemplates();
    RegisterProgramImages();
    if (!CreateDocumentAndFrame())
        return FALSE;
    m_frame->show();
    m_frame->update();
    OpenCommandLinePath();
    return TRUE;
}

// The profiles are needed by the conversion: a database that cannot be used ends the program at once, with
// the engine's own words.
bool CTavikApp::CheckDatabase() {
    const std::string error = platform::CheckDatabase(g_strDatabasePath);
    if (error.empty())
        return true;
    AfxMessageBox(error, MB_OK | MB_ICONWARNING);
    return false;
}

// The program never creates its settings file: it ships beside the executable.
bool CTavikApp::CheckSettingsFile() {
    struct stat status {};
    if (stat(g_strIniPath.c_str(), &status) == 0)
        return true;
    const int error = errno;
    AfxMessageBox(
        platform::WithFileFailureReason(FormatText("Не могу открыть %s", g_strIniPath.c_str()), error),
        MB_OK | MB_ICONERROR);
    return false;
}

// A path on the command line must at least be readable, or the program does not start.
bool CTavikApp::CreateDocumentAndFrame() {
    if (!m_arguments.empty()) {
        if (const int error = ErrorOpeningForReading(m_arguments.front()); error != 0) {
            AfxMessageBox(CannotOpenFileText(m_arguments.front(), error), MB_OK | MB_ICONERROR);
            return false;
        }
    }
    m_document = std::make_unique<CTavikDoc>();
    m_frame = std::make_unique<CMainFrame>(m_document.get());
    if (!m_frame->CreateBars()) {
        m_frame.reset();
        m_document.reset();
        AfxMessageBox("Не могу создать панели главного окна", MB_OK | MB_ICONERROR);
        return false;
    }
    m_shortcuts = std::make_unique<KeyboardShortcuts>();
    return true;
}

void CTavikApp::OpenCommandLinePath() {
    CTavikDoc* document = GetCurrentDoc();
    if (m_arguments.empty() || !document)
        return;
    const CommandLineRequest request = RequestOfCommandLinePath(m_arguments.front());
    switch (request.kind) {
    case CommandLineRequest::OpenSession:
        document->OpenSession(request.path);
        break;
    // A card file goes to the conversion, which may hand back a session it wrote.
    case CommandLineRequest::ConvertCardFile:
        if (!ConvertCardAndOpenSession(request.path, false))
            return;
        break;
    case CommandLineRequest::Nothing:
        return;
    }
    // The bars fill their channel lists only once the event loop runs: the session is announced again then.
    m_frame->SetTimer(kAnnounceSessionTimer, kAnnounceSessionDelay);
}

int CTavikApp::Run() {
    return InitInstance() ? QApplication::exec() : kStartupFailedStatus;
}

void CTavikApp::WinHelp(UINT context) {
    if (m_helpHandler)
        m_helpHandler(context);
}
