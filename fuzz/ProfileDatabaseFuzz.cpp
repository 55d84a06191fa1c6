// The viewer's way with its profile database TAVIK_3.mdb: the start-up check, then the profile list, every
// listed profile loaded and saved again, a new profile added, loaded and deleted, and the modules listed, one
// changed, one added and deleted, as the profile, module and conversion dialogs do.
//
// The input is either a database file (it starts with the engine's file header) or SQL that another program
// ran on a fresh database of the program's schema: rows of any value in the program's tables, the schema
// itself left alone. On the program's schema every profile saved or added must load back as it was saved.

#include "card/ProfileDatabase.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/ScratchFolder.h"
#include "platform/core/Database.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

using fuzz::Expect;

constexpr std::string_view kDatabaseFileHeader{"SQLite format 3\0", 16};
// Enough for the program's own operations on a few hundred rows; a statement of the input that needs more is
// stopped, so that no input spends the run in one query.
constexpr int kMostInstructions = 1'000'000;
constexpr int kLongestValue = 100'000;
// The profiles and modules looked at one by one; a longer list is only counted and listed.
constexpr std::size_t kMostItems = 4;

// What another program's SQL may do: read and change rows, in transactions. Schema changes, pragmas and
// attached files are refused.
int AllowRowsOnly(void*, int action, const char*, const char*, const char*, const char*) {
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_FUNCTION:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

int StopLongStatements(void* counter) {
    return ++*static_cast<int*>(counter) > kMostInstructions / 1000;
}

struct Setting {
    fuzz::ScratchFolder folder;
    std::string path = folder.File("TAVIK_3.mdb");
    // A fresh database of the program's schema, made once.
    std::vector<std::uint8_t> freshDatabase;

    Setting() {
        const std::vector<std::uint8_t> script = fuzz::ReadWholeFile(TAVIK_FUZZ_PROFILE_SCHEMA);
        const std::string schema(script.begin(), script.end());
        sqlite3* database = nullptr;
        Expect(sqlite3_open(path.c_str(), &database) == SQLITE_OK &&
                   sqlite3_exec(database, schema.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK,
               "the program's schema builds a database");
        sqlite3_close(database);
        freshDatabase = fuzz::ReadWholeFile(path);
    }

    void RemoveFiles() const {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            std::remove((path + suffix).c_str());
    }
};

// Runs the SQL on the database statement by statement; a statement that fails is skipped, as another
// program's failed statement leaves the database as it was.
void RunForeignSql(const std::string& path, std::string_view sql) {
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(database);
        return;
    }
    sqlite3_limit(database, SQLITE_LIMIT_LENGTH, kLongestValue);
    sqlite3_limit(database, SQLITE_LIMIT_SQL_LENGTH, kLongestValue);
    sqlite3_set_authorizer(database, AllowRowsOnly, nullptr);
    int counter = 0;
    sqlite3_progress_handler(database, 1000, StopLongStatements, &counter);
    const std::string text(sql);
    const char* next = text.c_str();
    const char* const end = text.c_str() + text.size();
    while (next < end) {
        sqlite3_stmt* statement = nullptr;
        const char* tail = nullptr;
        const int prepared =
            sqlite3_prepare_v2(database, next, static_cast<int>(end - next), &statement, &tail);
        if (prepared == SQLITE_OK && statement) {
            counter = 0;
            while (sqlite3_step(statement) == SQLITE_ROW) {
            }
        }
        sqlite3_finalize(statement);
        // A statement that does not prepare leaves no tail to go on from: skip to after its end.
        if (prepared != SQLITE_OK || !tail || tail <= next) {
            const char* semicolon = std::find(next, end, ';');
            tail = semicolon == end ? end : semicolon + 1;
        }
        next = tail;
    }
    // Whatever the SQL left open is rolled back, as when the other program ended.
    if (!sqlite3_get_autocommit(database))
        sqlite3_exec(database, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(database);
}

void UseProfiles(const std::string& path, bool programSchema) {
    const int count = GetProfileCount(path);
    Expect(count >= 0, "a profile count is never negative");
    std::vector<ProfileListItem> items(static_cast<std::size_t>(count));
    if (!GetProfileList(path, items.data(), count))
        return;
    items.resize(std::min(items.size(), kMostItems));
    for (const ProfileListItem& item : items) {
        ProfileRecord record;
        if (!LoadProfile(path, item.PID, &record))
            continue;
        // The profile sheet's OK: the profile saved as it stands.
        if (UpdateProfile(path, item.PID, record) && programSchema) {
            ProfileRecord saved;
            Expect(LoadProfile(path, item.PID, &saved) && saved == record,
                   "a saved profile loads as it was saved");
        }
    }

    ProfileRecord fresh;
    GetDefaultProfileRecord(path, &fresh);
    const std::int32_t pid = AddProfile(path, fresh);
    if (pid == 0)
        return;
    ProfileRecord added;
    const bool loaded = LoadProfile(path, pid, &added);
    Expect(!programSchema || (loaded && added == fresh), "an added profile loads as it was added");
    if (DeleteProfile(path, pid) && programSchema)
        Expect(!LoadProfile(path, pid, &added), "a deleted profile is gone");
}

void UseModules(const std::string& path, bool programSchema) {
    const int count = GetModuleCount(path);
    Expect(count >= 0, "a module count is never negative");
    std::vector<ModuleRecord> modules(static_cast<std::size_t>(count));
    if (!GetModuleList(path, modules.data(), count))
        return;
    modules.resize(std::min(modules.size(), kMostItems));
    for (const ModuleRecord& module : modules) {
        ModuleRecord record;
        if (!LoadModule(path, module.ModuleName, &record))
            continue;
        if (UpdateModule(path, module.ModuleName, 2.5) && programSchema) {
            Expect(LoadModule(path, module.ModuleName, &record) && record.KModule == 2.5,
                   "a changed module loads with its new coefficient");
        }
    }
    if (AddModule(path, "модуль", 1.0))
        DeleteModule(path, "модуль");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Setting setting;
    setting.RemoveFiles();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const bool databaseFile = input.starts_with(kDatabaseFileHeader);
    if (databaseFile) {
        fuzz::WriteWholeFile(setting.path, fuzz::BytesOf(input));
    } else {
        fuzz::WriteWholeFile(setting.path, setting.freshDatabase);
        RunForeignSql(setting.path, input);
    }
    // The viewer does not start on a database its check refuses.
    if (!platform::CheckDatabase(setting.path).empty())
        return 0;
    UseProfiles(setting.path, !databaseFile);
    UseModules(setting.path, !databaseFile);
    return 0;
}
