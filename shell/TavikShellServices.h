#pragma once

// The desktop services of the viewer: the Qt ones, with "repaint the views" meaning the two graph views of
// the main window, and the dialogs the document opens.

#include "platform/ui/QtShellServices.h"
#include "session/document/DocumentDialogs.h"

class CTavikShellServices : public platform::QtShellServices, public DocumentDialogs {
public:
    void RedrawViews() override;
    bool ChooseSessionToOpen(const std::string& folder, std::string* path) override;
    bool ChooseSaveAsTarget(const std::string& folder, CSessionData* session, std::string* path,
                            bool* fragment) override;
    void ExportText(CTavikDoc& document) override;
    // "Экспорт данных сессии в графический файл", modal over the main window.
    void ExportPicture(CTavikDoc& document) override;
    // The label dialogs, modal over the main window; the properties dialog names the channels of the current
    // document's session.
    bool EditLabelRecords(LabelRecord* records, int count, int index) override;
    void ChooseLabelsToDelete(CTavikDoc& document) override;
    void ChooseLabelToGoTo(CTavikDoc& document) override;
    void ShowSessionInfo(const SessionRecord& record) override;
    // The print setup of the application's printer, without print options.
    void SetUpPrinter() override;
};
