#include "platform/core/Database.h"

#include <memory>

#include <sqlite3.h>

namespace platform {

namespace {

struct ConnectionCloser {
    void operator()(sqlite3* connection) const { sqlite3_close(connection); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

} // namespace

std::string CheckDatabase(const std::string& path) {
    // An empty name would open a private temporary database, which always passes.
    if (path.empty())
        return sqlite3_errstr(SQLITE_CANTOPEN);
    sqlite3* opened = nullptr;
    const int openResult = sqlite3_open_v2(path.c_str(), &opened, SQLITE_OPEN_READWRITE, nullptr);
    const Connection connection(opened);
    if (!connection)
        return sqlite3_errstr(openResult);
    if (openResult != SQLITE_OK)
        return sqlite3_errmsg(connection.get());
    // The engine reads the file only now: this is where a file that is not a database is told apart.
    if (sqlite3_exec(connection.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
        SQLITE_OK)
        return sqlite3_errmsg(connection.get());
    // A file the user may not write is opened for reading without a word; the profiles could not be saved.
    if (sqlite3_db_readonly(connection.get(), "main") == 1)
        return sqlite3_errstr(SQLITE_READONLY);
    return {};
}

} // namespace platform
