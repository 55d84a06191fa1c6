/*
 * Tests the profile and module storage functions against a new SQLite database that the fixture
 * builds in a temporary folder for each test. The tests check stored rows directly through the
 * SQLite C API. Rows and Contents turn rows into '|'-joined text, so a test can take a snapshot of
 * every table before an operation and compare it afterwards. DistinctRecord gives every field its
 * own value, so a column written to or read from the wrong place breaks a record comparison.
 * Parameterized suites run the same scenario over awkward module names, incomplete profiles,
 * dropped tables and files that hold no database.
 */
#include "card/ProfileDatabase.h"

#include "card/ProfileDefaults.h"
#include "platform/core/TextFormat.h"
#include "tests/support/ProfileDatabase.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sqlite3.h>

namespace {

// Deleter, so that a Connection closes its handle whenever it leaves scope, including when Open,
// Execute or Rows throws.
struct ConnectionCloser {
    void operator()(sqlite3* connection) const { sqlite3_close(connection); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

// Opens read-write without SQLITE_OPEN_CREATE, so a missing file makes the open fail instead of
// creating an empty database.
Connection Open(const std::string& path) {
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(path.c_str(), &opened, SQLITE_OPEN_READWRITE, nullptr);
    // The handle is wrapped before the result is checked, because sqlite3_open_v2 usually returns
    // a handle even when it fails; the throw below then still closes it.
    Connection connection(opened);
    if (result != SQLITE_OK)
        throw std::runtime_error("cannot open " + path + ": " + sqlite3_errstr(result));
    return connection;
}

// Renders one column as text so whole rows compare as strings. Integers print exactly, text is
// copied, and any other storage class prints as "NULL".
std::string ColumnAsText(sqlite3_stmt* row, int column) {
    switch (sqlite3_column_type(row, column)) {
    case SQLITE_INTEGER:
        return std::to_string(sqlite3_column_int64(row, column));
    case SQLITE_FLOAT:
        // Every bit of the double, so that a value rounded on its way shows.
        return FormatText("%.17g", sqlite3_column_double(row, column));
    case SQLITE_TEXT:
        // The text pointer belongs to the statement and is valid only until the next step, so it
        // is copied into the returned string here.
        return reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    default:
        return "NULL";
    }
}

// The six tables and the counter of profile ids, each in the order its rows were stored.
struct TableQuery {
    // Name that Contents compares with a dropped table's name to skip this query.
    std::string table;
    std::string query;
};
// Listing sqlite_sequence means a failed AddProfile that still advanced the id counter shows up as
// a changed row in Contents.
const std::vector<TableQuery> kTableQueries = {
    {"TProfileName", "SELECT * FROM TProfileName ORDER BY rowid"},
    {"TProfileACh", "SELECT * FROM TProfileACh ORDER BY rowid"},
    {"TProfileKADC", "SELECT * FROM TProfileKADC ORDER BY rowid"},
    {"TProfileBCh", "SELECT * FROM TProfileBCh ORDER BY rowid"},
    {"TProfileKDigital", "SELECT * FROM TProfileKDigital ORDER BY rowid"},
    {"TModuleInfo", "SELECT * FROM TModuleInfo ORDER BY rowid"},
    {"sqlite_sequence", "SELECT * FROM sqlite_sequence ORDER BY rowid"},
};

// A profile in which every field of every channel holds a value of its own, so that a field stored in
// another field's column, or a channel read into another channel's slot, shows. Names are UTF-8 with quotes
// in them, and the profile's name, which may be of any length, is longer than 255 characters.
ProfileRecord DistinctRecord(int seed) {
    ProfileRecord record;
    // The seed is part of the name, so records of different seeds differ in their names too.
    record.ProfileName = FormatText("профиль %d \"в кавычках\" и 'в апострофах' ", seed);
    for (int i = 0; i < 300; ++i)
        record.ProfileName += "ж";
    for (int channel = 0; channel < kProfileAnalogChannels; ++channel) {
        const auto slot = static_cast<std::size_t>(channel);
        // field * 0.1 separates the fields of one channel, and channel / 7.0 separates the
        // channels, using fractions a double cannot hold exactly. For example, seed 1, field 2,
        // channel 7 gives 1 + 0.2 - 1.0, about 0.2.
        const auto value = [&](int field) { return seed + field * 0.1 - channel / 7.0; };
        record.AChLineWidth[slot] = seed + channel + 1;
        // Keeps the line type in 0..5, while still changing from channel to channel.
        record.AChLineType[slot] = (seed + channel) % 6;
        // Red carries the channel and green the seed, so both a wrong slot and a wrong record
        // change the colour.
        record.AChColor[slot] = RGB(static_cast<BYTE>(channel), static_cast<BYTE>(seed), 200);
        record.AChKY[slot] = value(1);
        record.AChKSeek[slot] = value(2);
        // Alternates 0 and 1 across channels, so a visibility flag read from a neighbouring
        // channel is wrong.
        record.AChVisible[slot] = (seed + channel) % 2;
        record.AChKModule[slot] = value(3);
        record.AChDIn[slot] = value(4);
        record.AChDOut[slot] = value(5);
        record.AChDSeek[slot] = value(6);
        record.AChNominal[slot] = value(7);
        record.AChName[slot] = FormatText("аналоговый %d/%d", seed, channel);
        record.AChUnit[slot] = FormatText("ед.%d/%d", seed, channel);
    }
    // A colour with every bit set, the largest a COLORREF can hold; and a text that is empty.
    record.AChColor[31] = 0xFFFFFFFF;
    record.AChUnit[30] = "";
    // A third has no exact binary form, so a coefficient stored with less precision no longer
    // compares equal. Seed 1 gives 1000.333….
    record.KADC = seed * 1000 + 1.0 / 3;
    for (int channel = 0; channel < kProfileDigitalChannels; ++channel) {
        const auto slot = static_cast<std::size_t>(channel);
        // The signs are flipped relative to the analog values, so an analog value in a digital
        // slot differs. Seed 1, field 1, channel 0 gives -1.1 here and 1.1 there.
        const auto value = [&](int field) { return -seed - field * 0.1 + channel / 7.0; };
        // The offsets +2 here and +1 on the line type differ from the analog ones, so swapping the
        // two tables' columns shows.
        record.BChLineWidth[slot] = seed + channel + 2;
        record.BChLineType[slot] = (seed + channel + 1) % 6;
        // Seed and channel sit in red and blue, the reverse of the analog colours.
        record.BChColor[slot] = RGB(static_cast<BYTE>(seed), 100, static_cast<BYTE>(channel));
        record.BChKY[slot] = value(1);
        record.BChKSeek[slot] = value(2);
        record.BChVisible[slot] = (seed + channel + 1) % 2;
        record.BChName[slot] = FormatText("цифровой %d/%d", seed, channel);
    }
    record.KDigital = seed / 3.0;
    return record;
}

// Fills the record with the same defaults a new profile gets. The empty path matches the defaults
// tests, and the returned flag is not checked here.
ProfileRecord DefaultRecord() {
    ProfileRecord record;
    GetDefaultProfileRecord("", &record);
    return record;
}

// Every test gets a fresh database at m_path. The constructor body runs after the member
// initializers, so m_dir and m_path already exist when MakeProfileDatabase uses the path.
class ProfileDatabaseTest : public ::testing::Test {
protected:
    ProfileDatabaseTest() { testsupport::MakeProfileDatabase(m_path); }

    // Opens its own connection for each call, so each change is complete and the file is closed
    // before the code under test opens it. sqlite3_exec runs several ';'-separated statements in
    // turn and stops at the first error, which becomes an exception.
    void Execute(const std::string& sql) const {
        const Connection connection = Open(m_path);
        if (sqlite3_exec(connection.get(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(connection.get()));
    }

    // Every row the query gives, its values joined by '|'.
    std::vector<std::string> Rows(const std::string& query) const {
        const Connection connection = Open(m_path);
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(connection.get(), query.c_str(), -1, &raw, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(connection.get()));
        // Declared after the connection, so it is destroyed first. The statement is finalized
        // before sqlite3_close, which would otherwise refuse to close a connection that still has
        // a statement open.
        const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, sqlite3_finalize);
        std::vector<std::string> rows;
        // Stepping ends at SQLITE_DONE or at any other result code, so only complete rows are
        // collected.
        while (sqlite3_step(raw) == SQLITE_ROW) {
            // The first value has no leading separator, so a row of 1, 'x' and NULL becomes
            // "1|x|NULL".
            std::string row = ColumnAsText(raw, 0);
            for (int column = 1; column < sqlite3_column_count(raw); ++column)
                row.append("|").append(ColumnAsText(raw, column));
            rows.push_back(row);
        }
        return rows;
    }

    // Every stored row, to show that an operation changed nothing; skips a table a test has dropped.
    std::vector<std::string> Contents(const std::string& droppedTable = "") const {
        std::vector<std::string> contents;
        for (const TableQuery& table : kTableQueries) {
            if (table.table == droppedTable)
                continue;
            for (const std::string& row : Rows(table.query))
                contents.push_back(table.table + ": " + row);
        }
        return contents;
    }

    // Must be declared before m_path, whose initializer calls m_dir.File.
    testsupport::TempDir m_dir;
    const std::string m_path = m_dir.File("TAVIK_3.mdb");
};

TEST_F(ProfileDatabaseTest, EmptyDatabaseCountsNothingAndListsIntoAnEmptyArray) {
    // Sentinel values show whether a list call with room for nothing still wrote into the array.
    const ProfileListItem profileBefore{7, "прежний"};
    const ModuleRecord moduleBefore{"прежний", 2.0};
    ProfileListItem profile = profileBefore;
    ModuleRecord module = moduleBefore;

    EXPECT_EQ(GetProfileCount(m_path), 0);
    EXPECT_EQ(GetModuleCount(m_path), 0);
    // A valid pointer with a count of 0 must succeed without writing, as the two comparisons below
    // check.
    EXPECT_EQ(GetProfileList(m_path, &profile, 0), TRUE);
    EXPECT_EQ(GetModuleList(m_path, &module, 0), TRUE);
    EXPECT_EQ(profile, profileBefore);
    EXPECT_EQ(module, moduleBefore);
}

TEST_F(ProfileDatabaseTest, ListsFailAndLeaveTheArrayWhenOneItemShort) {
    const std::vector<std::string> names = {"первый", "второй", "третий"};
    std::vector<ProfileListItem> expectedProfiles;
    std::vector<ModuleRecord> expectedModules;
    for (const std::string& name : names) {
        ProfileRecord record = DefaultRecord();
        record.ProfileName = name;
        expectedProfiles.push_back({AddProfile(m_path, record), name});
        // Every module gets the same coefficient, so only the names and their order distinguish
        // the list entries.
        ASSERT_EQ(AddModule(m_path, name, 1.5), TRUE);
        expectedModules.push_back({name, 1.5});
    }
    const ProfileListItem profileSentinel{-1, "прежний"};
    const ModuleRecord moduleSentinel{"прежний", -1};
    std::vector<ProfileListItem> profiles(names.size(), profileSentinel);
    std::vector<ModuleRecord> modules(names.size(), moduleSentinel);

    // Room for 2 of the 3 stored items must fail. The sentinels then show that nothing was written
    // partway, not even the first two items.
    EXPECT_EQ(GetProfileList(m_path, profiles.data(), 2), FALSE);
    EXPECT_EQ(GetModuleList(m_path, modules.data(), 2), FALSE);
    EXPECT_EQ(profiles, std::vector<ProfileListItem>(names.size(), profileSentinel));
    EXPECT_EQ(modules, std::vector<ModuleRecord>(names.size(), moduleSentinel));

    // An exact fit succeeds, and the items come back in the order they were added.
    EXPECT_EQ(GetProfileList(m_path, profiles.data(), 3), TRUE);
    EXPECT_EQ(GetModuleList(m_path, modules.data(), 3), TRUE);
    EXPECT_EQ(profiles, expectedProfiles);
    EXPECT_EQ(modules, expectedModules);
}

TEST_F(ProfileDatabaseTest, DefaultProfileComesBackFieldForField) {
    const std::int32_t pid = AddProfile(m_path, DefaultRecord());
    ASSERT_NE(pid, 0);
    ProfileRecord loaded;

    ASSERT_EQ(LoadProfile(m_path, pid, &loaded), TRUE);

    // The whole record is compared first; the checks below pin a few default values so that a
    // change to the defaults also shows.
    EXPECT_EQ(loaded, DefaultRecord());
    EXPECT_EQ(loaded.ProfileName, "новый профиль");
    for (int channel = 0; channel < kProfileAnalogChannels; ++channel)
        EXPECT_EQ(loaded.AChName[static_cast<std::size_t>(channel)],
                  "аналоговый канал " + std::to_string(channel + 1));
    for (int channel = 0; channel < kProfileDigitalChannels; ++channel)
        EXPECT_EQ(loaded.BChName[static_cast<std::size_t>(channel)],
                  "цифровой канал " + std::to_string(channel + 1));
    // Default digital offsets fall by 0.02 per channel, so channel 63 gets 0.5 - 0.02 * 63 = 0.5 -
    // 1.26 = -0.76. Only DOUBLE_EQ allows for the rounding in that product.
    EXPECT_DOUBLE_EQ(loaded.BChKSeek[0], 0.5);
    EXPECT_DOUBLE_EQ(loaded.BChKSeek[63], -0.76);
    // Compared exactly, since 1706.25 has an exact binary form.
    EXPECT_EQ(loaded.KADC, 1706.25);
}

TEST_F(ProfileDatabaseTest, EveryFieldKeepsItsOwnValueThroughAddUpdateAndLoad) {
    const std::int32_t pid = AddProfile(m_path, DistinctRecord(1));
    // A second profile shows that the update below changes only the rows of pid.
    const std::int32_t neighbour = AddProfile(m_path, DistinctRecord(2));
    ASSERT_NE(pid, 0);
    ASSERT_NE(neighbour, 0);
    ProfileRecord loaded;

    ASSERT_EQ(LoadProfile(m_path, pid, &loaded), TRUE);
    EXPECT_EQ(loaded, DistinctRecord(1));

    ASSERT_EQ(UpdateProfile(m_path, pid, DistinctRecord(3)), TRUE);
    ASSERT_EQ(LoadProfile(m_path, pid, &loaded), TRUE);
    EXPECT_EQ(loaded, DistinctRecord(3));
    ASSERT_EQ(LoadProfile(m_path, neighbour, &loaded), TRUE);
    EXPECT_EQ(loaded, DistinctRecord(2));
}

// Gives "0" to "count-1" as text, the form Rows produces for a single integer column.
std::vector<std::string> Numbers(int count) {
    std::vector<std::string> numbers;
    for (int number = 0; number < count; ++number)
        numbers.push_back(std::to_string(number));
    return numbers;
}

TEST_F(ProfileDatabaseTest, ChannelRowsWithAGapLoadByPositionAndUpdateNumbersThemAnew) {
    const std::int32_t pid = AddProfile(m_path, DistinctRecord(1));
    ASSERT_NE(pid, 0);
    // Analog rows numbered 0, 2 .. 32 and digital rows 0 .. 39, 41 .. 64; moved through negative numbers,
    // since each row's key must stay unique at every step.
    Execute("UPDATE TProfileACh SET nACh = -nACh - 1 WHERE nACh >= 1;"
            "UPDATE TProfileACh SET nACh = -nACh WHERE nACh < 0;"
            "UPDATE TProfileBCh SET nBCh = -nBCh - 1 WHERE nBCh >= 40;"
            "UPDATE TProfileBCh SET nBCh = -nBCh WHERE nBCh < 0;");
    ASSERT_EQ(Rows("SELECT max(nACh) FROM TProfileACh"), std::vector<std::string>{"32"});
    ProfileRecord loaded;

    // Loading fills channel slots by the rows' order, not by their numbers, so the gap does not
    // shift or drop a channel.
    ASSERT_EQ(LoadProfile(m_path, pid, &loaded), TRUE);
    EXPECT_EQ(loaded, DistinctRecord(1));

    ASSERT_EQ(UpdateProfile(m_path, pid, DistinctRecord(2)), TRUE);
    // After the update, the channel rows carry the numbers 0 to count-1 again, with no gap.
    EXPECT_EQ(Rows("SELECT nACh FROM TProfileACh ORDER BY nACh"), Numbers(kProfileAnalogChannels));
    EXPECT_EQ(Rows("SELECT nBCh FROM TProfileBCh ORDER BY nBCh"), Numbers(kProfileDigitalChannels));
    ASSERT_EQ(LoadProfile(m_path, pid, &loaded), TRUE);
    EXPECT_EQ(loaded, DistinctRecord(2));
}

TEST_F(ProfileDatabaseTest, ANewProfileTakesNoRowsLeftUnderItsIdByAnotherProgram) {
    // Rows of every table under the id the next profile gets, numbered outside the channels the program
    // writes, as a damaged database or another tool may leave them.
    Execute("INSERT INTO TProfileACh VALUES (1, -1, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 'чужой', 'В');"
            "INSERT INTO TProfileBCh VALUES (1, -1, 9, 9, 9, 9, 9, 9, 'чужой');"
            "INSERT INTO TProfileKADC VALUES (1, 9);"
            "INSERT INTO TProfileKDigital VALUES (1, 9);");

    const std::int32_t pid = AddProfile(m_path, DefaultRecord());

    // The first profile in a fresh database gets id 1, the id the stray rows above were stored
    // under.
    ASSERT_EQ(pid, 1);
    ProfileRecord loaded;
    ASSERT_EQ(LoadProfile(m_path, pid, &loaded), TRUE);
    EXPECT_EQ(loaded, DefaultRecord());
    // Counts equal to the channel counts show that the stray rows numbered -1 were removed instead
    // of being kept beside the new rows.
    EXPECT_EQ(Rows("SELECT count(*) FROM TProfileACh"), std::vector<std::string>{"32"});
    EXPECT_EQ(Rows("SELECT count(*) FROM TProfileBCh"), std::vector<std::string>{"64"});
}

TEST_F(ProfileDatabaseTest, DeleteProfileRemovesEveryRowOfThatProfileOnly) {
    const std::int32_t pid = AddProfile(m_path, DistinctRecord(1));
    const std::int32_t neighbour = AddProfile(m_path, DistinctRecord(2));
    ASSERT_NE(pid, 0);

    ASSERT_EQ(DeleteProfile(m_path, pid), TRUE);

    // Every profile table must hold rows of the neighbour alone. A row left behind under pid would
    // appear as a second PID.
    for (const char* query : {"SELECT DISTINCT PID FROM TProfileName", "SELECT DISTINCT PID FROM TProfileACh",
                              "SELECT DISTINCT PID FROM TProfileKADC", "SELECT DISTINCT PID FROM TProfileBCh",
                              "SELECT DISTINCT PID FROM TProfileKDigital"})
        EXPECT_EQ(Rows(query), std::vector<std::string>{std::to_string(neighbour)}) << query;
    ProfileRecord loaded;
    // Loading a deleted id fails, as no name row is left for it.
    EXPECT_EQ(LoadProfile(m_path, pid, &loaded), FALSE);
    ASSERT_EQ(LoadProfile(m_path, neighbour, &loaded), TRUE);
    EXPECT_EQ(loaded, DistinctRecord(2));
}

TEST_F(ProfileDatabaseTest, DeletingAProfileThatDoesNotExistSucceedsAndChangesNothing) {
    const std::int32_t pid = AddProfile(m_path, DefaultRecord());
    ASSERT_NE(pid, 0);
    const std::vector<std::string> before = Contents();

    // pid + 1 has never been given out. Contents also covers sqlite_sequence, so not even the id
    // counter may move.
    EXPECT_EQ(DeleteProfile(m_path, pid + 1), TRUE);
    EXPECT_EQ(Contents(), before);
}

TEST_F(ProfileDatabaseTest, ListsFollowProfileIdsAndTheOrderModulesWereAdded) {
    const auto add = [this](const std::string& name) {
        ProfileRecord record = DefaultRecord();
        record.ProfileName = name;
        return AddProfile(m_path, record);
    };
    // Ids are never given again, so the re-added "А" comes last although its name sorts first.
    ASSERT_EQ(add("А"), 1);
    ASSERT_EQ(add("Б"), 2);
    ASSERT_EQ(add("В"), 3);
    ASSERT_EQ(DeleteProfile(m_path, 3), TRUE);
    ASSERT_EQ(DeleteProfile(m_path, 1), TRUE);
    ASSERT_EQ(add("Г"), 4);
    ASSERT_EQ(add("А"), 5);
    // Modules list in the order they were added, not by name. "а" is deleted and re-added, so it
    // comes after "в".
    for (const char* name : {"б", "а", "в"})
        ASSERT_EQ(AddModule(m_path, name, 1.0), TRUE);
    ASSERT_EQ(DeleteModule(m_path, "а"), TRUE);
    ASSERT_EQ(AddModule(m_path, "а", 2.0), TRUE);

    const std::vector<ProfileListItem> expectedProfiles = {{2, "Б"}, {4, "Г"}, {5, "А"}};
    const std::vector<ModuleRecord> expectedModules = {{"б", 1.0}, {"в", 1.0}, {"а", 2.0}};
    // Sized from the counts, as a caller sizes the arrays before listing.
    std::vector<ProfileListItem> profiles(static_cast<std::size_t>(GetProfileCount(m_path)));
    std::vector<ModuleRecord> modules(static_cast<std::size_t>(GetModuleCount(m_path)));
    ASSERT_EQ(GetProfileList(m_path, profiles.data(), static_cast<int>(profiles.size())), TRUE);
    ASSERT_EQ(GetModuleList(m_path, modules.data(), static_cast<int>(modules.size())), TRUE);

    EXPECT_EQ(profiles, expectedProfiles);
    EXPECT_EQ(modules, expectedModules);
}

// Names that would change the statement, or match other names, were they pasted into SQL or compared as a
// pattern.
struct ModuleName {
    // Readable test name and printed value, since the name itself may hold characters that gtest
    // test names do not allow.
    const char* label;
    std::string name;
};

// Found by argument-dependent lookup, gtest prints the label instead of the raw name bytes.
void PrintTo(const ModuleName& name, std::ostream* out) {
    *out << name.label;
}

class ProfileDatabaseModuleNameTest : public ProfileDatabaseTest,
                                      public ::testing::WithParamInterface<ModuleName> {};

TEST_P(ProfileDatabaseModuleNameTest, ModuleIsAddedChangedReadAndDeletedTouchingNoOther) {
    const std::string& name = GetParam().name;
    const ModuleRecord neighbour{"соседний", 2.5};
    // If "%" were used as a LIKE pattern, it would also match this name "%_", whose extra "_" is
    // itself a wildcard; the neighbour's coefficient would then change or its row would go.
    const ModuleRecord longerNeighbour{name + "_", 4.5};
    ASSERT_EQ(AddModule(m_path, neighbour.ModuleName, neighbour.KModule), TRUE);
    ASSERT_EQ(AddModule(m_path, name, 1.5), TRUE);
    ASSERT_EQ(AddModule(m_path, longerNeighbour.ModuleName, longerNeighbour.KModule), TRUE);

    ASSERT_EQ(UpdateModule(m_path, name, 3.25), TRUE);
    ModuleRecord loaded;
    ASSERT_EQ(LoadModule(m_path, name, &loaded), TRUE);
    EXPECT_EQ(loaded, (ModuleRecord{name, 3.25}));
    std::vector<ModuleRecord> modules(3);
    ASSERT_EQ(GetModuleList(m_path, modules.data(), 3), TRUE);
    // The neighbours keep their coefficients and the list keeps the order of adding, so the update
    // changed only the one module in place.
    EXPECT_EQ(modules, (std::vector<ModuleRecord>{neighbour, {name, 3.25}, longerNeighbour}));

    ASSERT_EQ(DeleteModule(m_path, name), TRUE);
    modules.resize(2);
    ASSERT_EQ(GetModuleCount(m_path), 2);
    ASSERT_EQ(GetModuleList(m_path, modules.data(), 2), TRUE);
    EXPECT_EQ(modules, (std::vector<ModuleRecord>{neighbour, longerNeighbour}));
}

// gtest test names may hold only letters, digits and underscores, so the generator uses the label.
INSTANTIATE_TEST_SUITE_P(Names, ProfileDatabaseModuleNameTest,
                         ::testing::Values(ModuleName{"DoubleQuotes", "модуль \"А\""},
                                           ModuleName{"Apostrophes", "модуль 'Б'"},
                                           ModuleName{"Statement", "x'); DELETE FROM TModuleInfo; --"},
                                           ModuleName{"AlwaysTrue", "\" OR \"\"=\""},
                                           ModuleName{"Wildcard", "%"}, ModuleName{"Empty", ""}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ProfileDatabaseTest, UnknownModuleIsNeitherChangedNorLoaded) {
    ASSERT_EQ(AddModule(m_path, "модуль", 1.0), TRUE);
    const std::vector<std::string> before = Contents();
    const ModuleRecord untouched{"прежний", 9.0};
    ModuleRecord record = untouched;

    // Both calls fail for a name no module has. The unchanged contents and record show that
    // neither call wrote anything.
    EXPECT_EQ(UpdateModule(m_path, "нет такого", 2.0), FALSE);
    EXPECT_EQ(LoadModule(m_path, "нет такого", &record), FALSE);
    EXPECT_EQ(Contents(), before);
    EXPECT_EQ(record, untouched);
}

// A rename finds the module by its old name and gives it the new name and coefficient at once; onto a name
// another module has it fails, and so does a name no module has, both leaving every row as it was.
TEST_F(ProfileDatabaseTest, ARenameReachesTheModuleOfTheOldNameAndNeverMakesTwoOfOneName) {
    // what labels the case in failure messages, result is the expected return of RenameModule, and
    // stored is the expected list afterwards.
    struct Case {
        const char* what;
        std::string name;
        std::string newName;
        BOOL result;
        std::vector<ModuleRecord> stored;
    };
    const std::vector<ModuleRecord> before = {{"A", 1.5}, {"B", 2.5}};
    const Case cases[] = {
        {"a free name", "A", "C", TRUE, {{"C", 7.0}, {"B", 2.5}}},
        {"its own name", "A", "A", TRUE, {{"A", 7.0}, {"B", 2.5}}},
        {"a name differing in case", "A", "b", TRUE, {{"b", 7.0}, {"B", 2.5}}},
        {"another module's name", "A", "B", FALSE, before},
        {"no module of the old name", "C", "D", FALSE, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the table so that every case starts from the same two modules.
        Execute("DELETE FROM TModuleInfo");
        for (const ModuleRecord& module : before)
            ASSERT_EQ(AddModule(m_path, module.ModuleName, module.KModule), TRUE);
        EXPECT_EQ(RenameModule(m_path, c.name, c.newName, 7.0), c.result);
        // A rename never adds or removes a module, so two entries always suffice. The renamed
        // module stays first, which shows it is changed in place rather than deleted and added
        // again.
        std::vector<ModuleRecord> stored(2);
        ASSERT_EQ(GetModuleList(m_path, stored.data(), 2), TRUE);
        EXPECT_EQ(stored, c.stored);
    }
}

// A profile that lacks one of the rows a complete profile has.
struct Damage {
    const char* name;
    const char* sql;
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class ProfileDatabaseDamageTest : public ProfileDatabaseTest, public ::testing::WithParamInterface<Damage> {};

// The record is pre-filled with seed 5, so a failed load that wrote anything into it would show.
// The snapshot is taken after the damage, so the update must leave the damaged rows exactly as
// they are.
TEST_P(ProfileDatabaseDamageTest, IncompleteProfileNeitherLoadsNorChanges) {
    const std::int32_t pid = AddProfile(m_path, DistinctRecord(1));
    ASSERT_NE(pid, 0);
    Execute(GetParam().sql);
    const std::vector<std::string> before = Contents();
    ProfileRecord record = DistinctRecord(5);

    EXPECT_EQ(LoadProfile(m_path, pid, &record), FALSE);
    EXPECT_EQ(record, DistinctRecord(5));
    EXPECT_EQ(UpdateProfile(m_path, pid, DistinctRecord(2)), FALSE);
    EXPECT_EQ(Contents(), before);
}

// Channel rows are numbered from 0, so nACh = 19 is the 20th analog row and nBCh = 63 is the last
// of the 64 digital rows.
INSTANTIATE_TEST_SUITE_P(
    Profiles, ProfileDatabaseDamageTest,
    ::testing::Values(Damage{"NoName", "DELETE FROM TProfileName"},
                      Damage{"No20thAnalogRow", "DELETE FROM TProfileACh WHERE nACh = 19"},
                      Damage{"NoAdcCoefficient", "DELETE FROM TProfileKADC"},
                      Damage{"NoLastDigitalRow", "DELETE FROM TProfileBCh WHERE nBCh = 63"},
                      Damage{"NoDigitalCoefficient", "DELETE FROM TProfileKDigital"}),
    [](const auto& info) { return std::string(info.param.name); });

// A table missing from the database makes every operation that writes profiles fail where it reaches the
// table, after it has written to the tables before it.
struct DroppedTable {
    std::string table;
    std::string drop;
};

void PrintTo(const DroppedTable& dropped, std::ostream* out) {
    *out << dropped.table;
}

class ProfileDatabaseDroppedTableTest : public ProfileDatabaseTest,
                                        public ::testing::WithParamInterface<DroppedTable> {};

// Contents skips the dropped table, since querying it would throw. Each of the three writes must
// leave every remaining table as it was.
TEST_P(ProfileDatabaseDroppedTableTest, ProfileWritesFailAndChangeNothing) {
    const std::string& table = GetParam().table;
    const std::int32_t pid = AddProfile(m_path, DistinctRecord(1));
    ASSERT_NE(pid, 0);
    Execute(GetParam().drop);
    const std::vector<std::string> before = Contents(table);

    // AddProfile answers 0 for a failure, where it otherwise returns the new id.
    EXPECT_EQ(AddProfile(m_path, DistinctRecord(2)), 0);
    EXPECT_EQ(Contents(table), before);
    EXPECT_EQ(UpdateProfile(m_path, pid, DistinctRecord(2)), FALSE);
    EXPECT_EQ(Contents(table), before);
    EXPECT_EQ(DeleteProfile(m_path, pid), FALSE);
    EXPECT_EQ(Contents(table), before);
}

INSTANTIATE_TEST_SUITE_P(Tables, ProfileDatabaseDroppedTableTest,
                         ::testing::Values(DroppedTable{"TProfileName", "DROP TABLE TProfileName"},
                                           DroppedTable{"TProfileACh", "DROP TABLE TProfileACh"},
                                           DroppedTable{"TProfileKADC", "DROP TABLE TProfileKADC"},
                                           DroppedTable{"TProfileBCh", "DROP TABLE TProfileBCh"},
                                           DroppedTable{"TProfileKDigital", "DROP TABLE TProfileKDigital"}),
                         [](const auto& info) { return info.param.table; });

// run returns int, so counts and BOOL results both compare with 0.
struct Operation {
    const char* name;
    std::function<int(const std::string& path)> run;
};

// Every operation that reaches the database, with a record or array to fill.
std::vector<Operation> DatabaseOperations() {
    return {
        {"DeleteProfile", [](const std::string& path) { return DeleteProfile(path, 1); }},
        {"LoadProfile",
         [](const std::string& path) {
             ProfileRecord record;
             return LoadProfile(path, 1, &record);
         }},
        {"UpdateProfile", [](const std::string& path) { return UpdateProfile(path, 1, DefaultRecord()); }},
        {"GetProfileCount", [](const std::string& path) { return GetProfileCount(path); }},
        {"GetProfileList",
         [](const std::string& path) {
             ProfileListItem item;
             return GetProfileList(path, &item, 1);
         }},
        {"AddProfile", [](const std::string& path) { return AddProfile(path, DefaultRecord()); }},
        {"DeleteModule", [](const std::string& path) { return DeleteModule(path, "модуль"); }},
        {"LoadModule",
         [](const std::string& path) {
             ModuleRecord record;
             return LoadModule(path, "модуль", &record);
         }},
        {"UpdateModule", [](const std::string& path) { return UpdateModule(path, "модуль", 2.0); }},
        {"RenameModule", [](const std::string& path) { return RenameModule(path, "модуль", "другой", 2.0); }},
        {"GetModuleCount", [](const std::string& path) { return GetModuleCount(path); }},
        {"GetModuleList",
         [](const std::string& path) {
             ModuleRecord item;
             return GetModuleList(path, &item, 1);
         }},
        {"AddModule", [](const std::string& path) { return AddModule(path, "модуль", 1.0); }},
    };
}

// Directory listing used to show that an operation created no file beside the database, such as a
// new database or a journal.
std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// Binary mode compares the bytes exactly. A missing file reads as an empty string both before and
// after the operations, and FolderNames shows it was not created.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Files that hold no profile database: every operation answers 0, and the file stays as it was (a missing
// one stays missing).
struct UnusableFile {
    const char* name;
    const char* contents; // null: no file at all
};

void PrintTo(const UnusableFile& file, std::ostream* out) {
    *out << file.name;
}

// Does not derive from ProfileDatabaseTest, so no database is made. The test writes the file
// itself, or leaves it missing.
class ProfileDatabaseUnusableFileTest : public ::testing::TestWithParam<UnusableFile> {
protected:
    testsupport::TempDir m_dir;
    const std::string m_path = m_dir.File("TAVIK_3.mdb");
};

TEST_P(ProfileDatabaseUnusableFileTest, EveryOperationAnswersZeroAndLeavesTheFile) {
    if (GetParam().contents)
        std::ofstream(m_path, std::ios::binary) << GetParam().contents;
    const std::vector<std::string> namesBefore = FolderNames(m_dir.Path());
    const std::string contentsBefore = ReadFile(m_path);

    for (const Operation& operation : DatabaseOperations())
        EXPECT_EQ(operation.run(m_path), 0) << operation.name;
    EXPECT_EQ(FolderNames(m_dir.Path()), namesBefore);
    EXPECT_EQ(ReadFile(m_path), contentsBefore);
}

INSTANTIATE_TEST_SUITE_P(Files, ProfileDatabaseUnusableFileTest,
                         ::testing::Values(UnusableFile{"Missing", nullptr},
                                           UnusableFile{"Text", "[MainSettings]\n"},
                                           UnusableFile{"ZeroBytes", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileDatabaseTest, NullRecordOrArrayAnswersZero) {
    // The nested AddProfile gives a real id, so the null record is the only cause of failure.
    EXPECT_EQ(LoadProfile(m_path, AddProfile(m_path, DefaultRecord()), nullptr), FALSE);
    ASSERT_EQ(AddModule(m_path, "модуль", 1.0), TRUE);
    EXPECT_EQ(LoadModule(m_path, "модуль", nullptr), FALSE);
    // Counts of 5 with a null array must fail rather than write.
    EXPECT_EQ(GetProfileList(m_path, nullptr, 5), FALSE);
    EXPECT_EQ(GetModuleList(m_path, nullptr, 5), FALSE);
    EXPECT_EQ(GetDefaultProfileRecord(m_path, nullptr), FALSE);
    EXPECT_EQ(GetDefaultModuleRecord(m_path, nullptr), FALSE);
}

TEST(ProfileDatabaseDefaultsTest, NewProfileHoldsTheDefaultValues) {
    ProfileRecord record;
    // Needs no database; the empty path still succeeds.
    ASSERT_EQ(GetDefaultProfileRecord("", &record), TRUE);

    for (std::size_t slot = 0; slot < record.AChLineWidth.size(); ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(record.AChLineWidth[slot], 1);
        EXPECT_EQ(record.AChLineType[slot], 0);
        EXPECT_EQ(record.AChKY[slot], 1.0);
        EXPECT_EQ(record.AChKSeek[slot], 0.5);
        EXPECT_EQ(record.AChVisible[slot], 1);
        EXPECT_EQ(record.AChKModule[slot], 0.8);
        EXPECT_EQ(record.AChDIn[slot], 1.0);
        EXPECT_EQ(record.AChDOut[slot], 1.0);
        EXPECT_EQ(record.AChDSeek[slot], 0.0);
        EXPECT_EQ(record.AChNominal[slot], 10.0);
        EXPECT_EQ(record.AChUnit[slot], "V");
    }
    for (std::size_t slot = 0; slot < record.BChLineWidth.size(); ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(record.BChLineWidth[slot], 1);
        EXPECT_EQ(record.BChLineType[slot], 0);
        EXPECT_EQ(record.BChKY[slot], 1.0);
        // Falls by 0.02 per slot, so slot 10 gives 0.3. DOUBLE_EQ absorbs the rounding in the
        // product.
        EXPECT_DOUBLE_EQ(record.BChKSeek[slot], 0.5 - 0.02 * static_cast<double>(slot));
        EXPECT_EQ(record.BChVisible[slot], 1);
    }
    EXPECT_EQ(record.KDigital, 1.0);

    ModuleRecord module;
    ASSERT_EQ(GetDefaultModuleRecord("", &module), TRUE);
    EXPECT_EQ(module, (ModuleRecord{"модуль", 1.0}));
}

TEST(ProfileDatabaseDefaultsTest, ChannelColoursRepeatTheTenColourPalette) {
    struct Case {
        int index;
        COLORREF colour;
    };
    // Indices 10, 16, 31 and 63 show the palette repeating every ten channels: they get the
    // colours of 0, 6, 1 and 3.
    const Case cases[] = {
        {0, RGB(255, 255, 255)}, {1, RGB(255, 128, 64)},  {2, RGB(0, 0, 255)},      {3, RGB(128, 64, 0)},
        {4, RGB(255, 255, 0)},   {5, RGB(0, 255, 0)},     {6, RGB(255, 0, 0)},      {7, RGB(128, 0, 128)},
        {8, RGB(255, 128, 128)}, {9, RGB(192, 192, 192)}, {10, RGB(255, 255, 255)}, {16, RGB(255, 0, 0)},
        {31, RGB(255, 128, 64)}, {63, RGB(128, 64, 0)},
    };
    for (const Case& c : cases) {
        // Analog and digital channels share one palette, so both functions must give the same
        // colour for each index.
        EXPECT_EQ(DefaultAChColor(c.index), c.colour) << c.index;
        EXPECT_EQ(DefaultBChColor(c.index), c.colour) << c.index;
    }
}

} // namespace
