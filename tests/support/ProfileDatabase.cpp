/*
 * Prepares SQLite profile databases for tests: one call creates a database from the schema script,
 * the other adds triggers that make its profile tables refuse every change. Both throw with
 * SQLite's message when a step fails.
 */
#include "tests/support/ProfileDatabase.h"

#include "resources/ResourcePaths.h"

#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace testsupport {

void MakeProfileDatabase(const std::string& path) {
    std::ifstream script(TAVIK_PROFILE_SCHEMA_SQL, std::ios::binary);
    const std::string sql{std::istreambuf_iterator<char>(script), std::istreambuf_iterator<char>()};
    sqlite3* database = nullptr;
    // An empty script, as when the schema file cannot be read, counts as a failure rather than
    // passing with no tables.
    const bool made = sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                      nullptr) == SQLITE_OK &&
                      !sql.empty() &&
                      sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // The message is read before the handle is closed; sqlite3_open_v2 leaves the handle null only
    // when it could not allocate one.
    const std::string error = database ? sqlite3_errmsg(database) : "out of memory";
    sqlite3_close(database);
    if (!made)
        throw std::runtime_error("cannot make the profile database " + path + ": " + error);
}

void RefuseProfileDatabaseWrites(const std::string& path) {
    std::string sql;
    // Each of six tables gets one trigger per change kind, eighteen in all, such as
    // RefuseINSERTTProfileName.
    for (const char* table :
         {"TProfileName", "TProfileACh", "TProfileKADC", "TProfileBCh", "TProfileKDigital", "TModuleInfo"})
        for (const char* change : {"INSERT", "UPDATE", "DELETE"})
            sql += std::string("CREATE TRIGGER Refuse") + change + table + " BEFORE " + change + " ON " +
                   table + " BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END;";
    sqlite3* database = nullptr;
    const bool refused =
        sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    const std::string error = database ? sqlite3_errmsg(database) : "out of memory";
    sqlite3_close(database);
    if (!refused)
        throw std::runtime_error("cannot make the profile database " + path + " refuse writes: " + error);
}

} // namespace testsupport
