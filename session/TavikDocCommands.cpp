// The document's menu commands and when they are enabled. Commands whose dialogs do not exist yet have no
// entry, so they stay greyed.

#include "session/MenuCommands.h"
#include "session/TavikDoc.h"

#include "platform/core/ShellServices.h"
#include "session/DocumentDialogs.h"

// The map lists each command with its handler, and each command except file open also gets an
// update entry that enables it only with a session. The map passes CMessageTarget's map along with
// its own entries.
const MessageMap* CTavikDoc::ThisMessageMap() {
    static constexpr MessageMapEntry kEntries[] = {
        OnCommand<ID_FILE_OPEN, &CTavikDoc::OnFileOpen>(),
        OnCommand<ID_FILE_CLOSE, &CTavikDoc::OnFileClose>(),
        OnUpdateCommandUI<ID_FILE_CLOSE, &CTavikDoc::OnUpdateNeedsSession>(),
        OnCommand<ID_CENTER_ACTIVE_CHANNEL, &CTavikDoc::CenterActiveChannel>(),
        OnUpdateCommandUI<ID_CENTER_ACTIVE_CHANNEL, &CTavikDoc::OnUpdateNeedsSession>(),
        OnCommand<ID_CENTER_ALL_CHANNELS, &CTavikDoc::CenterAllChannels>(),
        OnUpdateCommandUI<ID_CENTER_ALL_CHANNELS, &CTavikDoc::OnUpdateNeedsSession>(),
        OnCommand<ID_AUTOSCALE, &CTavikDoc::Autoscale>(),
        OnUpdateCommandUI<ID_AUTOSCALE, &CTavikDoc::OnUpdateNeedsSession>(),
        OnCommand<ID_ADD_LABEL, &CTavikDoc::EnterAddLabelMode>(),
        OnUpdateCommandUI<ID_ADD_LABEL, &CTavikDoc::OnUpdateNeedsSession>(),
        OnMessage<kSessionFileCutMessage, &CTavikDoc::OnSessionFileCut>(),
    };
    static constexpr MessageMap kMap{&CMessageTarget::ThisMessageMap, kEntries};
    return &kMap;
}

void CTavikDoc::OnUpdateNeedsSession(CCmdUI* cmdUI) {
    cmdUI->Enable(HasSession());
}

// Nothing happens without installed dialogs or when the user cancels the dialog. The folder is
// remembered even when OpenSession fails and shows its error, so the next dialog starts where the
// user last looked.
void CTavikDoc::OnFileOpen() {
    DocumentDialogs* dialogs = InstalledDocumentDialogs();
    std::string path;
    if (!dialogs || !dialogs->ChooseSessionToOpen(m_lastSessionFolder, &path))
        return;
    OpenSession(path);
    RememberSessionFolder(path);
}

// A close without a session does nothing. The session-attached notice is sent after CloseSession,
// so the main window sees the now empty document. OnSessionFileCut also closes through here.
void CTavikDoc::OnFileClose() {
    if (!HasSession())
        return;
    CloseSession();
    NotifySessionAttached();
    platform::Shell().RedrawViews();
}
