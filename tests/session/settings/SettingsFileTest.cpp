/*
 * Tests the settings file layer: the per-key read and write accessors, the generic Ini helpers,
 * LoadSettings, and GetUserSettings and SetUserSettings. These move settings between a
 * UserSettings struct, the g_ globals and the file. Every test runs against a temporary
 * TAVIK_3.ini, because the fixture points g_strIniPath at it and restores the old path afterwards.
 * Keys are checked by reading the raw file through platform::ReadProfileString or by comparing its
 * whole text, so a wrong section, key name, order or format shows. Message boxes are caught by a
 * RecordingShell installed as the shell services and removed again after each call.
 */
#include "session/settings/SettingsFile.h"

#include "platform/core/PrivateProfile.h"
#include "resources/ResourcePaths.h"
#include "session/settings/ProgramGlobals.h"
#include "tests/support/OtherProcess.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <sys/stat.h>

namespace {

// Four empty sections: a file that holds no key, used both as input and to check that reads leave
// the file as it was.
const std::string kSectionHeadersOnly =
    "[WindowSettings]\n[MainSettings]\n[ViewAndPrnSettings]\n[OtherSettings]\n";

class SettingsFileTest : public ::testing::Test {
protected:
    // m_path is declared after m_dir and is initialised before this body runs, so the global
    // already points into the temporary folder when a test starts.
    SettingsFileTest() : m_savedIniPath(g_strIniPath) { g_strIniPath = m_path; }
    ~SettingsFileTest() override { g_strIniPath = m_savedIniPath; }

    // Binary mode keeps "\n" as written, so ReadText comparisons see the exact bytes; the file is
    // replaced each time, not appended to.
    void WriteText(const std::string& text) const { std::ofstream(m_path, std::ios::binary) << text; }

    std::string ReadText() const {
        std::ifstream in(m_path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The raw text of a key, read past the accessors so that a wrong section or key name shows.
    std::string Stored(const char* section, const char* key) const {
        std::string value;
        // <missing> is passed as the default and is also returned when the call reports failure,
        // so an absent key never reads as an empty string.
        return platform::ReadProfileString(m_path, section, key, "<missing>", value) ? value : "<missing>";
    }

    testsupport::TempDir m_dir;
    // The program's settings file name, inside the temporary folder.
    std::string m_path = m_dir.File("TAVIK_3.ini");
    // The caller's g_strIniPath, restored by the destructor.
    std::string m_savedIniPath;
};

// Ties the twelve fields into a tuple of references so that one EXPECT_EQ compares them all;
// OpenFilePreView is not among them.
auto Fields(const UserSettings& s) {
    return std::tie(s.FlashCardDriveName, s.DefaultDataFilePath, s.DefaultProfileID, s.ViewColor,
                    s.ViewRuleTextAndScaleColor, s.PrnColor, s.PrnRuleTextAndScaleColor, s.BlackPrint,
                    s.RealVRule, s.DrawScale, s.ScaleStyle, s.UseGraphStyle);
}

// Every field different from the others and from what an empty file reads as.
UserSettings DistinctSettings() {
    // Aggregate order follows UserSettings: the two folders, the profile, four colours, then
    // BlackPrint, RealVRule, DrawScale, ScaleStyle and UseGraphStyle as 11 to 15. RGB packs red in
    // the low byte, so RGB(1, 2, 3) is 3 · 65536 + 2 · 256 + 1 = 197121 in the file.
    return {"/media/card",
            "/home/operator/data",
            7,
            RGB(1, 2, 3),
            RGB(4, 5, 6),
            RGB(7, 8, 9),
            RGB(10, 11, 12),
            11,
            12,
            13,
            14,
            15};
}

// A key's read and write functions, the section and name they must use in the file, and the value
// a missing key reads as, which is value-initialised when a row leaves it out.
template <typename Value>
struct Accessor {
    Value (*read)();
    bool (*write)(const Value&);
    const char* section;
    const char* key;
    Value readWhenMissing{};
};

TEST_F(SettingsFileTest, IntegerKeysGoToTheirOwnSectionAndName) {
    const std::vector<Accessor<int>> accessors = {
        {ReadMainWndLeft, WriteMainWndLeft, "WindowSettings", "MainWndLeft"},
        {ReadMainWndTop, WriteMainWndTop, "WindowSettings", "MainWndTop"},
        {ReadMainWndWidth, WriteMainWndWidth, "WindowSettings", "MainWndWidth"},
        {ReadMainWndHeight, WriteMainWndHeight, "WindowSettings", "MainWndHeight"},
        {ReadRow0Height, WriteRow0Height, "WindowSettings", "Row0Height"},
        {ReadShowActiveChannelSettingDialog, WriteShowActiveChannelSettingDialog, "WindowSettings",
         "ShowActiveChannelSettingDialog"},
        {ReadActiveChannelSettingDialogLeft, WriteActiveChannelSettingDialogLeft, "WindowSettings",
         "ActiveChannelSettingDialogLeft"},
        {ReadActiveChannelSettingDialogTop, WriteActiveChannelSettingDialogTop, "WindowSettings",
         "ActiveChannelSettingDialogTop"},
        {ReadShowAChValueDialog, WriteShowAChValueDialog, "WindowSettings", "ShowAChValueDialog"},
        {ReadAChValueDialogLeft, WriteAChValueDialogLeft, "WindowSettings", "AChValueDialogLeft"},
        {ReadAChValueDialogTop, WriteAChValueDialogTop, "WindowSettings", "AChValueDialogTop"},
        {ReadAChValueDialogWidth, WriteAChValueDialogWidth, "WindowSettings", "AChValueDialogWidth"},
        {ReadAChValueDialogHeight, WriteAChValueDialogHeight, "WindowSettings", "AChValueDialogHeight"},
        {ReadShowBChValueDialog, WriteShowBChValueDialog, "WindowSettings", "ShowBChValueDialog"},
        {ReadBChValueDialogLeft, WriteBChValueDialogLeft, "WindowSettings", "BChValueDialogLeft"},
        {ReadBChValueDialogTop, WriteBChValueDialogTop, "WindowSettings", "BChValueDialogTop"},
        {ReadBChValueDialogWidth, WriteBChValueDialogWidth, "WindowSettings", "BChValueDialogWidth"},
        {ReadBChValueDialogHeight, WriteBChValueDialogHeight, "WindowSettings", "BChValueDialogHeight"},
        {ReadDefaultProfileID, WriteDefaultProfileID, "MainSettings", "DefaultProfileID"},
        {ReadRealVRule, WriteRealVRule, "ViewAndPrnSettings", "RealVRule"},
        {ReadDrawScale, WriteDrawScale, "ViewAndPrnSettings", "DrawScale", 1},
        {ReadScaleStyle, WriteScaleStyle, "ViewAndPrnSettings", "ScaleStyle", 2},
        {ReadBlackPrint, WriteBlackPrint, "ViewAndPrnSettings", "BlackPrint"},
        {ReadUseGraphStyle, WriteUseGraphStyle, "ViewAndPrnSettings", "UseGraphStyle"},
        {ReadOpenFilePreView, WriteOpenFilePreView, "OtherSettings", "OpenFilePreView"},
    };
    // With an empty file every key reads its default: 0, except DrawScale 1 and ScaleStyle 2.
    WriteText("");
    for (const Accessor<int>& accessor : accessors)
        EXPECT_EQ(accessor.read(), accessor.readWhenMissing) << accessor.key << " when missing";

    // Window positions can be negative on a desktop with a screen left of the main one.
    int value = -20;
    for (const Accessor<int>& accessor : accessors) {
        SCOPED_TRACE(accessor.key);
        // The 25 keys get −19 up to 5, each one different, so a write that lands on another key's
        // name or section shows in Stored.
        ++value;
        ASSERT_TRUE(accessor.write(value));
        EXPECT_EQ(Stored(accessor.section, accessor.key), std::to_string(value));
        EXPECT_EQ(accessor.read(), value);
    }
}

TEST_F(SettingsFileTest, ColoursAreStoredAsTheDecimalNumberOfTheirColorref) {
    const std::vector<Accessor<COLORREF>> accessors = {
        {ReadViewColor, WriteViewColor, "ViewAndPrnSettings", "ViewColor", RGB(0, 0, 0)},
        {ReadPrnColor, WritePrnColor, "ViewAndPrnSettings", "PrnColor", RGB(255, 255, 255)},
        {ReadViewRuleTextAndScaleColor, WriteViewRuleTextAndScaleColor, "ViewAndPrnSettings",
         "ViewRuleTextAndScaleColor", RGB(192, 192, 192)},
        {ReadPrnRuleTextAndScaleColor, WritePrnRuleTextAndScaleColor, "ViewAndPrnSettings",
         "PrnRuleTextAndScaleColor", RGB(0, 0, 0)},
    };
    // RGB(255, 128, 0) is 128 · 256 + 255 = 33023; all bits set is written as the signed 32-bit −1
    // and still reads back as 0xFFFFFFFF.
    const std::vector<std::pair<COLORREF, std::string>> colours = {
        {RGB(255, 128, 0), "33023"},
        {RGB(255, 255, 255), "16777215"},
        {0xFFFFFFFFU, "-1"},
    };
    // The section is present but holds no key, so each first read gives its missing default.
    WriteText("[ViewAndPrnSettings]\n");
    for (const Accessor<COLORREF>& accessor : accessors) {
        SCOPED_TRACE(accessor.key);
        EXPECT_EQ(accessor.read(), accessor.readWhenMissing);
        for (const auto& [colour, text] : colours) {
            ASSERT_TRUE(accessor.write(colour));
            EXPECT_EQ(Stored(accessor.section, accessor.key), text);
            EXPECT_EQ(accessor.read(), colour);
        }
    }
}

TEST_F(SettingsFileTest, FoldersReadAsRootWhenMissingOrEmpty) {
    const std::vector<Accessor<std::string>> accessors = {
        {ReadFlashCardDriveName, WriteFlashCardDriveName, "MainSettings", "FlashCardDriveName", "/"},
        {ReadDefaultDataFilePath, WriteDefaultDataFilePath, "MainSettings", "DefaultDataFilePath", "/"},
    };
    // Longer than the 99 characters folders were once cut to.
    const std::string longFolder = "/home/operator/" + std::string(105, 'd');
    // 15 characters of prefix plus 105 give 120.
    ASSERT_EQ(longFolder.size(), 120U);
    for (const Accessor<std::string>& accessor : accessors) {
        SCOPED_TRACE(accessor.key);
        WriteText("[MainSettings]\n");
        EXPECT_EQ(accessor.read(), accessor.readWhenMissing);
        // An empty folder is stored as an empty value, yet it reads back as "/", the same as a
        // missing key.
        ASSERT_TRUE(accessor.write(""));
        EXPECT_EQ(Stored(accessor.section, accessor.key), "");
        EXPECT_EQ(accessor.read(), accessor.readWhenMissing);
        ASSERT_TRUE(accessor.write(longFolder));
        EXPECT_EQ(Stored(accessor.section, accessor.key), longFolder);
        EXPECT_EQ(accessor.read(), longFolder);
    }
}

// A settings file that lost its colours and grid, or holds no number for them, still shows the rulers and
// the grid as the file shipped with the program does, never black on black.
TEST_F(SettingsFileTest, MissingOrDamagedColoursAndGridReadAsTheShippedFileHoldsThem) {
    // Colour readers return COLORREF, so capture-free lambdas cast them to int and share one
    // function pointer type with the grid readers.
    struct Key {
        const char* name;
        int (*read)(); // the value as an int, colours too
    };
    const Key keys[] = {
        {"ViewColor", [] { return static_cast<int>(ReadViewColor()); }},
        {"PrnColor", [] { return static_cast<int>(ReadPrnColor()); }},
        {"ViewRuleTextAndScaleColor", [] { return static_cast<int>(ReadViewRuleTextAndScaleColor()); }},
        {"PrnRuleTextAndScaleColor", [] { return static_cast<int>(ReadPrnRuleTextAndScaleColor()); }},
        {"DrawScale", ReadDrawScale},
        {"ScaleStyle", ReadScaleStyle},
    };
    // Every key present, each with a value that is not a number.
    const std::string damaged = [&] {
        std::string text = "[ViewAndPrnSettings]\n";
        for (const Key& key : keys)
            text += std::string(key.name) + "=x\n";
        return text;
    }();
    for (const Key& key : keys) {
        SCOPED_TRACE(key.name);
        // The shipped file is read through the same reader by pointing the global at it; its value
        // must match the raw integer stored there, with −1 standing for none.
        g_strIniPath = TAVIK_DEFAULT_INI;
        const int shipped = key.read();
        EXPECT_EQ(shipped, platform::ReadProfileInt(TAVIK_DEFAULT_INI, "ViewAndPrnSettings", key.name, -1));
        // No content, section headers only, and non-numeric values must all read as the shipped
        // value.
        for (const std::string& text : {std::string(), kSectionHeadersOnly, damaged}) {
            SCOPED_TRACE("file \"" + text + "\"");
            // Set back before each read, so the reads after the loop and the destructor's restore
            // work on the temporary file.
            g_strIniPath = m_path;
            WriteText(text);
            EXPECT_EQ(key.read(), shipped);
        }
    }
    WriteText("");
    // With an empty file the ruler colours differ from their backgrounds and the grid is drawn.
    EXPECT_NE(ReadViewRuleTextAndScaleColor(), ReadViewColor());
    EXPECT_NE(ReadPrnRuleTextAndScaleColor(), ReadPrnColor());
    EXPECT_EQ(ReadDrawScale(), TRUE);
}

TEST_F(SettingsFileTest, IniHelpersWorkOnAnyFile) {
    const std::string other = m_dir.File("other.ini");
    // A file holding only a comment line, written in text mode.
    std::ofstream(other) << "; other\n";

    EXPECT_EQ(IniReadString(other, "S", "Name"), "");
    EXPECT_EQ(IniReadInt(other, "S", "Count"), 0);
    ASSERT_TRUE(IniWriteInt(other, "S", "Count", -123));
    ASSERT_TRUE(IniWriteString(other, "S", "Name", "Ёлка 1"));
    EXPECT_EQ(IniReadInt(other, "S", "Count"), -123);
    // Section and key match in either case, and non-ASCII text comes back byte for byte.
    EXPECT_EQ(IniReadString(other, "s", "name"), "Ёлка 1");
    // A value that is not a number reads as 0.
    EXPECT_EQ(IniReadInt(other, "S", "Name"), 0);

    // Writing to a file that does not exist fails and does not create it.
    EXPECT_FALSE(IniWriteInt(m_dir.File("missing.ini"), "S", "Count", 1));
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("missing.ini")));
}

TEST_F(SettingsFileTest, LoadSettingsFromSectionHeadersOnlyGivesZerosRootFoldersAndTheShippedColoursAndGrid) {
    WriteText(kSectionHeadersOnly);
    // The globals get values no default has, so any global that LoadSettings skips would show.
    g_strFlashCardDriveName = "stale";
    g_strDefaultDataFilePath = "stale";
    g_nDefaultProfileID = g_nScaleStyle = 5;
    g_crViewColor = g_crPrnColor = g_crViewRuleTextAndScaleColor = g_crPrnRuleTextAndScaleColor =
        RGB(9, 9, 9);
    g_bRealVRule = g_bDrawScale = g_bBlackPrint = g_bUseGraphStyle = g_bOpenFilePreView = TRUE;

    LoadSettings();

    EXPECT_EQ(g_strFlashCardDriveName, "/");
    EXPECT_EQ(g_strDefaultDataFilePath, "/");
    EXPECT_EQ(g_nDefaultProfileID, 0);
    EXPECT_EQ(g_crViewColor, RGB(0, 0, 0));
    EXPECT_EQ(g_crPrnColor, RGB(255, 255, 255));
    EXPECT_EQ(g_crViewRuleTextAndScaleColor, RGB(192, 192, 192));
    EXPECT_EQ(g_crPrnRuleTextAndScaleColor, RGB(0, 0, 0));
    EXPECT_EQ(g_bRealVRule, FALSE);
    EXPECT_EQ(g_bDrawScale, TRUE);
    EXPECT_EQ(g_nScaleStyle, 2);
    EXPECT_EQ(g_bBlackPrint, FALSE);
    EXPECT_EQ(g_bUseGraphStyle, FALSE);
    EXPECT_EQ(g_bOpenFilePreView, FALSE);
    // LoadSettings only reads: the file keeps its exact text.
    EXPECT_EQ(ReadText(), kSectionHeadersOnly);
}

TEST_F(SettingsFileTest, LoadSettingsPutsEveryKeyInItsOwnGlobal) {
    // Each number from 1 to 10 appears once, so two swapped globals, or two fed from the same key,
    // show.
    WriteText(
        "[MainSettings]\nFlashCardDriveName=/media/card\nDefaultDataFilePath=/srv/data\nDefaultProfileID=3\n"
        "[ViewAndPrnSettings]\nViewColor=1\nPrnColor=2\nViewRuleTextAndScaleColor=3\n"
        "PrnRuleTextAndScaleColor=4\nRealVRule=5\nDrawScale=6\nScaleStyle=7\nBlackPrint=8\nUseGraphStyle=9\n"
        "[OtherSettings]\nOpenFilePreView=10\n");

    LoadSettings();

    EXPECT_EQ(g_strFlashCardDriveName, "/media/card");
    EXPECT_EQ(g_strDefaultDataFilePath, "/srv/data");
    EXPECT_EQ(g_nDefaultProfileID, 3);
    EXPECT_EQ(g_crViewColor, 1U);
    EXPECT_EQ(g_crPrnColor, 2U);
    EXPECT_EQ(g_crViewRuleTextAndScaleColor, 3U);
    EXPECT_EQ(g_crPrnRuleTextAndScaleColor, 4U);
    // BOOL globals keep the raw number read, 5 here, not a normalised TRUE.
    EXPECT_EQ(g_bRealVRule, 5);
    EXPECT_EQ(g_bDrawScale, 6);
    EXPECT_EQ(g_nScaleStyle, 7);
    EXPECT_EQ(g_bBlackPrint, 8);
    EXPECT_EQ(g_bUseGraphStyle, 9);
    EXPECT_EQ(g_bOpenFilePreView, 10);
}

TEST_F(SettingsFileTest, SetUserSettingsSetsTheGlobalsAndWritesTwelveKeysInOrder) {
    WriteText(kSectionHeadersOnly);
    const UserSettings settings = DistinctSettings();

    ASSERT_EQ(SetUserSettings(&settings), TRUE);

    EXPECT_EQ(g_strFlashCardDriveName, settings.FlashCardDriveName);
    EXPECT_EQ(g_strDefaultDataFilePath, settings.DefaultDataFilePath);
    EXPECT_EQ(g_nDefaultProfileID, settings.DefaultProfileID);
    EXPECT_EQ(g_crViewColor, settings.ViewColor);
    EXPECT_EQ(g_crViewRuleTextAndScaleColor, settings.ViewRuleTextAndScaleColor);
    EXPECT_EQ(g_crPrnColor, settings.PrnColor);
    EXPECT_EQ(g_crPrnRuleTextAndScaleColor, settings.PrnRuleTextAndScaleColor);
    EXPECT_EQ(g_bBlackPrint, settings.BlackPrint);
    EXPECT_EQ(g_bRealVRule, settings.RealVRule);
    EXPECT_EQ(g_bDrawScale, settings.DrawScale);
    EXPECT_EQ(g_nScaleStyle, settings.ScaleStyle);
    EXPECT_EQ(g_bUseGraphStyle, settings.UseGraphStyle);
    // Keys are appended inside their own sections in the order written, with view colours before
    // print colours. The window and other sections stay empty, and OpenFilePreView is not written.
    EXPECT_EQ(ReadText(), "[WindowSettings]\n"
                          "[MainSettings]\n"
                          "FlashCardDriveName=/media/card\n"
                          "DefaultDataFilePath=/home/operator/data\n"
                          "DefaultProfileID=7\n"
                          "[ViewAndPrnSettings]\n"
                          "ViewColor=197121\n"
                          "ViewRuleTextAndScaleColor=394500\n"
                          "PrnColor=591879\n"
                          "PrnRuleTextAndScaleColor=789258\n"
                          "BlackPrint=11\n"
                          "RealVRule=12\n"
                          "DrawScale=13\n"
                          "ScaleStyle=14\n"
                          "UseGraphStyle=15\n"
                          "[OtherSettings]\n");
}

TEST_F(SettingsFileTest, SetUserSettingsWritesEvenUnchangedSettings) {
    WriteText(kSectionHeadersOnly);
    LoadSettings();
    UserSettings unchanged;
    ASSERT_EQ(GetUserSettings(&unchanged), TRUE);

    ASSERT_EQ(SetUserSettings(&unchanged), TRUE);

    // All twelve keys are written even though each equals what the empty file already read as;
    // 12632256 is RGB(192, 192, 192).
    EXPECT_EQ(ReadText(), "[WindowSettings]\n"
                          "[MainSettings]\n"
                          "FlashCardDriveName=/\n"
                          "DefaultDataFilePath=/\n"
                          "DefaultProfileID=0\n"
                          "[ViewAndPrnSettings]\n"
                          "ViewColor=0\n"
                          "ViewRuleTextAndScaleColor=12632256\n"
                          "PrnColor=16777215\n"
                          "PrnRuleTextAndScaleColor=0\n"
                          "BlackPrint=0\n"
                          "RealVRule=0\n"
                          "DrawScale=1\n"
                          "ScaleStyle=2\n"
                          "UseGraphStyle=0\n"
                          "[OtherSettings]\n");
}

// A folder with a blank at either end would read back without it, as another folder: it is not saved, and
// the user is told; the folder stays in use for this run.
TEST_F(SettingsFileTest, SetUserSettingsReportsEachFolderTheFileCannotHold) {
    // Installed before the call so that its message boxes are recorded instead of shown;
    // installing nullptr removes it again.
    testsupport::RecordingShell shell;
    platform::InstallShellServices(&shell);
    const std::string before =
        "[MainSettings]\nFlashCardDriveName=/media/card\nDefaultDataFilePath=/srv/data\n";
    WriteText(before);
    UserSettings settings = DistinctSettings();
    settings.FlashCardDriveName = "/media/card ";
    settings.DefaultDataFilePath = " /srv/data";

    // The call still succeeds: only the two folders are refused, each with its own box, in field
    // order.
    EXPECT_EQ(SetUserSettings(&settings), TRUE);
    platform::InstallShellServices(nullptr);

    const std::vector<testsupport::ShellCall> messages = shell.MessageBoxes();
    ASSERT_EQ(messages.size(), 2U);
    EXPECT_EQ(messages[0].text, "Не могу сохранить папку «/media/card » в файле настроек");
    EXPECT_EQ(messages[1].text, "Не могу сохранить папку « /srv/data» в файле настроек");
    for (const testsupport::ShellCall& message : messages) {
        EXPECT_EQ(message.caption, "TAVIK_3");
        EXPECT_EQ(message.type, MB_OK | MB_ICONERROR);
    }
    // Each folder key keeps the text it had while DefaultProfileID 7 is saved, so the refusal is
    // made per key.
    EXPECT_EQ(Stored("MainSettings", "FlashCardDriveName"), "/media/card");
    EXPECT_EQ(Stored("MainSettings", "DefaultDataFilePath"), "/srv/data");
    EXPECT_EQ(Stored("MainSettings", "DefaultProfileID"), "7");
    // The globals hold the folders as given, blanks included.
    EXPECT_EQ(g_strFlashCardDriveName, "/media/card ");
    EXPECT_EQ(g_strDefaultDataFilePath, " /srv/data");

    // Folders the file holds as they are: nothing to report.
    shell.Clear();
    platform::InstallShellServices(&shell);
    // DistinctSettings folders have no blank at either end.
    settings = DistinctSettings();
    EXPECT_EQ(SetUserSettings(&settings), TRUE);
    platform::InstallShellServices(nullptr);
    EXPECT_TRUE(shell.MessageBoxes().empty());
}

// A settings file that cannot be written refuses every key alike: the user hears of the file once, and of
// no folder the file could have held; a folder it cannot hold is still named. Asked as an ordinary user,
// since root writes any file whatever its mode.
TEST_F(SettingsFileTest, SetUserSettingsNamesASettingsFileThatCannotBeWrittenOnce) {
    const std::string before = "[MainSettings]\nFlashCardDriveName=/media/card\n";
    const std::string fileBox = "Не могу записать файл " + m_path;
    struct Case {
        const char* what;
        bool fileMissing;
        std::string cardFolder;
        std::vector<std::string> boxes;
    };
    const std::vector<Case> cases = {
        {"read-only", false, "/media/card2", {fileBox}},
        {"read-only, a folder with a blank",
         false,
         "/media/card ",
         {"Не могу сохранить папку «/media/card » в файле настроек", fileBox}},
        {"missing", true, "/media/card2", {fileBox}},
    };
    // The folder is writable only by its owner, so the ordinary user can neither create the
    // missing file nor replace the read-only one.
    ASSERT_EQ(chmod(m_dir.Path().c_str(), 0755), 0);
    for (const Case& c : cases) {
        // Each case starts with the file removed; the read-only file is made again for the cases
        // that need it.
        std::filesystem::remove(m_path);
        if (!c.fileMissing) {
            WriteText(before);
            ASSERT_EQ(chmod(m_path.c_str(), 0444), 0);
        }
        UserSettings settings = DistinctSettings();
        settings.FlashCardDriveName = c.cardFolder;
        // Told back as the number of the boxes, or 100 when any box is not the one expected at its place.
        const std::optional<int> told = testsupport::RunAsOrdinaryUser([&] {
            testsupport::RecordingShell shell;
            platform::InstallShellServices(&shell);
            SetUserSettings(&settings);
            platform::InstallShellServices(nullptr);
            const std::vector<testsupport::ShellCall> boxes = shell.MessageBoxes();
            // A box beyond the expected count, or one with other text or another type, makes the
            // result 100, which never equals an expected count; too few boxes show up as a smaller
            // count.
            for (std::size_t i = 0; i < boxes.size(); ++i)
                if (i >= c.boxes.size() || boxes[i].text != c.boxes[i] ||
                    boxes[i].type != (MB_OK | MB_ICONERROR))
                    return 100;
            return static_cast<int>(boxes.size());
        });
        EXPECT_EQ(told, std::optional<int>(static_cast<int>(c.boxes.size()))) << c.what;
        // Nothing reaches a read-only file, and a missing one is not created.
        if (!c.fileMissing)
            EXPECT_EQ(ReadText(), before) << c.what;
        EXPECT_EQ(std::filesystem::exists(m_path), !c.fileMissing) << c.what;
    }
}

TEST_F(SettingsFileTest, GetUserSettingsCopiesTheGlobals) {
    const UserSettings expected = DistinctSettings();
    g_strFlashCardDriveName = expected.FlashCardDriveName;
    g_strDefaultDataFilePath = expected.DefaultDataFilePath;
    g_nDefaultProfileID = expected.DefaultProfileID;
    g_crViewColor = expected.ViewColor;
    g_crViewRuleTextAndScaleColor = expected.ViewRuleTextAndScaleColor;
    g_crPrnColor = expected.PrnColor;
    g_crPrnRuleTextAndScaleColor = expected.PrnRuleTextAndScaleColor;
    g_bBlackPrint = expected.BlackPrint;
    g_bRealVRule = expected.RealVRule;
    g_bDrawScale = expected.DrawScale;
    g_nScaleStyle = expected.ScaleStyle;
    g_bUseGraphStyle = expected.UseGraphStyle;

    UserSettings settings;
    ASSERT_EQ(GetUserSettings(&settings), TRUE);
    EXPECT_EQ(Fields(settings), Fields(expected));
    // A null pointer is refused with FALSE.
    EXPECT_EQ(GetUserSettings(nullptr), FALSE);
}

TEST_F(SettingsFileTest, SetUserSettingsWithNullChangesNothing) {
    WriteText(kSectionHeadersOnly);
    g_nDefaultProfileID = 4;

    // Null is refused, and neither the globals nor the file change.
    EXPECT_EQ(SetUserSettings(nullptr), FALSE);

    EXPECT_EQ(g_nDefaultProfileID, 4);
    EXPECT_EQ(ReadText(), kSectionHeadersOnly);
}

} // namespace
