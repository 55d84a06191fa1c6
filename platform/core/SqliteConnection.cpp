#include "platform/core/SqliteConnection.h"

#include <sqlite3.h>

namespace platform {

namespace {

// How long a statement waits for another connection's transaction over the file (another viewer saving a
// profile) before it fails as locked: such a transaction holds the file for moments only.
constexpr int kBusyWaitMilliseconds = 1000;

} // namespace

SqliteConnection::SqliteConnection(const std::string& path) {
    // An empty name would open a private temporary database, which has none of the program's tables.
    if (path.empty())
        throw SqliteError(sqlite3_errstr(SQLITE_CANTOPEN));
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(path.c_str(), &opened, SQLITE_OPEN_READWRITE, nullptr);
    m_handle.reset(opened);
    if (!m_handle)
        throw SqliteError(sqlite3_errstr(result));
    if (result != SQLITE_OK)
        throw LastError();
    sqlite3_busy_timeout(m_handle.get(), kBusyWaitMilliseconds);
}

void SqliteConnection::Closer::operator()(sqlite3* handle) const {
    sqlite3_close(handle);
}

std::int64_t SqliteConnection::LastInsertRowId() const {
    return sqlite3_last_insert_rowid(m_handle.get());
}

std::int64_t SqliteConnection::ChangedRows() const {
    return sqlite3_changes64(m_handle.get());
}

SqliteError SqliteConnection::LastError() const {
    return SqliteError(sqlite3_errmsg(m_handle.get()));
}

} // namespace platform
