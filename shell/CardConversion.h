#pragma once

// Turning a card into sessions from the viewer: the conversion dialog run modally on a card file, closing the
// document's session when the user lets the conversion write over its files, and the session it hands back
// opened in the document. The frame's two conversion commands and a card file named on the command line both
// come here.

#include <functional>
#include <string>

// Runs the conversion dialog on cardPath (empty: the card folder's data.rgd, as the dialog decides) in normal
// or quick mode, and answers the .gv it hands back, empty for none.
using ConversionDialogRunner = std::function<std::string(const std::string& cardPath, bool quick)>;

// Puts runner in place of the conversion dialog; an empty one brings the dialog back. Tests stand in for the
// user this way.
void SetConversionDialogRunner(ConversionDialogRunner runner);

// Runs the dialog and opens the session it hands back, when there is one and a document exists; true when a
// session was opened that way.
bool ConvertCardAndOpenSession(const std::string& cardPath, bool quick);
