#pragma once

// One transaction of a connection, rolled back unless it is committed: an operation that fails anywhere,
// by an error of the engine or of its own, leaves the database as it found it.

namespace platform {

class SqliteConnection;

class SqliteTransaction {
public:
    enum class Kind {
        // Reads only; takes no write lock, so it works on a database the user may only read.
        Read,
        // Takes the write lock at once, so that it fails at its start rather than halfway through when
        // another connection writes.
        Write,
    };

    // Begins the transaction on connection, which must outlive it. Throws SqliteError when it cannot.
    SqliteTransaction(const SqliteConnection& connection, Kind kind);
    // Rolls back everything done since the beginning unless Commit succeeded.
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    // Makes the transaction's changes permanent. Throws SqliteError when it cannot; the changes are then
    // rolled back like those of a transaction never committed.
    void Commit();

private:
    const SqliteConnection& m_connection;
    bool m_committed = false;
};

} // namespace platform
