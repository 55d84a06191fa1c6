#include "platform/core/Database.h"

#include "platform/core/SqliteConnection.h"
#include "platform/core/SqliteStatement.h"

#include <sqlite3.h>

namespace platform {

std::string CheckDatabase(const std::string& path) {
    try {
        SqliteConnection connection(path);
        // The engine reads the file only now: this is where a file that is not a database is told apart.
        SqliteStatement(connection, "SELECT count(*) FROM sqlite_master").Step();
        // A file the user may not write is opened for reading without a word; the profiles could not be
        // saved.
        if (sqlite3_db_readonly(connection.Handle(), "main") == 1)
            return sqlite3_errstr(SQLITE_READONLY);
        return {};
    } catch (const SqliteError& error) {
        return error.what();
    }
}

} // namespace platform
