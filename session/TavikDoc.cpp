#include "session/TavikDoc.h"

#include "platform/core/MainWindow.h"
#include "platform/core/ShellServices.h"
#include "platform/core/TextFormat.h"
#include "session/MainWindowMessages.h"
#include "session/ProgramGlobals.h"
#include "session/SessionPairCheck.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

CTavikDoc* g_document = nullptr;

// Sessions shorter than this are refused: nothing useful can be shown of them.
constexpr std::int64_t kFewestSamples = 10;
constexpr WPARAM kProgressSteps = 2000;
const LabelRecord kEmptyLabel{};

void ShowError(const std::string& text) {
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
}

void SetStatusText(const std::string& text) {
    SendToMainWindow(UM_STATUSBAR_TEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// The tag of a .gv: its version, 0 for anything else; false when the file cannot be opened.
bool ReadVersion(const std::string& gvPath, int* version) {
    const int file = open(gvPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    std::uint8_t tag[kTagSize];
    const ssize_t got = pread(file, tag, sizeof tag, 0);
    close(file);
    *version = got == static_cast<ssize_t>(sizeof tag) ? VersionFromTag(tag) : 0;
    return true;
}

} // namespace

CTavikDoc* GetCurrentDoc() {
    return g_document;
}

CTavikDoc::CTavikDoc() : m_lastSessionFolder(g_strDefaultDataFilePath) {
    CalcChannelRecord empty;
    ::GetEmptyCalcChannelRecord(&empty);
    for (CCalcChannel& channel : m_calcChannels)
        channel.SetRecord(&empty);
    g_document = this;
}

CTavikDoc::~CTavikDoc() {
    CloseSession();
    if (g_document == this)
        g_document = nullptr;
}

void CTavikDoc::NotifySessionAttached() {
    SendToMainWindow(UM_SESSION_ATTACHED, 0, reinterpret_cast<LPARAM>(this));
}

void CTavikDoc::NotifyChannelsChanged() {
    SendToMainWindow(UM_CHANNELS_CHANGED);
}

void CTavikDoc::ClearPrintOptions() {
    m_print = PrintOptions{};
}

void CTavikDoc::CloseSession() {
    m_savedMouseMode = MOUSE_MODE_SELECT;
    m_lastSessionFolder = g_strDefaultDataFilePath;
    ClearPrintOptions();
    m_labelCount = 0;
    for (CLabel& label : m_labels) {
        label.SetSession(nullptr);
        label.Assign(&kEmptyLabel);
    }
    m_calcChannelCount = 0;
    CalcChannelRecord empty;
    ::GetEmptyCalcChannelRecord(&empty);
    for (CCalcChannel& channel : m_calcChannels) {
        channel.SetSession(nullptr);
        channel.SetRecord(&empty);
    }
    m_session.reset();
    m_gvMapping = {};
    m_gvFile.Close();
    m_extMapping = {};
    m_extFile.Close();
    m_cutReportPosted = false;
    g_strSessionPath.clear();
    SendToMainWindow(UM_UPDATE_TITLE);
}

void CTavikDoc::OpenSession(const std::string& gvPath) {
    CloseSession();
    NotifySessionAttached();
    platform::Shell().RedrawViews();

    int version = 0;
    if (!ReadVersion(gvPath, &version)) {
        ShowError(FormatText("Не могу открыть файл %s", gvPath.c_str()));
        return;
    }
    if (version == 0) {
        ShowError("Неверный формат файла");
        return;
    }
    if (!OpenPair(version, gvPath))
        return;

    ResetSessionTables();
    SendToMainWindow(UM_STATUSBAR_PROGRESS_RANGE, kProgressSteps);
    for (WPARAM step = 0; step < kProgressSteps; ++step)
        SendToMainWindow(UM_STATUSBAR_PROGRESS_POS, step);
    SendToMainWindow(UM_STATUSBAR_PROGRESS_POS, 0);
    NotifySessionAttached();
    platform::Shell().RedrawViews();
    SetStatusText("");

    g_strSessionPath = gvPath;
    m_print.CaptionText = gvPath;
    SendToMainWindow(UM_UPDATE_TITLE);
}

void CTavikDoc::ReportOpenFailure(const std::string& text) {
    SetStatusText("");
    ShowError(text);
}

// The pair is held without sharing from the checks on, so no writer that asks for the files first can change
// them between the checks and the mapping or while they are shown. The hold binds only those that ask: a file
// another program cuts short anyway is caught by WatchSessionFiles.
bool CTavikDoc::OpenPair(int version, const std::string& gvPath) {
    const std::string extPath = ExtPathOf(gvPath);
    SetStatusText(FormatText("Открываю %s", gvPath.c_str()));

    m_gvFile = platform::ExclusiveFile::Open(gvPath);
    if (m_gvFile)
        m_extFile = platform::ExclusiveFile::Open(extPath);
    if (!m_gvFile || !m_extFile) {
        ReportOpenFailure(FormatText("Не могу открыть файл %s", (m_gvFile ? extPath : gvPath).c_str()));
        CloseSession();
        return false;
    }
    const SessionPairCheck check =
        ValidateSessionPair(version, m_gvFile.Descriptor(), m_extFile.Descriptor());
    if (!check.valid) {
        ReportOpenFailure("Неверный формат файла");
        CloseSession();
        return false;
    }
    m_gvMapping = platform::FileMapping::FromDescriptor(m_gvFile.Descriptor());
    if (m_gvMapping)
        m_extMapping = platform::FileMapping::FromDescriptor(m_extFile.Descriptor());
    if (!m_gvMapping || !m_extMapping) {
        ReportOpenFailure(FormatText("Не могу открыть файл %s", (m_gvMapping ? extPath : gvPath).c_str()));
        CloseSession();
        return false;
    }
    m_session =
        std::make_unique<CSessionData>(version, &m_gvMapping, check.gvSize, &m_extMapping, check.extSize);
    if (!m_session->IsOpen() || m_session->GetSampleCount() < kFewestSamples) {
        ReportOpenFailure("Некорректная сессия");
        CloseSession();
        return false;
    }
    return true;
}

void CTavikDoc::WatchSessionFiles() const {
    if (!m_gvMapping.CutUnderneath() && !m_extMapping.CutUnderneath())
        return;
    if (m_cutReportPosted.exchange(true))
        return;
    // Posting only queues the report: the document itself stays as it is for whoever is reading it now.
    if (!const_cast<CTavikDoc*>(this)->PostMessage(kSessionFileCutMessage))
        m_cutReportPosted = false;
}

// What was read past the cut came back as zeros and may be on screen: the user is told which file changed,
// and the session is closed as "Закрыть сессию" closes it. A report that finds the session closed, or
// another one open, has nothing left to say.
LRESULT CTavikDoc::OnSessionFileCut(WPARAM, LPARAM) {
    const bool gvCut = m_gvMapping.CutUnderneath();
    if (!m_session || (!gvCut && !m_extMapping.CutUnderneath()))
        return 0;
    const std::string cutPath = gvCut ? g_strSessionPath : ExtPathOf(g_strSessionPath);
    ShowError(FormatText("Файл %s изменён другой программой. Сессия будет закрыта.", cutPath.c_str()));
    OnFileClose();
    return 0;
}

void CTavikDoc::ResetSessionTables() {
    m_calcChannelCount = 0;
    CalcChannelRecord initial;
    ::GetDefaultCalcChannelRecord(m_session.get(), &initial);
    for (CCalcChannel& channel : m_calcChannels) {
        channel.SetSession(m_session.get());
        channel.SetRecord(&initial);
    }
    m_labelCount = 0;
    for (CLabel& label : m_labels) {
        label.SetSession(m_session.get());
        label.Assign(&kEmptyLabel);
    }
    ClearPrintOptions();
}

void CTavikDoc::RememberSessionFolder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos)
        m_lastSessionFolder = path.substr(0, slash + 1);
}

void CTavikDoc::CenterActiveChannel() {
    if (!m_session)
        return;
    m_session->SetActiveChannelKSeek(0.5);
    NotifyChannelsChanged();
    platform::Shell().RedrawViews();
}

void CTavikDoc::CenterAllChannels() {
    if (!m_session)
        return;
    for (int i = 0; i < m_session->GetAnalogChannelCount(); ++i)
        m_session->SetChannelKSeek(i, 0.5);
    for (int j = 0; j < m_session->GetDigitalChannelCount(); ++j)
        m_session->SetChannelKSeek(kFirstDigitalChannel + j, 0.5);
    NotifyChannelsChanged();
    platform::Shell().RedrawViews();
}

// One scale for every channel, chosen so that the active channel's largest excursion over the visible range
// fills half the plot; kept within 0.01 .. 100. Without the active channel's extremes (it names no channel
// of the session) there is nothing to scale by, and every channel keeps its scale.
void CTavikDoc::Autoscale() {
    if (!m_session)
        return;
    double min = 0;
    double max = 0;
    if (!m_session->GetActiveChannelMinMax(&min, &max))
        return;
    double scale = 100 / std::max(std::fabs(min), std::fabs(max));
    if (std::isnan(scale) || scale > 100)
        scale = 100;
    if (scale < 0.01)
        scale = 0.01;
    for (int i = 0; i < m_session->GetAnalogChannelCount(); ++i)
        m_session->SetChannelKY(i, scale);
    for (int j = 0; j < m_session->GetDigitalChannelCount(); ++j)
        m_session->SetChannelKY(kFirstDigitalChannel + j, scale);
    NotifyChannelsChanged();
    platform::Shell().RedrawViews();
}

void CTavikDoc::EnterAddLabelMode() {
    if (!m_session)
        return;
    m_savedMouseMode = g_nMouseMode;
    g_nMouseMode = MOUSE_MODE_ADD_LABEL;
    platform::Shell().RefreshCursor();
}
