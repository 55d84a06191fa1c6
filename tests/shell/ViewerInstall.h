#pragma once

// A folder laid out as the viewer is installed: the executable's path, and beside it a fresh settings file
// and profile database made from the program's own resources (either may be left out or spoilt). The Qt
// shell services are installed for the test's lifetime, answering every message box with OK and recording it.

#include "shell/TavikShellServices.h"
#include "tests/support/TempDir.h"

#include <string>
#include <vector>

namespace testsupport {

class ViewerInstall {
public:
    enum class Database { Made, Missing, NotADatabase };

    explicit ViewerInstall(bool withSettings = true, Database database = Database::Made);
    ~ViewerInstall();

    std::string ExePath() const { return m_dir.File("TAVIK_3"); }
    std::string IniPath() const { return m_dir.File("TAVIK_3.ini"); }
    std::string DatabasePath() const { return m_dir.File("TAVIK_3.mdb"); }
    std::string File(const std::string& name) const { return m_dir.File(name); }

    CTavikShellServices& Services() { return m_services; }
    // The message boxes shown so far.
    std::vector<platform::QtShellServices::AnsweredMessage> Messages() const;

private:
    TempDir m_dir;
    CTavikShellServices m_services;
};

} // namespace testsupport
