/*
 * Reads and writes the settings file named by g_strIniPath, which must be set before any call.
 * Each key in TAVIK_SETTINGS_FILE_KEYS gets a Read/Write pair, and its Kind class decides how the
 * value is converted. LoadSettings copies the keys into the globals, GetUserSettings copies the
 * globals into a UserSettings, and SetUserSettings copies a UserSettings back into the globals and
 * then writes every key to the file.
 */
#include "session/settings/SettingsFile.h"

#include "platform/core/PrivateProfile.h"
#include "platform/core/ShellServices.h"
#include "platform/core/TextFormat.h"
#include "session/settings/ProgramGlobals.h"

namespace {

// A folder that the file cannot hold as it is (blanks at its ends) would come back as another folder at the
// next start: the user hears of it now.
void ReportFolderTheFileCannotHold(const std::string& folder) {
    AfxMessageBox(FormatText("Не могу сохранить папку «%s» в файле настроек", folder.c_str()),
                  MB_OK | MB_ICONERROR);
}

// A settings file that cannot be written (read-only, gone) keeps the old settings for the next start.
void ReportSettingsFileNotWritten() {
    AfxMessageBox(FormatText("Не могу записать файл %s", g_strIniPath.c_str()), MB_OK | MB_ICONERROR);
}

// Reports a folder the file cannot hold; false when the file itself did not take the folder.
bool SaveFolder(bool (*write)(const std::string& folder), const std::string& folder) {
    // Returns true both when the file took the folder and when the folder itself could not be held
    // (already reported). Only a folder the file could hold but did not take counts as a failure
    // of the file.
    if (write(folder))
        return true;
    if (platform::IsWritableProfileValue(folder))
        return false;
    ReportFolderTheFileCannotHold(folder);
    return true;
}

} // namespace

std::string IniReadString(const std::string& file, const std::string& section, const std::string& key) {
    std::string value;
    // A missing key reads as an empty string.
    platform::ReadProfileString(file, section, key, "", value);
    return value;
}

bool IniWriteString(const std::string& file, const std::string& section, const std::string& key,
                    const std::string& value) {
    return platform::WriteProfileString(file, section, key, value);
}

int IniReadInt(const std::string& file, const std::string& section, const std::string& key) {
    return platform::ReadProfileInt(file, section, key);
}

bool IniWriteInt(const std::string& file, const std::string& section, const std::string& key, int value) {
    // The int is stored as its decimal text.
    return IniWriteString(file, section, key, std::to_string(value));
}

IniIntKeyBase::Value IniIntKeyBase::Read(const char* section, const char* key, Value missing) {
    // missing is returned when the key is absent.
    return platform::ReadProfileInt(g_strIniPath, section, key, missing);
}

bool IniIntKeyBase::Write(const char* section, const char* key, Value value) {
    return IniWriteInt(g_strIniPath, section, key, value);
}

// Through int both ways, so that every 32-bit pattern comes back as it was written.
IniColourKeyBase::Value IniColourKeyBase::Read(const char* section, const char* key, Value missing) {
    // Writing and reading both go through int, so each COLORREF bit pattern round-trips through
    // the decimal text.
    return static_cast<COLORREF>(
        platform::ReadProfileInt(g_strIniPath, section, key, static_cast<int>(missing)));
}

bool IniColourKeyBase::Write(const char* section, const char* key, Value value) {
    return IniWriteInt(g_strIniPath, section, key, static_cast<int>(value));
}

IniFolderKey::Value IniFolderKey::Read(const char* section, const char* key) {
    std::string folder = IniReadString(g_strIniPath, section, key);
    // A missing or empty folder reads as "/".
    return folder.empty() ? "/" : folder;
}

bool IniFolderKey::Write(const char* section, const char* key, const Value& value) {
    return IniWriteString(g_strIniPath, section, key, value);
}

// The key's identifier is also its name in the file. For example, ViewColor gives ReadViewColor
// and WriteViewColor, both using the key "ViewColor" in the given section.
#define TAVIK_DEFINE_SETTING(key, section, Kind)                                                             \
    Kind::Value Read##key() {                                                                                \
        return Kind::Read(section, #key);                                                                    \
    }                                                                                                        \
    bool Write##key(const Kind::Value& value) {                                                              \
        return Kind::Write(section, #key, value);                                                            \
    }
TAVIK_SETTINGS_FILE_KEYS(TAVIK_DEFINE_SETTING)
#undef TAVIK_DEFINE_SETTING

void LoadSettings() {
    // Each key is read with its Kind's default when it is absent.
    g_strFlashCardDriveName = ReadFlashCardDriveName();
    g_strDefaultDataFilePath = ReadDefaultDataFilePath();
    g_nDefaultProfileID = ReadDefaultProfileID();
    g_crViewColor = ReadViewColor();
    g_crPrnColor = ReadPrnColor();
    g_crViewRuleTextAndScaleColor = ReadViewRuleTextAndScaleColor();
    g_crPrnRuleTextAndScaleColor = ReadPrnRuleTextAndScaleColor();
    g_bRealVRule = ReadRealVRule();
    g_bDrawScale = ReadDrawScale();
    g_nScaleStyle = ReadScaleStyle();
    g_bBlackPrint = ReadBlackPrint();
    g_bUseGraphStyle = ReadUseGraphStyle();
    g_bOpenFilePreView = ReadOpenFilePreView();
}

BOOL GetUserSettings(UserSettings* settings) {
    // A null pointer gives FALSE and leaves nothing changed.
    if (!settings)
        return FALSE;
    settings->FlashCardDriveName = g_strFlashCardDriveName;
    settings->DefaultDataFilePath = g_strDefaultDataFilePath;
    settings->DefaultProfileID = g_nDefaultProfileID;
    settings->ViewColor = g_crViewColor;
    settings->ViewRuleTextAndScaleColor = g_crViewRuleTextAndScaleColor;
    settings->PrnColor = g_crPrnColor;
    settings->PrnRuleTextAndScaleColor = g_crPrnRuleTextAndScaleColor;
    settings->BlackPrint = g_bBlackPrint;
    settings->RealVRule = g_bRealVRule;
    settings->DrawScale = g_bDrawScale;
    settings->ScaleStyle = g_nScaleStyle;
    settings->UseGraphStyle = g_bUseGraphStyle;
    return TRUE;
}

BOOL SetUserSettings(const UserSettings* settings) {
    if (!settings)
        return FALSE;
    // The globals take the new values first, whatever the file accepts below.
    g_strFlashCardDriveName = settings->FlashCardDriveName;
    g_strDefaultDataFilePath = settings->DefaultDataFilePath;
    g_nDefaultProfileID = settings->DefaultProfileID;
    g_crViewColor = settings->ViewColor;
    g_crViewRuleTextAndScaleColor = settings->ViewRuleTextAndScaleColor;
    g_crPrnColor = settings->PrnColor;
    g_crPrnRuleTextAndScaleColor = settings->PrnRuleTextAndScaleColor;
    g_bBlackPrint = settings->BlackPrint;
    g_bRealVRule = settings->RealVRule;
    g_bDrawScale = settings->DrawScale;
    g_nScaleStyle = settings->ScaleStyle;
    g_bUseGraphStyle = settings->UseGraphStyle;

    // A key the file cannot take keeps its old value there; the globals hold the new one for this run. A file
    // that cannot be written refuses every key alike, and is reported once, after all of them were tried.
    bool fileTookAll = true;
    // Each Write call runs as the argument before keep sees its result, so a failed key does not
    // stop the later keys from being written.
    const auto keep = [&fileTookAll](bool written) { fileTookAll = fileTookAll && written; };
    keep(SaveFolder(WriteFlashCardDriveName, settings->FlashCardDriveName));
    keep(SaveFolder(WriteDefaultDataFilePath, settings->DefaultDataFilePath));
    keep(WriteDefaultProfileID(settings->DefaultProfileID));
    keep(WriteViewColor(settings->ViewColor));
    keep(WriteViewRuleTextAndScaleColor(settings->ViewRuleTextAndScaleColor));
    keep(WritePrnColor(settings->PrnColor));
    keep(WritePrnRuleTextAndScaleColor(settings->PrnRuleTextAndScaleColor));
    keep(WriteBlackPrint(settings->BlackPrint));
    keep(WriteRealVRule(settings->RealVRule));
    keep(WriteDrawScale(settings->DrawScale));
    keep(WriteScaleStyle(settings->ScaleStyle));
    keep(WriteUseGraphStyle(settings->UseGraphStyle));
    if (!fileTookAll)
        ReportSettingsFileNotWritten();
    // TRUE even when the file refused keys; that failure is only reported.
    return TRUE;
}

void ReportUnsavedFolder(const std::string& folder) {
    // A folder the file could hold points to the file itself as the reason it was not saved;
    // otherwise the folder's own form is reported.
    if (platform::IsWritableProfileValue(folder))
        ReportSettingsFileNotWritten();
    else
        ReportFolderTheFileCannotHold(folder);
}
