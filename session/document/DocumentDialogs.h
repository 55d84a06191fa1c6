#pragma once

// The dialogs the document opens, which belong to the windows' layer: the shell installs them at start-up.
// Without them the document's commands that need a dialog do nothing, as if the dialog had been cancelled.

#include <string>

class CSessionData;
class CTavikDoc;
struct LabelRecord;
struct SessionRecord;

class DocumentDialogs {
public:
    virtual ~DocumentDialogs() = default;
    // Lets the user choose the .gv of a session, starting in folder; false when cancelled. The open session
    // stays open meanwhile, and its preview is drawn from the document's session.
    virtual bool ChooseSessionToOpen(const std::string& folder, std::string* path) = 0;
    // "Сохранить сессию как...": lets the user name the new .gv, starting in folder, with session shown in
    // the preview; *fragment tells whether only the fragment shown is to be saved. False when cancelled.
    virtual bool ChooseSaveAsTarget(const std::string& /*folder*/, CSessionData* /*session*/,
                                    std::string* /*path*/, bool* /*fragment*/) {
        return false;
    }
    // "В текстовый файл": the text export of the document's session (modal), whose worker asks the document
    // whether a file of the session was cut short.
    virtual void ExportText(CTavikDoc& /*document*/) {}
    // "В графический файл": the picture export of the document's session (modal), whose worker asks the
    // document whether a file of the session was cut short.
    virtual void ExportPicture(CTavikDoc& /*document*/) {}
    // "Свойства меток": edits records[0..count) with records[index] selected first; true when applied (OK).
    virtual bool EditLabelRecords(LabelRecord* /*records*/, int /*count*/, int /*index*/) { return false; }
    // "Удалить метки" on the document's labels.
    virtual void ChooseLabelsToDelete(CTavikDoc& /*document*/) {}
    // "Переход к метке" on the document's labels.
    virtual void ChooseLabelToGoTo(CTavikDoc& /*document*/) {}
    // "Описание сессии": shows the session's summary record.
    virtual void ShowSessionInfo(const SessionRecord& /*record*/) {}
    // "Настройки печати" without a view to take it: the print setup of the printer alone.
    virtual void SetUpPrinter() {}
};

// The installed dialogs, or null.
DocumentDialogs* InstalledDocumentDialogs();
// Installs them (null removes them); the caller keeps them alive while installed.
void InstallDocumentDialogs(DocumentDialogs* dialogs);
