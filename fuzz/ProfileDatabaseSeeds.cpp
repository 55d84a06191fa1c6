// Seeds of the profile database target: database files of the program's schema, fresh and with a profile and
// a module the program added itself; and SQL that another program may have run on a fresh one: a complete
// profile, one without its digital channels, channel rows numbered out of order, and values the program does
// not write (a colour beyond 32 bits, a text where a number belongs).

#include "card/ProfileDatabase.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/SeedFolder.h"

#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace fuzz {

namespace {

std::vector<std::uint8_t> Seed(const std::string& text) {
    return {text.begin(), text.end()};
}

void MakeDatabase(const std::string& path) {
    std::remove(path.c_str());
    const std::vector<std::uint8_t> script = ReadWholeFile(TAVIK_FUZZ_PROFILE_SCHEMA);
    const std::string schema(script.begin(), script.end());
    sqlite3* database = nullptr;
    const bool made = sqlite3_open(path.c_str(), &database) == SQLITE_OK &&
                      sqlite3_exec(database, schema.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(database);
    if (!made)
        throw std::runtime_error("cannot make the profile database " + path);
}

std::string Text(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    return quoted + "'";
}

std::string Real(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// The SQL that writes the record as the profile pid, channel rows numbered from firstChannel on; without the
// digital channels when withDigital is false.
std::string ProfileSql(const ProfileRecord& record, int pid, int firstChannel, bool withDigital) {
    const std::string id = std::to_string(pid);
    std::string sql = "INSERT INTO TProfileName VALUES (" + id + ", " + Text(record.ProfileName) + ");\n";
    for (std::size_t i = 0; i < record.AChName.size(); ++i)
        sql += "INSERT INTO TProfileACh VALUES (" + id + ", " +
               std::to_string(firstChannel + static_cast<int>(i)) + ", " +
               std::to_string(record.AChLineWidth[i]) + ", " + std::to_string(record.AChLineType[i]) + ", " +
               std::to_string(record.AChColor[i]) + ", " + Real(record.AChKY[i]) + ", " +
               Real(record.AChKSeek[i]) + ", " + std::to_string(record.AChVisible[i]) + ", " +
               Real(record.AChKModule[i]) + ", " + Real(record.AChDIn[i]) + ", " + Real(record.AChDOut[i]) +
               ", " + Real(record.AChDSeek[i]) + ", " + Real(record.AChNominal[i]) + ", " +
               Text(record.AChName[i]) + ", " + Text(record.AChUnit[i]) + ");\n";
    sql += "INSERT INTO TProfileKADC VALUES (" + id + ", " + Real(record.KADC) + ");\n";
    if (!withDigital)
        return sql;
    for (std::size_t i = 0; i < record.BChName.size(); ++i)
        sql += "INSERT INTO TProfileBCh VALUES (" + id + ", " +
               std::to_string(firstChannel + static_cast<int>(i)) + ", " +
               std::to_string(record.BChLineWidth[i]) + ", " + std::to_string(record.BChLineType[i]) + ", " +
               std::to_string(record.BChColor[i]) + ", " + Real(record.BChKY[i]) + ", " +
               Real(record.BChKSeek[i]) + ", " + std::to_string(record.BChVisible[i]) + ", " +
               Text(record.BChName[i]) + ");\n";
    sql += "INSERT INTO TProfileKDigital VALUES (" + id + ", " + Real(record.KDigital) + ");\n";
    return sql;
}

} // namespace

void WriteSeeds(const SeedFolder& seeds) {
    const std::string path = seeds.Scratch("TAVIK_3.mdb");
    MakeDatabase(path);
    seeds.Add("fresh.mdb", ReadWholeFile(path));

    ProfileRecord record;
    GetDefaultProfileRecord(path, &record);
    if (AddProfile(path, record) == 0 || !AddModule(path, "Датчик тока", 0.5))
        throw std::runtime_error("cannot add a profile and a module to " + path);
    seeds.Add("profile_and_module.mdb", ReadWholeFile(path));
    std::remove(path.c_str());

    const std::string module = "INSERT INTO TModuleInfo VALUES ('Датчик тока', 0.5);\n";
    seeds.Add("complete_profile.sql", Seed(ProfileSql(record, 1, 0, true) + module));
    seeds.Add("two_profiles_one_incomplete.sql",
              Seed(ProfileSql(record, 3, 0, true) + ProfileSql(record, 1, 0, false)));
    seeds.Add(
        "channels_numbered_out_of_order.sql",
        Seed(ProfileSql(record, 2, -5, true) + "UPDATE TProfileACh SET nACh = 100 - nACh WHERE nACh < 3;\n"));
    seeds.Add("values_the_program_does_not_write.sql",
              Seed("BEGIN;\n" + ProfileSql(record, 1, 0, true) +
                   "UPDATE TProfileACh SET AChColor = 4294967296 WHERE nACh = 7;\n"
                   "UPDATE TProfileBCh SET BChKY = 1e308 * 10 WHERE nBCh = 2;\n"
                   "INSERT INTO TModuleInfo VALUES ('', -0.0);\n"
                   "UPDATE sqlite_sequence SET seq = 2147483647 WHERE name = 'TProfileName';\n"
                   "COMMIT;\n"));
}

} // namespace fuzz
