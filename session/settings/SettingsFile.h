#pragma once

// The viewer's settings file (g_strIniPath): window placement, the folders and profile the user chose, the
// colours and drawing options of the views and of printing.
//
// Every key has a reader Read<Key>() and a writer Write<Key>(value) that go to its section of the file.
// A missing key reads as 0, except the two folders, which read as "/" when missing or empty, and the colours
// and the grid, which read as the settings file shipped with the program holds them when missing or not a
// number, so that a file that lost them still draws the rulers and the grid. Colours are stored as the
// decimal number of their 32-bit COLORREF.

#include "platform/core/Types.h"
#include "session/settings/UserSettings.h"

#include <string>

// Reads and writes of one value in any settings file. A missing file or key reads as "" or 0; an integer
// reads as the leading decimal number of its value. Writes fail when the file does not exist.
std::string IniReadString(const std::string& file, const std::string& section, const std::string& key);
bool IniWriteString(const std::string& file, const std::string& section, const std::string& key,
                    const std::string& value);
int IniReadInt(const std::string& file, const std::string& section, const std::string& key);
bool IniWriteInt(const std::string& file, const std::string& section, const std::string& key, int value);

// The colours and the grid as the settings file shipped with the program holds them.
inline constexpr COLORREF kShippedViewColor = RGB(0, 0, 0);
inline constexpr COLORREF kShippedPrnColor = RGB(255, 255, 255);
inline constexpr COLORREF kShippedViewRuleTextAndScaleColor = RGB(192, 192, 192);
inline constexpr COLORREF kShippedPrnRuleTextAndScaleColor = RGB(0, 0, 0);
inline constexpr int kShippedDrawScale = 1;
inline constexpr int kShippedScaleStyle = 2; // dotted lines

// How a key's value is held in memory and in the file.
struct IniIntKeyBase {
    using Value = int;
    static Value Read(const char* section, const char* key, Value missing);
    static bool Write(const char* section, const char* key, Value value);
};
struct IniColourKeyBase {
    using Value = COLORREF;
    static Value Read(const char* section, const char* key, Value missing);
    static bool Write(const char* section, const char* key, Value value);
};
// A key of that kind that reads as kMissing when it is missing or holds no number.
template <typename Base, typename Base::Value kMissing>
struct IniKeyOr : Base {
    static typename Base::Value Read(const char* section, const char* key) {
        return Base::Read(section, key, kMissing);
    }
};
using IniIntKey = IniKeyOr<IniIntKeyBase, 0>;
template <COLORREF kMissing>
using IniColourKeyOr = IniKeyOr<IniColourKeyBase, kMissing>;
template <int kMissing>
using IniIntKeyOr = IniKeyOr<IniIntKeyBase, kMissing>;

// A folder: "/" stands for a missing or empty value.
struct IniFolderKey {
    using Value = std::string;
    static Value Read(const char* section, const char* key);
    static bool Write(const char* section, const char* key, const Value& value);
};

// Every key of the file: X(key, section, how it is held).
#define TAVIK_SETTINGS_FILE_KEYS(X)                                                                          \
    X(MainWndLeft, "WindowSettings", IniIntKey)                                                              \
    X(MainWndTop, "WindowSettings", IniIntKey)                                                               \
    X(MainWndWidth, "WindowSettings", IniIntKey)                                                             \
    X(MainWndHeight, "WindowSettings", IniIntKey)                                                            \
    X(Row0Height, "WindowSettings", IniIntKey)                                                               \
    X(ShowActiveChannelSettingDialog, "WindowSettings", IniIntKey)                                           \
    X(ActiveChannelSettingDialogLeft, "WindowSettings", IniIntKey)                                           \
    X(ActiveChannelSettingDialogTop, "WindowSettings", IniIntKey)                                            \
    X(ShowAChValueDialog, "WindowSettings", IniIntKey)                                                       \
    X(AChValueDialogLeft, "WindowSettings", IniIntKey)                                                       \
    X(AChValueDialogTop, "WindowSettings", IniIntKey)                                                        \
    X(AChValueDialogWidth, "WindowSettings", IniIntKey)                                                      \
    X(AChValueDialogHeight, "WindowSettings", IniIntKey)                                                     \
    X(ShowBChValueDialog, "WindowSettings", IniIntKey)                                                       \
    X(BChValueDialogLeft, "WindowSettings", IniIntKey)                                                       \
    X(BChValueDialogTop, "WindowSettings", IniIntKey)                                                        \
    X(BChValueDialogWidth, "WindowSettings", IniIntKey)                                                      \
    X(BChValueDialogHeight, "WindowSettings", IniIntKey)                                                     \
    X(FlashCardDriveName, "MainSettings", IniFolderKey)                                                      \
    X(DefaultDataFilePath, "MainSettings", IniFolderKey)                                                     \
    X(DefaultProfileID, "MainSettings", IniIntKey)                                                           \
    X(ViewColor, "ViewAndPrnSettings", IniColourKeyOr<kShippedViewColor>)                                    \
    X(PrnColor, "ViewAndPrnSettings", IniColourKeyOr<kShippedPrnColor>)                                      \
    X(ViewRuleTextAndScaleColor, "ViewAndPrnSettings", IniColourKeyOr<kShippedViewRuleTextAndScaleColor>)    \
    X(PrnRuleTextAndScaleColor, "ViewAndPrnSettings", IniColourKeyOr<kShippedPrnRuleTextAndScaleColor>)      \
    X(RealVRule, "ViewAndPrnSettings", IniIntKey)                                                            \
    X(DrawScale, "ViewAndPrnSettings", IniIntKeyOr<kShippedDrawScale>)                                       \
    X(ScaleStyle, "ViewAndPrnSettings", IniIntKeyOr<kShippedScaleStyle>)                                     \
    X(BlackPrint, "ViewAndPrnSettings", IniIntKey)                                                           \
    X(UseGraphStyle, "ViewAndPrnSettings", IniIntKey)                                                        \
    X(OpenFilePreView, "OtherSettings", IniIntKey)

#define TAVIK_DECLARE_SETTING(key, section, Kind)                                                            \
    Kind::Value Read##key();                                                                                 \
    bool Write##key(const Kind::Value& value);
TAVIK_SETTINGS_FILE_KEYS(TAVIK_DECLARE_SETTING)
#undef TAVIK_DECLARE_SETTING

// Reads the folders, the default profile, the colours, the drawing options and OpenFilePreView into their
// program globals.
void LoadSettings();

// Copies the user's settings from their program globals; FALSE for a null record.
BOOL GetUserSettings(UserSettings* settings);

// Sets the program globals from the record and writes all twelve keys to the settings file, changed or not;
// FALSE for a null record. A folder the file cannot hold as it is, and a file that cannot be written (once),
// are reported to the user in message boxes. Redrawing the views is the caller's business.
BOOL SetUserSettings(const UserSettings* settings);

// Tells the user, in a message box, why a folder was not saved in the settings file: the folder when the
// file cannot hold it as it is, else the settings file, which could not be written.
void ReportUnsavedFolder(const std::string& folder);
