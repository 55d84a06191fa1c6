#pragma once

// The toolkit's own windows and buttons (file dialogs, the folder chooser, standard buttons) speak the
// program's language, Russian, whatever language the desktop is set to.

class QTranslator;

namespace platform {

// Loads the toolkit's Russian translation from where the toolkit keeps its translations and installs it in
// the application, which owns it from then on. Called once the application object exists; answers the
// translator installed, or null, with a warning on the standard error, when the translation is missing
// (the toolkit's windows then stay in English).
QTranslator* InstallQtRussianTranslation();

} // namespace platform
