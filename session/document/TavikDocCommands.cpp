// The document's menu commands and when they are enabled. Commands whose dialogs do not exist yet have no
// entry, so they stay greyed.

#include "session/document/MenuCommands.h"
#include "session/document/TavikDoc.h"

#include "messages/PrivateMessages.h"
#include "platform/core/ShellServices.h"
#include "session/document/DocumentDialogs.h"

#include <algorithm>

const MessageMap* CTavikDoc::ThisMessageMap() {
    static constexpr MessageMapEntry kEntries[] = {
        OnCommand<ID_FILE_OPEN, &CTavikDoc::OnFileOpen>(),
        OnCommand<ID_FILE_CLOSE, &CTavikDoc::OnFileClose>(),
        OnUpdateCommandUI<ID_FILE_CLOSE, &CTavikDoc::OnUpdateNeedsSession>(),
        OnCommand<ID_FILE_SAVE, &CTavikDoc::OnFileSave>(),
        OnUpdateCommandUI<ID_FILE_SAVE, &CTavikDoc::OnUpdateNeedsSession>(),
        OnCommand<ID_FILE_SAVE_AS, &CTavikDoc::OnFileSaveAs>(),
        OnUpdateCommandUI<ID_FILE_SAVE_AS, &CTavikDoc::OnUpdateNeedsSession>(),
        OnCommand<ID_FILE_PRINT_SETUP, &CTavikDoc::OnFilePrintSetup>(),
        OnCommand<ID_CENTER_ACTIVE_CHANNEL, &CTavikDoc::CenterActiveChannel>(),
        OnUpdateCommandUI<ID_CENTER_ACTIVE_CHANNEL, &CTavikDoc::OnUpdateNeedsSession>(),
        OnCommand<ID_CENTER_ALL_CHANNELS, &CTavikDoc::CenterAllChannels>(),
        OnUpdateCommandUI<ID_CENTER_ALL_CHANNELS, &CTavikDoc::OnUpdateNeedsSession>(),
        OnCommand<ID_AUTOSCALE, &CTavikDoc::Autoscale>(),
        OnUpdateCommandUI<ID_AUTOSCALE, &CTavikDoc::OnUpdateNeedsSession>(),
        OnCommand<ID_EXPORT_PICTURE, &CTavikDoc::OnExportPicture>(),
        OnUpdateCommandUI<ID_EXPORT_PICTURE, &CTavikDoc::OnUpdateNeedsSession>(),
        OnCommand<ID_ADD_LABEL, &CTavikDoc::EnterAddLabelMode>(),
        OnUpdateCommandUI<ID_ADD_LABEL, &CTavikDoc::OnUpdateNeedsSession>(),
        OnCommand<ID_EXPORT_TEXT, &CTavikDoc::OnExportText>(),
        OnUpdateCommandUI<ID_EXPORT_TEXT, &CTavikDoc::OnUpdateNeedsSession>(),
        OnCommand<ID_LABEL_PROPERTIES, &CTavikDoc::OnLabelProperties>(),
        OnUpdateCommandUI<ID_LABEL_PROPERTIES, &CTavikDoc::OnUpdateNeedsLabels>(),
        OnCommand<ID_DELETE_LABELS, &CTavikDoc::OnDeleteLabels>(),
        OnUpdateCommandUI<ID_DELETE_LABELS, &CTavikDoc::OnUpdateNeedsLabels>(),
        OnCommand<ID_GO_TO_LABEL, &CTavikDoc::OnGoToLabel>(),
        OnUpdateCommandUI<ID_GO_TO_LABEL, &CTavikDoc::OnUpdateNeedsLabels>(),
        OnCommand<ID_SESSION_INFO, &CTavikDoc::OnSessionInfo>(),
        OnUpdateCommandUI<ID_SESSION_INFO, &CTavikDoc::OnUpdateNeedsSession>(),
        OnMessage<UM_SESSION_FILE_CUT, &CTavikDoc::OnSessionFileCut>(),
    };
    static constexpr MessageMap kMap{&CMessageTarget::ThisMessageMap, kEntries};
    return &kMap;
}

void CTavikDoc::OnUpdateNeedsSession(CCmdUI* cmdUI) {
    cmdUI->Enable(HasSession());
}

void CTavikDoc::OnUpdateNeedsLabels(CCmdUI* cmdUI) {
    cmdUI->Enable(HasLabels());
}

void CTavikDoc::OnLabelProperties() {
    EditLabels(0);
}

// The dialogs act on the labels through the document; whatever they did is then shown everywhere, also
// when they were cancelled.
void CTavikDoc::OnDeleteLabels() {
    if (!HasLabels())
        return;
    if (DocumentDialogs* dialogs = InstalledDocumentDialogs())
        dialogs->ChooseLabelsToDelete(*this);
    NotifyChannelsChanged();
    platform::Shell().RedrawViews();
}

void CTavikDoc::OnGoToLabel() {
    if (!HasLabels())
        return;
    if (DocumentDialogs* dialogs = InstalledDocumentDialogs())
        dialogs->ChooseLabelToGoTo(*this);
    NotifyChannelsChanged();
    platform::Shell().RedrawViews();
}

// The description shows the record in its newest form, with the sample count taken from the file's size
// and the end time computed from it.
void CTavikDoc::OnSessionInfo() {
    SessionRecord record{};
    DocumentDialogs* dialogs = InstalledDocumentDialogs();
    if (dialogs && GetSessionRecord(&record))
        dialogs->ShowSessionInfo(record);
}

// The dialog's outcome changes nothing here: the export only reads the session.
void CTavikDoc::OnExportText() {
    DocumentDialogs* dialogs = InstalledDocumentDialogs();
    if (dialogs && HasSession()) {
        const SessionInUse inUse(*this);
        dialogs->ExportText(*this);
    }
}

void CTavikDoc::OnFileOpen() {
    DocumentDialogs* dialogs = InstalledDocumentDialogs();
    if (!dialogs)
        return;
    std::string path;
    bool chosen = false;
    {
        // The chooser's preview draws the open session when its file is selected.
        const SessionInUse inUse(*this);
        chosen = dialogs->ChooseSessionToOpen(m_lastSessionFolder, &path);
    }
    if (!chosen)
        return;
    OpenSession(path);
    RememberSessionFolder(path);
}

// The picture export only reads the session; its outcome changes nothing here.
void CTavikDoc::OnExportPicture() {
    DocumentDialogs* dialogs = InstalledDocumentDialogs();
    if (dialogs && HasSession()) {
        const SessionInUse inUse(*this);
        dialogs->ExportPicture(*this);
    }
}

// The views take the command first, with the print options; this serves when none does.
void CTavikDoc::OnFilePrintSetup() {
    if (DocumentDialogs* dialogs = InstalledDocumentDialogs())
        dialogs->SetUpPrinter();
}

void CTavikDoc::OnFileClose() {
    if (!HasSession())
        return;
    CloseSession();
    NotifySessionAttached();
    platform::Shell().RedrawViews();
}

bool CTavikDoc::CloseSessionOver(std::span<const std::string> paths) {
    if (!HasSession() ||
        std::ranges::none_of(paths, [this](const std::string& path) { return m_pair.Holds(path); }))
        return false;
    OnFileClose();
    return true;
}
