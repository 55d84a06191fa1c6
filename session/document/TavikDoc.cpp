#include "session/document/TavikDoc.h"

#include "messages/PrivateMessages.h"
#include "platform/core/MainWindow.h"
#include "platform/core/ShellServices.h"
#include "platform/core/TextFormat.h"
#include "session/file/CannotOpenFileText.h"
#include "session/settings/ProgramGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <thread>

namespace {

CTavikDoc* g_document = nullptr;

constexpr WPARAM kProgressSteps = 2000;
const LabelRecord kEmptyLabel{};

void ShowError(const std::string& text) {
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
}

void SetStatusText(const std::string& text) {
    SendToMainWindow(UM_STATUSBAR_TEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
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
    m_pair.Close();
    m_cutReportPosted = false;
    m_closeWhenUnused = false;
    g_strSessionPath.clear();
    SendToMainWindow(UM_UPDATE_TITLE);
}

void CTavikDoc::OpenSession(const std::string& gvPath) {
    CloseSession();
    NotifySessionAttached();
    platform::Shell().RedrawViews();

    int error = 0;
    const std::optional<int> version = ReadSessionFileVersion(gvPath, &error);
    if (!version) {
        ShowError(CannotOpenFileText(gvPath, error));
        return;
    }
    if (*version == 0) {
        ShowError("Неверный формат файла");
        return;
    }
    if (!OpenPair(*version, gvPath))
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

// The hold binds only writers that ask for the files first: a file another program cuts short anyway is
// caught by WatchSessionFiles.
bool CTavikDoc::OpenPair(int version, const std::string& gvPath) {
    SetStatusText(FormatText("Открываю %s", gvPath.c_str()));
    std::string failure;
    switch (m_pair.Open(version, gvPath)) {
    case SessionPairHold::Outcome::Opened:
        return true;
    case SessionPairHold::Outcome::GvUnavailable:
        failure = CannotOpenFileText(gvPath, m_pair.Error());
        break;
    case SessionPairHold::Outcome::ExtUnavailable:
        failure = CannotOpenFileText(ExtPathOf(gvPath), m_pair.Error());
        break;
    case SessionPairHold::Outcome::BadFormat:
        failure = "Неверный формат файла";
        break;
    case SessionPairHold::Outcome::BadSession:
        failure = "Некорректная сессия";
        break;
    }
    ReportOpenFailure(failure);
    CloseSession();
    return false;
}

void CTavikDoc::WatchSessionFiles() const {
    if (!PairCutUnderneath())
        return;
    if (m_cutReportPosted.exchange(true))
        return;
    auto* self = const_cast<CTavikDoc*>(this);
    // A worker waits until the user has been told, so that nothing it sends afterwards (its outcome) comes
    // before the report.
    if (std::this_thread::get_id() != OwnerThread()) {
        self->SendMessage(UM_SESSION_FILE_CUT);
        return;
    }
    // Posting only queues the report: the document itself stays as it is for whoever is reading it now.
    if (!self->PostMessage(UM_SESSION_FILE_CUT))
        m_cutReportPosted = false;
}

// Taken before the report, which may close the session and the pair with it.
bool CTavikDoc::SessionFilesCut() const {
    const bool cut = PairCutUnderneath();
    if (cut)
        WatchSessionFiles();
    return cut;
}

bool CTavikDoc::CheckSessionFilesCut() const {
    m_pair.CheckCutUnderneath();
    return SessionFilesCut();
}

// What was read past the cut came back as zeros and may be on screen: the user is told which file changed,
// and the session is closed as "Закрыть сессию" closes it, or, under a dialog that holds it, once that dialog
// has ended. A report that finds the session closed, or another one open, has nothing left to say.
LRESULT CTavikDoc::OnSessionFileCut(WPARAM, LPARAM) {
    const bool gvCut = m_pair.GvCutUnderneath();
    if (!HasSession() || (!gvCut && !m_pair.ExtCutUnderneath()))
        return 0;
    const std::string cutPath = gvCut ? g_strSessionPath : ExtPathOf(g_strSessionPath);
    ShowError(FormatText("Файл %s изменён другой программой. Сессия будет закрыта.", cutPath.c_str()));
    if (m_sessionUsers > 0)
        m_closeWhenUnused = true;
    else
        OnFileClose();
    return 0;
}

CTavikDoc::SessionInUse::SessionInUse(CTavikDoc& document) : m_document(document) {
    ++m_document.m_sessionUsers;
}

CTavikDoc::SessionInUse::~SessionInUse() {
    if (--m_document.m_sessionUsers == 0 && m_document.m_closeWhenUnused)
        m_document.OnFileClose();
}

void CTavikDoc::ResetSessionTables() {
    m_calcChannelCount = 0;
    CalcChannelRecord initial;
    ::GetDefaultCalcChannelRecord(GetSession(), &initial);
    for (CCalcChannel& channel : m_calcChannels) {
        channel.SetSession(GetSession());
        channel.SetRecord(&initial);
    }
    m_labelCount = 0;
    for (CLabel& label : m_labels) {
        label.SetSession(GetSession());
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
    if (!HasSession())
        return;
    GetSession()->SetActiveChannelKSeek(0.5);
    NotifyChannelsChanged();
    platform::Shell().RedrawViews();
}

void CTavikDoc::CenterAllChannels() {
    if (!HasSession())
        return;
    for (int i = 0; i < GetSession()->GetAnalogChannelCount(); ++i)
        GetSession()->SetChannelKSeek(i, 0.5);
    for (int j = 0; j < GetSession()->GetDigitalChannelCount(); ++j)
        GetSession()->SetChannelKSeek(kFirstDigitalChannel + j, 0.5);
    NotifyChannelsChanged();
    platform::Shell().RedrawViews();
}

// One scale for every channel, chosen so that the active channel's largest excursion over the visible range
// fills half the plot; kept within 0.01 .. 100. Without the active channel's extremes (it names no channel
// of the session) there is nothing to scale by, and every channel keeps its scale.
void CTavikDoc::Autoscale() {
    if (!HasSession())
        return;
    double min = 0;
    double max = 0;
    if (!GetSession()->GetActiveChannelMinMax(&min, &max))
        return;
    double scale = 100 / std::max(std::fabs(min), std::fabs(max));
    if (std::isnan(scale) || scale > 100)
        scale = 100;
    if (scale < 0.01)
        scale = 0.01;
    for (int i = 0; i < GetSession()->GetAnalogChannelCount(); ++i)
        GetSession()->SetChannelKY(i, scale);
    for (int j = 0; j < GetSession()->GetDigitalChannelCount(); ++j)
        GetSession()->SetChannelKY(kFirstDigitalChannel + j, scale);
    NotifyChannelsChanged();
    platform::Shell().RedrawViews();
}

void CTavikDoc::EnterAddLabelMode() {
    if (!HasSession())
        return;
    m_savedMouseMode = g_nMouseMode;
    g_nMouseMode = MOUSE_MODE_ADD_LABEL;
    platform::Shell().RefreshCursor();
}
