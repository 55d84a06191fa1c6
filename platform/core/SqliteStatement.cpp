/*
 * Wraps one prepared statement of a connection: parameters are bound, Step moves through the rows,
 * and typed reads take columns of the current row. Every engine failure and every type or range
 * mismatch becomes SqliteError. Engine failures carry the connection's last message; the checks
 * here throw fixed ones. The connection is held by reference and must outlive the statement.
 */
#include "platform/core/SqliteStatement.h"

#include "platform/core/SqliteConnection.h"

#include <limits>

#include <sqlite3.h>

namespace platform {

SqliteStatement::SqliteStatement(const SqliteConnection& connection, std::string_view sql)
    : m_connection(connection) {
    sqlite3_stmt* prepared = nullptr;
    // The length is passed, so sql needs no terminating null; only its first statement is prepared
    // and any text after it is ignored.
    const int result =
        sqlite3_prepare_v2(connection.Handle(), sql.data(), static_cast<int>(sql.size()), &prepared, nullptr);
    // Owned before any check, so every throw below finalizes it.
    m_statement.reset(prepared);
    if (result != SQLITE_OK)
        throw connection.LastError();
    // Text that holds no statement (only blanks or comments) prepares to nothing.
    if (!m_statement)
        throw SqliteError("no SQL statement to prepare");
}

void SqliteStatement::Finalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

// Parameters count from 1; an index outside the statement's parameters fails in the engine and
// CheckBound throws it.
SqliteStatement& SqliteStatement::BindInt(int parameter, std::int32_t value) {
    CheckBound(sqlite3_bind_int(m_statement.get(), parameter, value));
    return *this;
}

SqliteStatement& SqliteStatement::BindInt64(int parameter, std::int64_t value) {
    CheckBound(sqlite3_bind_int64(m_statement.get(), parameter, value));
    return *this;
}

SqliteStatement& SqliteStatement::BindDouble(int parameter, double value) {
    CheckBound(sqlite3_bind_double(m_statement.get(), parameter, value));
    return *this;
}

SqliteStatement& SqliteStatement::BindText(int parameter, std::string_view value) {
    // The engine copies the text, so the caller's string need not outlive the binding.
    CheckBound(sqlite3_bind_text64(m_statement.get(), parameter, value.data(), value.size(), SQLITE_TRANSIENT,
                                   SQLITE_UTF8));
    return *this;
}

// True with a row ready to read, false once the statement has run to its end; a lock held past the
// connection's wait, or any other failure, throws.
bool SqliteStatement::Step() {
    const int result = sqlite3_step(m_statement.get());
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    throw m_connection.LastError();
}

void SqliteStatement::Execute() {
    // Rows are discarded; the reset lets the statement run again with the bindings it keeps.
    while (Step()) {
    }
    sqlite3_reset(m_statement.get());
}

std::int32_t SqliteStatement::ColumnInt(int column) const {
    // Read as 64 bits first, so 3000000000 throws instead of wrapping to a negative number.
    const std::int64_t value = ColumnInt64(column);
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw SqliteError("integer out of range");
    return static_cast<std::int32_t>(value);
}

std::int64_t SqliteStatement::ColumnInt64(int column) const {
    CheckColumnType(column, SQLITE_INTEGER);
    return sqlite3_column_int64(m_statement.get(), column);
}

double SqliteStatement::ColumnDouble(int column) const {
    // An INTEGER value is also accepted and converted, so 3 reads as 3.0.
    if (sqlite3_column_type(m_statement.get(), column) != SQLITE_INTEGER)
        CheckColumnType(column, SQLITE_FLOAT);
    return sqlite3_column_double(m_statement.get(), column);
}

std::string SqliteStatement::ColumnText(int column) const {
    CheckColumnType(column, SQLITE_TEXT);
    // The text first, its length second: that is the order in which the engine keeps both valid.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement.get(), column));
    const int bytes = sqlite3_column_bytes(m_statement.get(), column);
    // The value was checked to be TEXT, so a null pointer here is an engine failure.
    if (!text)
        throw m_connection.LastError();
    return std::string(text, static_cast<std::size_t>(bytes));
}

void SqliteStatement::CheckBound(int result) const {
    if (result != SQLITE_OK)
        throw m_connection.LastError();
}

void SqliteStatement::CheckColumnType(int column, int type) const {
    // The data count is zero unless the last Step gave a row, so a read with no current row throws
    // here.
    if (column < 0 || column >= sqlite3_data_count(m_statement.get()))
        throw SqliteError("no such column in the current row");
    // No conversion between types: NULL, or digits stored as text, is refused.
    if (sqlite3_column_type(m_statement.get(), column) != type)
        throw SqliteError("column value of the wrong type");
}

} // namespace platform
