#include "platform/core/SqliteTransaction.h"

#include "platform/core/SqliteConnection.h"
#include "platform/core/SqliteStatement.h"

#include <sqlite3.h>

namespace platform {

SqliteTransaction::SqliteTransaction(const SqliteConnection& connection, Kind kind)
    : m_connection(connection) {
    SqliteStatement(connection, kind == Kind::Write ? "BEGIN IMMEDIATE" : "BEGIN").Execute();
}

SqliteTransaction::~SqliteTransaction() {
    // A rollback that fails has nothing left to undo: the engine ends a transaction on its own after an
    // error that leaves it unusable (a full disk, a failed write), and then there is none to roll back.
    if (!m_committed)
        sqlite3_exec(m_connection.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::Commit() {
    SqliteStatement(m_connection, "COMMIT").Execute();
    m_committed = true;
}

} // namespace platform
