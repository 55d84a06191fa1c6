/*
 * Checks CheckDatabase, which returns an empty string for a usable profile database and otherwise
 * the engine's own error text. It must leave the file and its folder exactly as it found them. The
 * tests also pin down the schema made by the test-support script: table fields in binding order
 * and profile ids that are never reused. They also check that SqliteConnection statements wait out
 * a short lock held by another writer. Root can write any file, so the read-only case is run as an
 * unprivileged child process.
 */
#include "platform/core/Database.h"
#include "platform/core/SqliteConnection.h"
#include "platform/core/SqliteStatement.h"

#include "tests/support/ProfileDatabase.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::CheckDatabase;

// What the engine says, word for word, since these texts are what the user reads at start-up.
const std::string kCannotOpen = "unable to open database file";
const std::string kNotADatabase = "file is not a database";
const std::string kReadOnly = "attempt to write a readonly database";
const std::string kLocked = "database is locked";

// The deleter lets unique_ptr close the connection on every path, including when Open throws after
// SQLite has handed back a handle.
struct ConnectionCloser {
    void operator()(sqlite3* connection) const { sqlite3_close(connection); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

Connection Open(const std::string& path, int flags) {
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(path.c_str(), &opened, flags, nullptr);
    // sqlite3_open_v2 can give a handle even when it fails, so the handle is owned before the
    // result is checked, and the throw still closes it.
    Connection connection(opened);
    if (result != SQLITE_OK)
        throw std::runtime_error("cannot open " + path + ": " + sqlite3_errstr(result));
    return connection;
}

void Execute(sqlite3* connection, const std::string& sql) {
    if (sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(connection));
}

// The whole file is read byte for byte so that contents before and after the check can be compared
// exactly.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

class DatabaseTest : public ::testing::Test {
protected:
    void BuildProfileDatabase() const { testsupport::MakeProfileDatabase(m_path); }

    testsupport::TempDir m_dir;
    const std::string m_path = m_dir.File("TAVIK_3.mdb");
};

TEST_F(DatabaseTest, DatabaseBuiltFromTheScriptPassesAndIsLeftAsItWas) {
    BuildProfileDatabase();
    const std::string before = ReadFile(m_path);

    // An empty answer means the database passed.
    EXPECT_EQ(CheckDatabase(m_path), "");
    EXPECT_EQ(ReadFile(m_path), before);
    // No journal or other side file may be left beside the database.
    EXPECT_EQ(FolderNames(m_dir.Path()), std::vector<std::string>{"TAVIK_3.mdb"});
}

// The fields of each table in the order the database operations bind them.
TEST_F(DatabaseTest, ScriptMakesTheSixTablesWithTheirFieldsInBindingOrder) {
    struct Table {
        std::string name;
        std::vector<std::string> fields;
    };
    const std::vector<Table> tables = {
        {"TProfileName", {"PID", "ProfileName"}},
        {"TProfileACh",
         {"PID", "nACh", "AChLineWidth", "AChLineType", "AChColor", "AChKY", "AChKSeek", "AChVisible",
          "AChKModule", "AChDIn", "AChDOut", "AChDSeek", "AChNominal", "AChName", "AChUnit"}},
        {"TProfileKADC", {"PID", "KADC"}},
        {"TProfileBCh",
         {"PID", "nBCh", "BChLineWidth", "BChLineType", "BChColor", "BChKY", "BChKSeek", "BChVisible",
          "BChName"}},
        {"TProfileKDigital", {"PID", "KDigital"}},
        {"TModuleInfo", {"ModuleName", "KModule"}},
    };
    BuildProfileDatabase();
    const Connection connection = Open(m_path, SQLITE_OPEN_READONLY);

    for (const Table& table : tables) {
        sqlite3_stmt* raw = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(connection.get(), "SELECT name FROM pragma_table_info(?) ORDER BY cid",
                                     -1, &raw, nullptr),
                  SQLITE_OK);
        const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, sqlite3_finalize);
        // SQLITE_TRANSIENT makes SQLite copy the name, so it does not depend on the string's
        // lifetime.
        sqlite3_bind_text(raw, 1, table.name.c_str(), -1, SQLITE_TRANSIENT);
        std::vector<std::string> fields;
        while (sqlite3_step(raw) == SQLITE_ROW)
            fields.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)));
        EXPECT_EQ(fields, table.fields) << table.name;
    }
}

// A default profile id kept in the settings must never come to name another profile.
TEST_F(DatabaseTest, ProfileIdsAreNeverGivenAgainAfterADelete) {
    BuildProfileDatabase();
    const Connection connection = Open(m_path, SQLITE_OPEN_READWRITE);

    Execute(connection.get(), "INSERT INTO TProfileName (ProfileName) VALUES ('первый'), ('второй')");
    EXPECT_EQ(sqlite3_last_insert_rowid(connection.get()), 2);
    Execute(connection.get(), "DELETE FROM TProfileName WHERE PID = 2");
    Execute(connection.get(), "INSERT INTO TProfileName (ProfileName) VALUES ('третий')");

    // Plain rowid tables hand out the largest existing id plus one, which would give 2 again after
    // the delete. Getting 3 shows that ids are never reused.
    EXPECT_EQ(sqlite3_last_insert_rowid(connection.get()), 3);
}

struct UnusableFile {
    const char* name;
    void (*make)(const std::string& path);
    std::string text;
};

// gtest uses this to name the parameter in failure messages instead of dumping its raw bytes.
void PrintTo(const UnusableFile& file, std::ostream* out) {
    *out << file.name;
}

class UnusableDatabaseTest : public DatabaseTest, public ::testing::WithParamInterface<UnusableFile> {};

// The names are taken after the file is made, so a database or journal created by the check would
// show as an extra name.
TEST_P(UnusableDatabaseTest, AnswersTheEnginesTextAndCreatesNothing) {
    GetParam().make(m_path);
    const std::vector<std::string> namesBefore = FolderNames(m_dir.Path());

    EXPECT_EQ(CheckDatabase(m_path), GetParam().text);
    EXPECT_EQ(FolderNames(m_dir.Path()), namesBefore);
}

// The last argument names each instance by its param's name, so the reports read
// Files/UnusableDatabaseTest.Missing and so on.
INSTANTIATE_TEST_SUITE_P(
    Files, UnusableDatabaseTest,
    ::testing::Values(UnusableFile{"Missing", [](const std::string&) {}, kCannotOpen},
                      UnusableFile{"Text",
                                   [](const std::string& path) { WriteFile(path, "[MainSettings]\n"); },
                                   kNotADatabase},
                      UnusableFile{"Folder",
                                   [](const std::string& path) { std::filesystem::create_directory(path); },
                                   kCannotOpen}),
    [](const auto& info) { return std::string(info.param.name); });

// SQLite opens an empty filename as a private temporary database, which would wrongly pass.
TEST_F(DatabaseTest, EmptyPathIsRefusedRatherThanOpenedAsATemporaryDatabase) {
    EXPECT_EQ(CheckDatabase(""), kCannotOpen);
}

// A zero-byte file is an empty database to the engine; the check leaves it so.
TEST_F(DatabaseTest, ZeroByteFilePassesAndStaysEmpty) {
    WriteFile(m_path, "");

    EXPECT_EQ(CheckDatabase(m_path), "");
    EXPECT_EQ(std::filesystem::file_size(m_path), 0u);
}

TEST_F(DatabaseTest, DatabaseLockedByAWriterIsReported) {
    BuildProfileDatabase();
    const Connection writer = Open(m_path, SQLITE_OPEN_READWRITE);
    // The exclusive transaction stays open for the whole test, so the check meets the lock however
    // long it waits.
    Execute(writer.get(), "BEGIN EXCLUSIVE");

    EXPECT_EQ(CheckDatabase(m_path), kLocked);
}

// Another connection's transaction over the file (another viewer saving a profile) holds it for a moment:
// the program's statements wait for it instead of failing at once, and fail only when it is held on.
TEST_F(DatabaseTest, AStatementWaitsOutAnotherWritersMomentButNotOneHeldOn) {
    BuildProfileDatabase();
    struct Case {
        std::chrono::milliseconds heldFor;
        bool answered;
    };
    // Releasing after 0 ms and 20 ms must be waited out, but 1500 ms must not. The statement's
    // wait therefore lies between 20 ms and 1500 ms.
    for (const Case& c : {Case{std::chrono::milliseconds(0), true}, Case{std::chrono::milliseconds(20), true},
                          Case{std::chrono::milliseconds(1500), false}}) {
        SCOPED_TRACE(testing::Message() << "held for " << c.heldFor.count() << " ms");
        const Connection writer = Open(m_path, SQLITE_OPEN_READWRITE);
        Execute(writer.get(), "BEGIN EXCLUSIVE");
        // The thread commits after the delay, ending the other writer's hold on the file.
        std::thread release([&writer, &c] {
            std::this_thread::sleep_for(c.heldFor);
            Execute(writer.get(), "COMMIT");
        });
        bool answered = false;
        try {
            const platform::SqliteConnection connection(m_path);
            platform::SqliteStatement count(connection, "SELECT COUNT(*) FROM TProfileName");
            answered = count.Step();
        } catch (const platform::SqliteError&) {
        }
        // Joining before the next iteration keeps writer alive until the thread's COMMIT is done,
        // since the thread holds it by reference.
        release.join();
        EXPECT_EQ(answered, c.answered);
    }
}

// The check's answer for path, asked as an ordinary user: root may write any file, so under root (as CI
// runs) the check is made by a child process that has given up root first.
bool AnswerAsOrdinaryUserIs(const std::string& path, const std::string& expected) {
    if (geteuid() != 0)
        return CheckDatabase(path) == expected;
    const pid_t child = fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        // The group is dropped first, because once the uid is no longer root setgid would be
        // refused. Exit code 2 marks a failure to drop privileges rather than a wrong answer.
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0)
            _exit(2);
        _exit(CheckDatabase(path) == expected ? 0 : 1);
    }
    int status = 0;
    // A failed fork returns -1, so child > 0 is checked before waiting. Only a normal exit with
    // status 0 counts as the expected answer.
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(DatabaseTest, ReadOnlyDatabaseIsReportedThoughTheEngineWouldReadIt) {
    BuildProfileDatabase();
    // With mode 0444 no one but root may write the file, though anyone can still read it.
    ASSERT_EQ(chmod(m_path.c_str(), 0444), 0);
    // The folder is open to everybody, so only the file's own mode can refuse writing.
    ASSERT_EQ(chmod(m_dir.Path().c_str(), 0777), 0);

    EXPECT_TRUE(AnswerAsOrdinaryUserIs(m_path, kReadOnly));
}

} // namespace
