/*
 * Builds the install folder on construction, copying the shipped settings and making or spoiling
 * the database, and keeps its shell services installed until destruction.
 */
#include "tests/shell/ViewerInstall.h"

#include "resources/ResourcePaths.h"
#include "tests/support/ProfileDatabase.h"

#include <filesystem>
#include <fstream>

namespace testsupport {

ViewerInstall::ViewerInstall(bool withSettings, Database database) {
    if (withSettings)
        std::filesystem::copy_file(TAVIK_DEFAULT_INI, IniPath());
    // Missing writes nothing, so no file stands at the database path.
    if (database == Database::Made)
        MakeProfileDatabase(DatabasePath());
    else if (database == Database::NotADatabase)
        std::ofstream(DatabasePath()) << "[profiles]\nnot a database, whatever its name says\n";
    // Set before the services are installed, so they answer OK from the first message on.
    m_services.SetAutomaticAnswer(IDOK);
    platform::InstallShellServices(&m_services);
}

ViewerInstall::~ViewerInstall() {
    platform::InstallShellServices(nullptr);
}

std::vector<platform::QtShellServices::AnsweredMessage> ViewerInstall::Messages() const {
    return m_services.AutomaticallyAnswered();
}

} // namespace testsupport
