#pragma once

// A connection to the profile database, the program's only way into the SQLite engine besides the start-up
// check. Every failure of the engine is thrown as SqliteError, so that a database operation can end at the
// first one and leave its transaction to roll back.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

struct sqlite3;

namespace platform {

// What the engine said about an open, a statement or a transaction that failed.
class SqliteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SqliteConnection {
public:
    // Opens the database at path for reading and writing. The file must exist already: the program never
    // creates the database, so a missing one stays missing. Throws SqliteError when the file does not open.
    // The engine reads the file only at the first statement, which is where a file that is not a database
    // fails.
    explicit SqliteConnection(const std::string& path);

    sqlite3* Handle() const { return m_handle.get(); }

    // The rowid of the row that the connection's last INSERT added.
    std::int64_t LastInsertRowId() const;
    // The number of rows that the connection's last INSERT, UPDATE or DELETE matched.
    std::int64_t ChangedRows() const;
    // The engine's description of the connection's last failure.
    SqliteError LastError() const;

private:
    struct Closer {
        void operator()(sqlite3* handle) const;
    };
    std::unique_ptr<sqlite3, Closer> m_handle;
};

} // namespace platform
