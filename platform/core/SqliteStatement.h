#pragma once

// One prepared SQL statement of a connection. Values reach the engine only as bound parameters, never as
// part of the SQL text, so a name holding quotes or SQL is stored and compared like any other text.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace platform {

class SqliteConnection;

class SqliteStatement {
public:
    // Prepares the single statement sql on connection, which must outlive the statement. Throws SqliteError
    // when the engine refuses it, for example for a table or column the database does not have.
    SqliteStatement(const SqliteConnection& connection, std::string_view sql);

    // Parameters are numbered from 1, as ?1, ?2 ... in the SQL text. A binding stays until it is replaced.
    SqliteStatement& BindInt(int parameter, std::int32_t value);
    SqliteStatement& BindInt64(int parameter, std::int64_t value);
    SqliteStatement& BindDouble(int parameter, double value);
    SqliteStatement& BindText(int parameter, std::string_view value);

    // Runs to the next row: true when a row is there to read, false when the statement has finished.
    // Throws SqliteError when it fails.
    bool Step();
    // Runs the statement to its end and makes it ready to run again, with the same bindings until they are
    // replaced: one statement serves a run of inserts or updates.
    void Execute();

    // The columns of the current row, numbered from 0. Each throws SqliteError when the value is not of the
    // kind asked for (a NULL, a text where a number belongs, an integer out of range): a row that cannot be
    // read fails like any other error. A whole number is read as a double too.
    std::int32_t ColumnInt(int column) const;
    std::int64_t ColumnInt64(int column) const;
    double ColumnDouble(int column) const;
    std::string ColumnText(int column) const;

private:
    void CheckBound(int result) const;
    void CheckColumnType(int column, int type) const;

    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    const SqliteConnection& m_connection;
    std::unique_ptr<sqlite3_stmt, Finalizer> m_statement;
};

} // namespace platform
