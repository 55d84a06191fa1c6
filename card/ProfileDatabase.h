#pragma once

// The operations on the profile and module database. Each takes the database file's path first, opens its
// own connection, does all its work in one transaction and closes the connection before it returns; it
// answers 0 on any failure (a missing file, a missing table, a row that cannot be read or written, an
// incomplete profile), and then the database and the caller's record or array are left as they were. The
// file is never created. Texts are UTF-8.
//
// Profiles are counted and listed by PID, modules in the order they were added, so the n-th item of a list
// and the n-th row counted are the same; the dialogs map list positions to ids and names this way.

#include "card/ProfileRecords.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <string>
#include <string_view>

// Deletes every row of the profile from the five profile tables; a PID without rows is deleted too.
BOOL DeleteProfile(const std::string& path, std::int32_t pid);
// Fills record from the profile's rows: its channel rows in nACh and nBCh order fill slots 0, 1 ... by
// position. Fails for a profile with fewer than 32 analog or 64 digital rows, or without its name, ADC
// coefficient or digital coefficient row; rows after the 32nd or 64th are not read.
BOOL LoadProfile(const std::string& path, std::int32_t pid, ProfileRecord* record);
// Rewrites the profile's existing rows from record, its channel rows in nACh and nBCh order numbered anew
// 0..31 and 0..63. Fails, changing nothing, where LoadProfile would fail for lack of a row.
BOOL UpdateProfile(const std::string& path, std::int32_t pid, const ProfileRecord& record);
int GetProfileCount(const std::string& path);
// Fills items 0.. with every profile's PID and name. Fails, leaving the array untouched, when capacity is
// smaller than the number of profiles.
BOOL GetProfileList(const std::string& path, ProfileListItem* items, int capacity);
// Adds a complete profile, even one named like an existing profile, and answers its new PID.
std::int32_t AddProfile(const std::string& path, const ProfileRecord& record);
// Fills record with the values of a new profile; the database is not used.
BOOL GetDefaultProfileRecord(const std::string& path, ProfileRecord* record);

// Modules are known by their names, compared exactly. Deletes every module of that name.
BOOL DeleteModule(const std::string& path, std::string_view name);
// Copies the first module of that name; fails when there is none.
BOOL LoadModule(const std::string& path, std::string_view name, ModuleRecord* record);
// Sets the coefficient of the first module of that name; fails, adding nothing, when there is none.
BOOL UpdateModule(const std::string& path, std::string_view name, double kModule);
// Gives the first module of that name the name newName and the coefficient kModule. Fails, changing nothing,
// when there is none, or when newName differs from name and another module has it already: a rename never
// makes two modules of one name.
BOOL RenameModule(const std::string& path, std::string_view name, std::string_view newName, double kModule);
int GetModuleCount(const std::string& path);
// Fills items 0.. with every module. Fails, leaving the array untouched, when capacity is smaller than the
// number of modules.
BOOL GetModuleList(const std::string& path, ModuleRecord* items, int capacity);
// Adds a module without looking for one of the same name: keeping names unique is the module dialog's part.
BOOL AddModule(const std::string& path, std::string_view name, double kModule);
// "модуль" with the coefficient 1.0; the database is not used.
BOOL GetDefaultModuleRecord(const std::string& path, ModuleRecord* record);
