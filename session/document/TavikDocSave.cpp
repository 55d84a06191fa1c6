// The document's two saving commands: "Сохранить сессию" writes the open pair's headers back in place, in the
// pair's own version, with the channel settings now in memory; "Сохранить сессию как..." writes a new GV_3X
// pair of the whole session or of the fragment shown. Neither changes the open session.

#include "session/document/TavikDoc.h"

#include "messages/PrivateMessages.h"
#include "platform/core/MainWindow.h"
#include "platform/core/ShellServices.h"
#include "platform/core/TextFormat.h"
#include "session/document/DocumentDialogs.h"
#include "session/file/SessionCopyWriter.h"
#include "session/file/SessionPairNames.h"
#include "session/settings/ProgramGlobals.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr WPARAM kSaveProgressSteps = 2000;

void ShowError(const std::string& text) {
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
}

void SetStatusText(const std::string& text) {
    SendToMainWindow(UM_STATUSBAR_TEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// The saved file is named in the status bar while the progress bar sweeps once.
void ReportSaved(const std::string& gvPath) {
    SetStatusText(FormatText("Сохраняю %s", gvPath.c_str()));
    SendToMainWindow(UM_STATUSBAR_PROGRESS_RANGE, kSaveProgressSteps);
    for (WPARAM step = 0; step < kSaveProgressSteps; ++step)
        SendToMainWindow(UM_STATUSBAR_PROGRESS_POS, step);
    SendToMainWindow(UM_STATUSBAR_PROGRESS_POS, 0);
    SetStatusText("");
}

struct HeaderImages {
    std::vector<std::uint8_t> gv;
    std::vector<std::uint8_t> ext;
};

// Both headers of the open pair in its own version, with the sample count the .gv holds, the end time
// computed from it and the channel tables as they are now; nothing when the session cannot give them.
std::optional<HeaderImages> HeaderImagesOf(const CSessionData& session) {
    SessionRecord record;
    if (!session.GetSessionRecord(&record))
        return std::nullopt;
    HeaderImages images;
    const int version = session.GetVersion();
    if (version == kGv1x) {
        auto tables = std::make_unique<ChannelSettingsBlocksV1>();
        if (!session.GetChannelSettingsV1(tables.get()))
            return std::nullopt;
        images.gv = EncodeSessionFileHeaderV1(ToSessionRecordV1(record), tables->Analog, tables->Digital);
    } else {
        auto tables = std::make_unique<ChannelSettingsBlocks>();
        if (!(version == kGv2x ? session.GetChannelSettingsV2(tables.get())
                               : session.GetChannelSettings(tables.get())))
            return std::nullopt;
        images.gv = version == kGv2x ? EncodeSessionFileHeaderV2(ToSessionRecordV2(record), tables->Analog,
                                                                 tables->Digital)
                                     : EncodeSessionFileHeader(record, tables->Analog, tables->Digital);
    }
    images.ext = EncodeExtFileHeader(version, ExtFileHeaderOf(record));
    return images;
}

} // namespace

// Only header bytes change: samples and summaries stay as they are, and the mappings the session reads
// through see the new header. A pair held read-only (write-protected) gets nothing written. A pair another
// program has cut short underneath is not written either: its header would name samples it no longer holds;
// the user is told the file changed, and the session is closed, as a read past the cut would have it.
void CTavikDoc::OnFileSave() {
    CSessionData* session = GetSession();
    if (!session)
        return;
    if (CheckSessionFilesCut())
        return;
    const std::optional<HeaderImages> images = HeaderImagesOf(*session);
    if (!images)
        return;
    platform::ExclusiveFile& gv = m_pair.GvFile();
    platform::ExclusiveFile& ext = m_pair.ExtFile();
    // What was written reaches the disk before the save is reported done: a write-back that fails only now
    // is a save that failed.
    const bool saved = m_pair.IsWritable() && gv.WriteAt(images->gv.data(), images->gv.size(), 0) &&
                       ext.WriteAt(images->ext.data(), images->ext.size(), 0) && gv.Sync() && ext.Sync();
    if (!saved) {
        ShowError("Не могу записать");
        return;
    }
    ReportSaved(g_strSessionPath);
}

// A copy of a pair another program has cut short underneath would hold less than the session showed: it is
// not put in place, and the user is told as for a save in place.
void CTavikDoc::OnFileSaveAs() {
    CSessionData* session = GetSession();
    DocumentDialogs* dialogs = InstalledDocumentDialogs();
    if (!session || !dialogs || !AfxGetMainWnd())
        return;
    // The chooser's preview draws the session, and the copy reads it after the chooser has ended.
    const SessionInUse inUse(*this);
    std::string path;
    bool fragment = false;
    if (!dialogs->ChooseSaveAsTarget(m_lastSessionFolder, session, &path, &fragment))
        return;
    RememberSessionFolder(path);
    // The dialog asked about these same two files before it let the name go.
    const SessionPairPaths pair = SaveAsPairOf(path);

    SessionCopyHeader header;
    auto tables = std::make_unique<ChannelSettingsBlocks>();
    if (!session->GetSessionRecord(&header.record) || !session->GetChannelSettings(tables.get()))
        return;
    header.tables = tables.get();
    std::int64_t first = 0;
    if (fragment) {
        // The fragment starts at the whole sample the view starts in, and its start time is that sample's,
        // so every copied sample keeps its time. It holds last - first samples: the view's last sample is
        // not copied. Its end time is that of the samples it holds, as the open computes it.
        first = static_cast<std::int64_t>(std::trunc(session->GetViewStart()));
        const auto count =
            static_cast<std::int64_t>(std::trunc(session->GetViewEnd() - session->GetViewStart()));
        header.record.SampleCount = std::min(count, header.record.SampleCount - first);
        header.record.StartTime += static_cast<double>(first) * header.record.SamplePeriod;
        header.record.EndTime = header.record.StartTime +
                                static_cast<double>(header.record.SampleCount) * header.record.SamplePeriod;
        // A pair this short would be refused when opened.
        if (header.record.SampleCount < kFewestSessionSamples) {
            ShowError("Некорректная сессия");
            return;
        }
    }
    const SessionCopySource source{m_pair.GvFile().Descriptor(),
                                   GvHeaderSize(session->GetVersion()) +
                                       first * session->GetSampleRecordSize(),
                                   session->GetSampleRecordSize(), [this] { return CheckSessionFilesCut(); }};
    const SessionCopyResult result = WriteSessionCopy(source, header, pair.Gv, pair.Ext);
    switch (result.outcome) {
    case SessionCopyResult::SourceCut:
        // The user is told which file changed, and the session is closed once this command has ended.
        return;
    case SessionCopyResult::Refused:
        ShowError(FormatText("Не могу открыть файл %s", result.path.c_str()));
        return;
    case SessionCopyResult::WriteFailed:
        ShowError(FormatText("Не могу записать файл %s", result.path.c_str()));
        return;
    case SessionCopyResult::Written:
        ReportSaved(pair.Gv);
        return;
    }
}
