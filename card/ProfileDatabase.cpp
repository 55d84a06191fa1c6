/*
 * Stores profiles and modules in an SQLite database whose path is passed to every call. Each
 * public function opens a connection of its own and does all its work in one read or write
 * transaction through InTransaction. Any exception becomes FALSE, 0 or a zero count, and a failed
 * write leaves nothing behind. A profile spans five tables keyed by PID: the name row, whose rowid
 * becomes the PID; the analog and digital channel rows, handled through the ChannelTable
 * descriptors; and one coefficient row each for KADC and KDigital. Modules live in one table and
 * are addressed by name, and when names repeat the earliest row is the one used.
 */
#include "card/ProfileDatabase.h"

#include "card/ProfileDefaults.h"
#include "platform/core/SqliteConnection.h"
#include "platform/core/SqliteStatement.h"
#include "platform/core/SqliteTransaction.h"

#include <algorithm>
#include <array>
#include <exception>
#include <limits>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using platform::SqliteConnection;
using platform::SqliteStatement;
using platform::SqliteTransaction;

// A row the operation needs is not in the database: an incomplete profile, an unknown module.
class MissingRow : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A module would take a name that another module has.
class NameTaken : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs work on a connection of its own inside one transaction. True when all of it succeeded and was
// committed; false on any failure, after which the transaction has been rolled back.
template <typename Work>
bool InTransaction(const std::string& path, SqliteTransaction::Kind kind, Work&& work) {
    // The connection is declared before the transaction, so the transaction is destroyed first,
    // while the connection is still open.
    try {
        const SqliteConnection connection(path);
        SqliteTransaction transaction(connection, kind);
        work(connection);
        transaction.Commit();
        return true;
    } catch (const std::exception&) {
        // MissingRow, NameTaken and std::out_of_range all derive from std::exception, so every
        // refusal thrown in this file ends here as false.
        return false;
    }
}

// Zero changed rows means the keyed row was absent. Two or more also throw, so a key that matched
// several rows aborts the whole transaction.
void RequireOneChangedRow(const SqliteConnection& connection) {
    if (connection.ChangedRows() != 1)
        throw MissingRow("no row to rewrite");
}

// Colours are stored as their COLORREF value, 0x00BBGGRR.
COLORREF ColumnColor(const SqliteStatement& row, int column) {
    // A value that does not fit throws and fails the whole load instead of being truncated; for
    // example, -1 is refused rather than read as 0xFFFFFFFF.
    const std::int64_t value = row.ColumnInt64(column);
    if (value < 0 || value > std::int64_t{std::numeric_limits<COLORREF>::max()})
        throw std::out_of_range("colour out of range");
    return static_cast<COLORREF>(value);
}

// How the channel rows of one kind are read and written. Statements that write a row number their
// parameters alike: ?1 is the profile's PID (insert) or the row's rowid (rewrite), ?2 the channel number
// and ?3 on the channel's fields in column order, so that one binding serves both.
struct ChannelTable {
    // The number of slots read or written; it is also bound as LIMIT ?2 in both selects.
    int channels;
    // The first rows of a profile (?1) in channel order, at most ?2 of them.
    const char* selectRows;
    // The rowids of the same rows, in the same channel order, so that each row can be rewritten in
    // place.
    const char* selectRowIds;
    const char* insertRow;
    // Keyed by rowid in ?1, so a row keeps its identity while its channel number is rewritten.
    const char* rewriteRow;
    // Binds a slot's fields from ?3 onwards; the caller binds ?1 and ?2.
    void (*bindFields)(SqliteStatement& statement, const ProfileRecord& record, std::size_t slot);
    // Reads a slot's fields from result column 0 onwards, in the column order of selectRows.
    void (*readFields)(const SqliteStatement& row, ProfileRecord& record, std::size_t slot);
};

// The colour is bound as a 64-bit value, so a COLORREF above the signed 32-bit range is stored
// unchanged and ColumnColor can read it back.
void BindAnalogFields(SqliteStatement& statement, const ProfileRecord& record, std::size_t slot) {
    statement.BindInt(3, record.AChLineWidth[slot])
        .BindInt(4, record.AChLineType[slot])
        .BindInt64(5, record.AChColor[slot])
        .BindDouble(6, record.AChKY[slot])
        .BindDouble(7, record.AChKSeek[slot])
        .BindInt(8, record.AChVisible[slot])
        .BindDouble(9, record.AChKModule[slot])
        .BindDouble(10, record.AChDIn[slot])
        .BindDouble(11, record.AChDOut[slot])
        .BindDouble(12, record.AChDSeek[slot])
        .BindDouble(13, record.AChNominal[slot])
        .BindText(14, record.AChName[slot])
        .BindText(15, record.AChUnit[slot]);
}

// The column indices follow the column list of kAnalogChannels.selectRows, so the two must change
// together.
void ReadAnalogFields(const SqliteStatement& row, ProfileRecord& record, std::size_t slot) {
    record.AChLineWidth[slot] = row.ColumnInt(0);
    record.AChLineType[slot] = row.ColumnInt(1);
    record.AChColor[slot] = ColumnColor(row, 2);
    record.AChKY[slot] = row.ColumnDouble(3);
    record.AChKSeek[slot] = row.ColumnDouble(4);
    record.AChVisible[slot] = row.ColumnInt(5);
    record.AChKModule[slot] = row.ColumnDouble(6);
    record.AChDIn[slot] = row.ColumnDouble(7);
    record.AChDOut[slot] = row.ColumnDouble(8);
    record.AChDSeek[slot] = row.ColumnDouble(9);
    record.AChNominal[slot] = row.ColumnDouble(10);
    record.AChName[slot] = row.ColumnText(11);
    record.AChUnit[slot] = row.ColumnText(12);
}

// Binds the seven digital fields to ?3 through ?9, matching kDigitalChannels.insertRow and
// rewriteRow.
void BindDigitalFields(SqliteStatement& statement, const ProfileRecord& record, std::size_t slot) {
    statement.BindInt(3, record.BChLineWidth[slot])
        .BindInt(4, record.BChLineType[slot])
        .BindInt64(5, record.BChColor[slot])
        .BindDouble(6, record.BChKY[slot])
        .BindDouble(7, record.BChKSeek[slot])
        .BindInt(8, record.BChVisible[slot])
        .BindText(9, record.BChName[slot]);
}

// The column indices follow the column list of kDigitalChannels.selectRows.
void ReadDigitalFields(const SqliteStatement& row, ProfileRecord& record, std::size_t slot) {
    record.BChLineWidth[slot] = row.ColumnInt(0);
    record.BChLineType[slot] = row.ColumnInt(1);
    record.BChColor[slot] = ColumnColor(row, 2);
    record.BChKY[slot] = row.ColumnDouble(3);
    record.BChKSeek[slot] = row.ColumnDouble(4);
    record.BChVisible[slot] = row.ColumnInt(5);
    record.BChName[slot] = row.ColumnText(6);
}

// Analog rows carry thirteen fields, so both the insert and the rewrite end at ?15. The field
// order here, in BindAnalogFields and in ReadAnalogFields must stay the same.
constexpr ChannelTable kAnalogChannels = {
    kProfileAnalogChannels,
    "SELECT AChLineWidth, AChLineType, AChColor, AChKY, AChKSeek, AChVisible, AChKModule, AChDIn, AChDOut, "
    "AChDSeek, AChNominal, AChName, AChUnit FROM TProfileACh WHERE PID = ?1 ORDER BY nACh LIMIT ?2",
    "SELECT rowid FROM TProfileACh WHERE PID = ?1 ORDER BY nACh LIMIT ?2",
    "INSERT INTO TProfileACh (PID, nACh, AChLineWidth, AChLineType, AChColor, AChKY, AChKSeek, AChVisible, "
    "AChKModule, AChDIn, AChDOut, AChDSeek, AChNominal, AChName, AChUnit) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)",
    "UPDATE TProfileACh SET nACh = ?2, AChLineWidth = ?3, AChLineType = ?4, AChColor = ?5, AChKY = ?6, "
    "AChKSeek = ?7, AChVisible = ?8, AChKModule = ?9, AChDIn = ?10, AChDOut = ?11, AChDSeek = ?12, "
    "AChNominal = ?13, AChName = ?14, AChUnit = ?15 WHERE rowid = ?1",
    BindAnalogFields,
    ReadAnalogFields,
};

// Digital rows carry seven fields, so both the insert and the rewrite end at ?9.
constexpr ChannelTable kDigitalChannels = {
    kProfileDigitalChannels,
    "SELECT BChLineWidth, BChLineType, BChColor, BChKY, BChKSeek, BChVisible, BChName FROM TProfileBCh "
    "WHERE PID = ?1 ORDER BY nBCh LIMIT ?2",
    "SELECT rowid FROM TProfileBCh WHERE PID = ?1 ORDER BY nBCh LIMIT ?2",
    "INSERT INTO TProfileBCh (PID, nBCh, BChLineWidth, BChLineType, BChColor, BChKY, BChKSeek, BChVisible, "
    "BChName) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
    "UPDATE TProfileBCh SET nBCh = ?2, BChLineWidth = ?3, BChLineType = ?4, BChColor = ?5, BChKY = ?6, "
    "BChKSeek = ?7, BChVisible = ?8, BChName = ?9 WHERE rowid = ?1",
    BindDigitalFields,
    ReadDigitalFields,
};

// The slot of a channel row is its position in channel order, not its channel number.
void ReadChannels(const SqliteConnection& connection, std::int32_t pid, const ChannelTable& table,
                  ProfileRecord& record) {
    // LIMIT ?2 ignores any rows beyond the channel count, while too few rows throw below.
    SqliteStatement rows(connection, table.selectRows);
    rows.BindInt(1, pid).BindInt(2, table.channels);
    for (int slot = 0; slot < table.channels; ++slot) {
        // With three rows stored, the fourth Step returns false and throws, so a partial profile
        // never loads.
        if (!rows.Step())
            throw MissingRow("the profile lacks channel rows");
        // The slot, not nACh, decides where the fields go: channel numbers 0, 2 and 5 fill slots
        // 0, 1 and 2.
        table.readFields(rows, record, static_cast<std::size_t>(slot));
    }
}

void InsertChannels(const SqliteConnection& connection, std::int32_t pid, const ChannelTable& table,
                    const ProfileRecord& record) {
    SqliteStatement row(connection, table.insertRow);
    // The PID is bound once, before the loop; only ?2 and the fields are rebound for each slot.
    row.BindInt(1, pid);
    for (int slot = 0; slot < table.channels; ++slot) {
        // The channel number written is the slot, so inserted rows are numbered 0 upwards without
        // gaps.
        row.BindInt(2, slot);
        table.bindFields(row, record, static_cast<std::size_t>(slot));
        row.Execute();
    }
}

// The rows are found first and rewritten after, so that renumbering them cannot disturb the reading. Taken
// in channel order, every row's new number is at most its old one, so no two rows meet on one number.
void RewriteChannels(const SqliteConnection& connection, std::int32_t pid, const ChannelTable& table,
                     const ProfileRecord& record) {
    std::vector<std::int64_t> rowIds;
    {
        // The select is scoped so that it is finished and released before any UPDATE runs on the
        // same table.
        SqliteStatement rows(connection, table.selectRowIds);
        rows.BindInt(1, pid).BindInt(2, table.channels);
        while (rows.Step())
            rowIds.push_back(rows.ColumnInt64(0));
    }
    // Too few rows fail the rewrite before any row is changed; rows beyond the limit keep their
    // old numbers and fields.
    if (std::ssize(rowIds) < table.channels)
        throw MissingRow("the profile lacks channel rows");
    SqliteStatement row(connection, table.rewriteRow);
    for (int slot = 0; slot < table.channels; ++slot) {
        // For example, rows numbered 0, 2 and 5 become 0, 1 and 2.
        row.BindInt64(1, rowIds[static_cast<std::size_t>(slot)]).BindInt(2, slot);
        table.bindFields(row, record, static_cast<std::size_t>(slot));
        row.Execute();
    }
}

// The coefficient of a profile's one-row table, selected by ?1 = PID.
double ReadCoefficient(const SqliteConnection& connection, std::int32_t pid, const char* select) {
    SqliteStatement row(connection, select);
    row.BindInt(1, pid);
    // Only the first row is used; a second row under the same PID would be ignored.
    if (!row.Step())
        throw MissingRow("the profile lacks a coefficient row");
    return row.ColumnDouble(0);
}

// Adds or rewrites the coefficient row of a profile: ?1 = PID, ?2 = the coefficient.
void WriteCoefficient(const SqliteConnection& connection, std::int32_t pid, const char* write,
                      double coefficient) {
    // The temporary statement runs and is destroyed before RequireOneChangedRow checks its effect.
    // For an UPDATE, a missing coefficient row changes no rows and throws.
    SqliteStatement(connection, write).BindInt(1, pid).BindDouble(2, coefficient).Execute();
    RequireOneChangedRow(connection);
}

// Reads the name, the analog channels, KADC, the digital channels and KDigital in that order; any
// missing piece throws and the whole load fails.
ProfileRecord ReadProfile(const SqliteConnection& connection, std::int32_t pid) {
    ProfileRecord record;
    {
        SqliteStatement name(connection, "SELECT ProfileName FROM TProfileName WHERE PID = ?1");
        name.BindInt(1, pid);
        // Without a name row there is no profile, even if channel rows exist under the PID.
        if (!name.Step())
            throw MissingRow("no profile of that id");
        record.ProfileName = name.ColumnText(0);
    }
    ReadChannels(connection, pid, kAnalogChannels, record);
    record.KADC = ReadCoefficient(connection, pid, "SELECT KADC FROM TProfileKADC WHERE PID = ?1");
    ReadChannels(connection, pid, kDigitalChannels, record);
    record.KDigital =
        ReadCoefficient(connection, pid, "SELECT KDigital FROM TProfileKDigital WHERE PID = ?1");
    return record;
}

void RewriteProfile(const SqliteConnection& connection, std::int32_t pid, const ProfileRecord& record) {
    // The name is checked first, so an unknown PID throws before any channel row is touched.
    SqliteStatement(connection, "UPDATE TProfileName SET ProfileName = ?2 WHERE PID = ?1")
        .BindInt(1, pid)
        .BindText(2, record.ProfileName)
        .Execute();
    RequireOneChangedRow(connection);
    // Channel rows keep their rowids; only their numbers and fields change.
    RewriteChannels(connection, pid, kAnalogChannels, record);
    WriteCoefficient(connection, pid, "UPDATE TProfileKADC SET KADC = ?2 WHERE PID = ?1", record.KADC);
    RewriteChannels(connection, pid, kDigitalChannels, record);
    WriteCoefficient(connection, pid, "UPDATE TProfileKDigital SET KDigital = ?2 WHERE PID = ?1",
                     record.KDigital);
}

// The profile's rows of every table, the name first; ?1 = PID.
constexpr std::array kDeleteProfileRows = {
    "DELETE FROM TProfileName WHERE PID = ?1",     "DELETE FROM TProfileACh WHERE PID = ?1",
    "DELETE FROM TProfileKADC WHERE PID = ?1",     "DELETE FROM TProfileBCh WHERE PID = ?1",
    "DELETE FROM TProfileKDigital WHERE PID = ?1",
};

std::int32_t InsertProfile(const SqliteConnection& connection, const ProfileRecord& record) {
    // The name row goes in first, because its rowid becomes the PID used in every other table.
    SqliteStatement(connection, "INSERT INTO TProfileName (ProfileName) VALUES (?1)")
        .BindText(1, record.ProfileName)
        .Execute();
    // The database counts PIDs up from 1; one beyond 32 bits cannot be handed to the dialogs.
    const std::int64_t newId = connection.LastInsertRowId();
    // For example, a rowid of 2147483648 throws, and the rollback removes the name row as well.
    if (newId < 1 || newId > std::numeric_limits<std::int32_t>::max())
        throw std::out_of_range("profile id beyond 32 bits");
    const auto pid = static_cast<std::int32_t>(newId);
    // A new id names no profile yet, but another program may have left rows under it: channel rows would be
    // read as the new profile's own, and a coefficient row would refuse the new one. They go first.
    for (const char* deleteRows : std::span(kDeleteProfileRows).subspan(1))
        SqliteStatement(connection, deleteRows).BindInt(1, pid).Execute();
    // The rows are written in the same order in which ReadProfile reads them.
    InsertChannels(connection, pid, kAnalogChannels, record);
    WriteCoefficient(connection, pid, "INSERT INTO TProfileKADC (PID, KADC) VALUES (?1, ?2)", record.KADC);
    InsertChannels(connection, pid, kDigitalChannels, record);
    WriteCoefficient(connection, pid, "INSERT INTO TProfileKDigital (PID, KDigital) VALUES (?1, ?2)",
                     record.KDigital);
    return pid;
}

// Returns 0 both for an empty table and for any failure, so callers cannot tell the two apart.
int CountRows(const std::string& path, const char* count) {
    int rows = 0;
    const bool counted = InTransaction(path, SqliteTransaction::Kind::Read, [&](const SqliteConnection& c) {
        SqliteStatement statement(c, count);
        // The result of Step is not checked, since count(*) always yields exactly one row.
        statement.Step();
        rows = statement.ColumnInt(0);
    });
    return counted ? rows : 0;
}

// Reads every row of selectAll and copies them to items 0.. only when all of them fit.
template <typename Item, typename ReadItem>
BOOL FillList(const std::string& path, const char* selectAll, ReadItem readItem, Item* items, int capacity) {
    // A null buffer fails before the database is opened.
    if (!items)
        return FALSE;
    // Rows are collected in a local vector first, so items is left untouched when the read fails
    // or the list is too long.
    std::vector<Item> list;
    const bool read = InTransaction(path, SqliteTransaction::Kind::Read, [&](const SqliteConnection& c) {
        SqliteStatement rows(c, selectAll);
        while (rows.Step())
            list.push_back(readItem(rows));
    });
    // With capacity 10 and 11 rows, nothing is copied and FALSE is returned. A count taken earlier
    // by a separate call may no longer match.
    if (!read || std::ssize(list) > capacity)
        return FALSE;
    // The items are moved, and entries past list.size() keep whatever they held before.
    std::move(list.begin(), list.end(), items);
    return TRUE;
}

} // namespace

// Runs every delete whether or not the PID exists, so deleting an unknown PID still returns TRUE.
BOOL DeleteProfile(const std::string& path, std::int32_t pid) {
    return InTransaction(path, SqliteTransaction::Kind::Write, [pid](const SqliteConnection& c) {
        for (const char* deleteRows : kDeleteProfileRows)
            SqliteStatement(c, deleteRows).BindInt(1, pid).Execute();
    });
}

BOOL LoadProfile(const std::string& path, std::int32_t pid, ProfileRecord* record) {
    if (!record)
        return FALSE;
    // Loads into a local record so that *record is unchanged on failure.
    ProfileRecord loaded;
    if (!InTransaction(path, SqliteTransaction::Kind::Read,
                       [&](const SqliteConnection& c) { loaded = ReadProfile(c, pid); }))
        return FALSE;
    *record = std::move(loaded);
    return TRUE;
}

// Fails and changes nothing when any of the five tables lacks the row for this PID, or lacks
// enough channel rows.
BOOL UpdateProfile(const std::string& path, std::int32_t pid, const ProfileRecord& record) {
    return InTransaction(path, SqliteTransaction::Kind::Write,
                         [&](const SqliteConnection& c) { RewriteProfile(c, pid, record); });
}

int GetProfileCount(const std::string& path) {
    return CountRows(path, "SELECT count(*) FROM TProfileName");
}

// Profiles are listed in PID order, each as its id and name.
BOOL GetProfileList(const std::string& path, ProfileListItem* items, int capacity) {
    return FillList(
        path, "SELECT PID, ProfileName FROM TProfileName ORDER BY PID",
        [](const SqliteStatement& row) {
            return ProfileListItem{row.ColumnInt(0), row.ColumnText(1)};
        },
        items, capacity);
}

std::int32_t AddProfile(const std::string& path, const ProfileRecord& record) {
    std::int32_t pid = 0;
    const bool added = InTransaction(path, SqliteTransaction::Kind::Write,
                                     [&](const SqliteConnection& c) { pid = InsertProfile(c, record); });
    // 0 signals failure; a valid PID can never be 0, because InsertProfile refuses ids below 1.
    return added ? pid : 0;
}

// The path is unused; every value comes from ProfileDefaults, and some defaults depend on the
// channel index.
BOOL GetDefaultProfileRecord(const std::string& /*path*/, ProfileRecord* record) {
    if (!record)
        return FALSE;
    ProfileRecord defaults;
    defaults.ProfileName = DefaultProfileName();
    // The analog and digital slots are indexed exactly as ReadChannels fills them, by position.
    for (int channel = 0; channel < kProfileAnalogChannels; ++channel) {
        const auto slot = static_cast<std::size_t>(channel);
        defaults.AChLineWidth[slot] = DefaultAChLineWidth();
        defaults.AChLineType[slot] = DefaultAChLineType();
        defaults.AChColor[slot] = DefaultAChColor(channel);
        defaults.AChKY[slot] = DefaultAChKY();
        defaults.AChKSeek[slot] = DefaultAChKSeek();
        defaults.AChVisible[slot] = DefaultAChVisible(channel);
        defaults.AChKModule[slot] = DefaultAChKModule();
        defaults.AChDIn[slot] = DefaultAChDIn();
        defaults.AChDOut[slot] = DefaultAChDOut();
        defaults.AChDSeek[slot] = DefaultAChDSeek();
        defaults.AChNominal[slot] = DefaultAChNominal();
        defaults.AChName[slot] = DefaultAChName(channel);
        defaults.AChUnit[slot] = DefaultAChUnit();
    }
    defaults.KADC = DefaultKADC();
    for (int channel = 0; channel < kProfileDigitalChannels; ++channel) {
        const auto slot = static_cast<std::size_t>(channel);
        defaults.BChLineWidth[slot] = DefaultBChLineWidth();
        defaults.BChLineType[slot] = DefaultBChLineType();
        defaults.BChColor[slot] = DefaultBChColor(channel);
        defaults.BChKY[slot] = DefaultBChKY();
        defaults.BChKSeek[slot] = DefaultBChKSeek(channel);
        defaults.BChVisible[slot] = DefaultBChVisible();
        defaults.BChName[slot] = DefaultBChName(channel);
    }
    defaults.KDigital = DefaultKDigital();
    *record = std::move(defaults);
    return TRUE;
}

// Deletes every row with that name, not only the first, and returns TRUE even when none matched.
BOOL DeleteModule(const std::string& path, std::string_view name) {
    return InTransaction(path, SqliteTransaction::Kind::Write, [name](const SqliteConnection& c) {
        SqliteStatement(c, "DELETE FROM TModuleInfo WHERE ModuleName = ?1").BindText(1, name).Execute();
    });
}

BOOL LoadModule(const std::string& path, std::string_view name, ModuleRecord* record) {
    if (!record)
        return FALSE;
    ModuleRecord loaded;
    const bool read = InTransaction(path, SqliteTransaction::Kind::Read, [&](const SqliteConnection& c) {
        // ORDER BY rowid LIMIT 1 picks the earliest row when several share a name, the same row
        // that RenameModule changes.
        SqliteStatement row(
            c, "SELECT ModuleName, KModule FROM TModuleInfo WHERE ModuleName = ?1 ORDER BY rowid LIMIT 1");
        row.BindText(1, name);
        if (!row.Step())
            throw MissingRow("no module of that name");
        loaded = {row.ColumnText(0), row.ColumnDouble(1)};
    });
    if (!read)
        return FALSE;
    *record = std::move(loaded);
    return TRUE;
}

BOOL UpdateModule(const std::string& path, std::string_view name, double kModule) {
    // Updating is renaming to the same name, which skips the namesake check.
    return RenameModule(path, name, name, kModule);
}

BOOL RenameModule(const std::string& path, std::string_view name, std::string_view newName, double kModule) {
    return InTransaction(path, SqliteTransaction::Kind::Write, [&](const SqliteConnection& c) {
        // The check is skipped when the name stays the same; otherwise the row itself would count
        // as its own namesake.
        if (newName != name) {
            SqliteStatement namesake(c, "SELECT 1 FROM TModuleInfo WHERE ModuleName = ?1 LIMIT 1");
            namesake.BindText(1, newName);
            // Renaming A to B while a module B exists throws NameTaken and changes nothing.
            if (namesake.Step())
                throw NameTaken("another module has that name");
        }
        // Only the earliest row with the old name changes. RequireOneChangedRow then fails the
        // call when no module has that name.
        SqliteStatement(c, "UPDATE TModuleInfo SET ModuleName = ?2, KModule = ?3 WHERE rowid = "
                           "(SELECT rowid FROM TModuleInfo WHERE ModuleName = ?1 ORDER BY rowid LIMIT 1)")
            .BindText(1, name)
            .BindText(2, newName)
            .BindDouble(3, kModule)
            .Execute();
        RequireOneChangedRow(c);
    });
}

int GetModuleCount(const std::string& path) {
    return CountRows(path, "SELECT count(*) FROM TModuleInfo");
}

BOOL GetModuleList(const std::string& path, ModuleRecord* items, int capacity) {
    // Modules are listed in rowid order, each with its name and coefficient.
    return FillList(
        path, "SELECT ModuleName, KModule FROM TModuleInfo ORDER BY rowid",
        [](const SqliteStatement& row) {
            return ModuleRecord{row.ColumnText(0), row.ColumnDouble(1)};
        },
        items, capacity);
}

// Inserts without checking names, so duplicates can arise; loading and renaming then act on the
// earliest of them.
BOOL AddModule(const std::string& path, std::string_view name, double kModule) {
    return InTransaction(path, SqliteTransaction::Kind::Write, [&](const SqliteConnection& c) {
        SqliteStatement(c, "INSERT INTO TModuleInfo (ModuleName, KModule) VALUES (?1, ?2)")
            .BindText(1, name)
            .BindDouble(2, kModule)
            .Execute();
    });
}

// The path is unused; the default is a fixed name with a coefficient of 1.0, whatever the database
// holds.
BOOL GetDefaultModuleRecord(const std::string& /*path*/, ModuleRecord* record) {
    if (!record)
        return FALSE;
    *record = {"модуль", 1.0};
    return TRUE;
}
