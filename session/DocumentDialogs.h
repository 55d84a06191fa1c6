#pragma once

// The dialogs the document opens, which belong to the windows' layer: the shell installs them at start-up.
// Without them the document's commands that need a dialog do nothing, as if the dialog had been cancelled.

#include <string>

class DocumentDialogs {
public:
    virtual ~DocumentDialogs() = default;
    // Lets the user choose the .gv of a session, starting in folder; false when cancelled.
    virtual bool ChooseSessionToOpen(const std::string& folder, std::string* path) = 0;
};

// The installed dialogs, or null.
DocumentDialogs* InstalledDocumentDialogs();
// Installs them (null removes them); the caller keeps them alive while installed.
void InstallDocumentDialogs(DocumentDialogs* dialogs);
