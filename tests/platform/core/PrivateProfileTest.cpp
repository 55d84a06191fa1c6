/*
 * Checks the settings-file functions against raw file text. Each test writes exact bytes into a
 * file in a temporary folder, calls ReadProfileString, ReadProfileInt or WriteProfileString, and
 * compares the values or the file's bytes afterwards. The reading tests cover how sections and
 * keys match and how integers parse and clamp. The writing tests cover which line a write changes,
 * the character limit on values, and refusal of anything that would not read back the same.
 * File-system tests cover permissions, injected sync failures, symbolic links, read-only files and
 * in-place rewrites, forking a non-root child where the root user would bypass permissions.
 */
#include "platform/core/PrivateProfile.h"

#include "platform/core/WriteFaults.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::kProfileValueMaxChars;
using platform::ReadProfileInt;
using platform::ReadProfileString;
using platform::WriteProfileString;

class PrivateProfileTest : public ::testing::Test {
protected:
    // Binary mode keeps CR bytes and the byte order mark exactly as given; each call truncates, so
    // cases can reuse one file.
    void WriteText(const std::string& text) const { std::ofstream(m_path, std::ios::binary) << text; }

    // Reads the whole file as raw bytes, so line endings and trailing text are compared exactly.
    std::string ReadText() const {
        std::ifstream in(m_path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The names in the folder, to show that a write leaves no temporary file behind.
    std::vector<std::string> FolderNames() const {
        // Lists every entry in the folder. A leftover temporary file, or a file created by a
        // refused write, shows up as an extra name.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    testsupport::TempDir m_dir;
    // Members initialise in declaration order, so m_dir must stay declared above m_path, which is
    // built from it.
    std::string m_path = m_dir.File("TAVIK_3.ini");
};

struct ReadCase {
    const char* what;
    std::string text;
    const char* section;
    const char* key;
    bool found;
    std::string value; // the default "<none>" when not found
};

TEST_F(PrivateProfileTest, ReadsTheFirstOccurrenceWithNamesInAnyCase) {
    // Notably, K appears only in the later duplicate [s] of "first section wins", and the read
    // reports not found: only the first occurrence of a section is searched.
    const std::vector<ReadCase> cases = {
        {"plain", "[Main]\nKey=value\n", "Main", "Key", true, "value"},
        {"names in another case", "[MainSettings]\nDefaultProfileID=3\n", "mAINsETTINGS", "defaultprofileid",
         true, "3"},
        {"spaces around names and value", "  [ Main ]  \n\t Key \t=  a b \t\n", "Main", "Key", true, "a b"},
        {"value is the rest of the line", "[S]\nK=a=b ; not a comment\n", "S", "K", true,
         "a=b ; not a comment"},
        {"empty value", "[S]\nK=\n", "S", "K", true, ""},
        {"last line without a line break", "[S]\nK=end", "S", "K", true, "end"},
        {"CRLF lines", "[S]\r\nK=v\r\n", "S", "K", true, "v"},
        {"byte order mark before the first header", "\xEF\xBB\xBF[S]\nK=v\n", "S", "K", true, "v"},
        {"first key wins", "[S]\nK=first\nk=second\n", "S", "K", true, "first"},
        {"first section wins", "[S]\nA=1\n[T]\nB=2\n[s]\nK=later\n", "S", "K", false, "<none>"},
        {"missing section", "[S]\nK=v\n", "T", "K", false, "<none>"},
        {"missing key", "[S]\nK=v\n", "S", "Other", false, "<none>"},
        {"key of the next section", "[S]\n[T]\nK=v\n", "S", "K", false, "<none>"},
        {"key before any section", "K=v\n[S]\n", "S", "K", false, "<none>"},
        {"commented key", "[S]\n;K=v\n  ; K=w\n", "S", "K", false, "<none>"},
        {"unclosed header is no section", "[S\nK=v\n", "S", "K", false, "<none>"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(c.text);
        std::string value = "stale";
        EXPECT_EQ(ReadProfileString(m_path, c.section, c.key, "<none>", value), c.found);
        EXPECT_EQ(value, c.value);
    }
}

TEST_F(PrivateProfileTest, MissingFileReadsAsDefault) {
    std::string value;
    EXPECT_FALSE(ReadProfileString(m_path, "S", "K", "fallback", value));
    EXPECT_EQ(value, "fallback");
    // With no file and no default given, the integer reads 0.
    EXPECT_EQ(ReadProfileInt(m_path, "S", "K"), 0);
}

TEST_F(PrivateProfileTest, IntegerIsTheLeadingDecimalNumberClampedToInt) {
    // The parse allows leading spaces and one sign, then takes digits until the first non-digit.
    // "0x1F" stops at the x and gives 0. Out-of-range values clamp rather than wrap: "2147483648"
    // gives INT_MAX.
    const std::vector<std::pair<std::string, int>> cases = {
        {"42", 42},
        {"-42", -42},
        {"+7", 7},
        {"   -15", -15},
        {"12abc", 12},
        {"3.9", 3},
        {"0x1F", 0},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"- 5", 0},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", INT_MAX},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999999", INT_MAX},
        {"-99999999999999999999999999", INT_MIN},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE("value \"" + value + "\"");
        WriteText("[S]\nK=" + value + "\n");
        EXPECT_EQ(ReadProfileInt(m_path, "S", "K"), expected);
    }
    // A section without the key also reads 0.
    WriteText("[S]\n");
    EXPECT_EQ(ReadProfileInt(m_path, "S", "K"), 0);
}

TEST_F(PrivateProfileTest, IntegerWithoutANumberReadsAsTheDefaultGiven) {
    // The default 77 comes back whenever no digit is read, including "-" and "+x". Both "0" and
    // "-0" read 0, so a written zero is told apart from a missing number.
    const std::vector<std::pair<std::string, int>> cases = {
        {"[S]\n", 77},       {"[S]\nK=\n", 77}, {"[S]\nK=abc\n", 77}, {"[S]\nK=-\n", 77},
        {"[S]\nK=+x\n", 77}, {"[S]\nK=0\n", 0}, {"[S]\nK=-0\n", 0},   {"[S]\nK=12abc\n", 12},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        WriteText(text);
        EXPECT_EQ(ReadProfileInt(m_path, "S", "K", 77), expected);
    }
    // A missing file gives the default too.
    EXPECT_EQ(ReadProfileInt(m_dir.File("missing.ini"), "S", "K", 77), 77);
}

struct WriteCase {
    const char* what;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

TEST_F(PrivateProfileTest, WriteChangesOnlyTheLineOfTheKeyOrAddsIt) {
    // Write rules shown by these cases. A new key goes after the section's last key, ahead of
    // blank lines and comments that precede the next header. A section with no keys gets it right
    // after the header. A new section goes at the end, after any unfinished last line is ended.
    // The file's CRLF or LF style is reused.
    const std::vector<WriteCase> cases = {
        {"replaces the value, the rest kept byte for byte", "; settings\n\n[S]\nA=1\ngarbage\n[T]\nA=2\n",
         "S", "A", "9", "; settings\n\n[S]\nA=9\ngarbage\n[T]\nA=2\n"},
        {"keeps the spelling and spacing of the key", "[Sec]\n  Key = old  \n", "SEC", "KEY", "new",
         "[Sec]\n  Key = new\n"},
        {"first of duplicated keys", "[S]\nK=1\nK=2\n", "S", "k", "3", "[S]\nK=3\nK=2\n"},
        {"adds the key after the last key of the section", "[S]\nA=1\n\n; about T\n[T]\nB=2\n", "S", "C", "3",
         "[S]\nA=1\nC=3\n\n; about T\n[T]\nB=2\n"},
        {"adds the key right after a header with no keys", "[S]\n; nothing yet\n[T]\n", "S", "K", "v",
         "[S]\nK=v\n; nothing yet\n[T]\n"},
        {"adds to the first of duplicated sections", "[S]\nA=1\n[T]\n[S]\nB=2\n", "S", "B", "3",
         "[S]\nA=1\nB=3\n[T]\n[S]\nB=2\n"},
        {"adds a missing section at the end", "[S]\nA=1\n", "T", "K", "v", "[S]\nA=1\n[T]\nK=v\n"},
        {"ends an unfinished last line first", "[S]\nA=1", "S", "B", "2", "[S]\nA=1\nB=2\n"},
        {"ends an unfinished last line before a new section", "[S]\nA=1", "T", "K", "v",
         "[S]\nA=1\n[T]\nK=v\n"},
        {"empty file", "", "S", "K", "v", "[S]\nK=v\n"},
        {"CRLF file, new key", "[S]\r\nA=1\r\n", "S", "B", "2", "[S]\r\nA=1\r\nB=2\r\n"},
        {"CRLF file, new section", "[S]\r\nA=1\r\n", "T", "K", "v", "[S]\r\nA=1\r\n[T]\r\nK=v\r\n"},
        {"CRLF file, replaced value", "[S]\r\nA=1\r\nB=2\r\n", "S", "A", "9", "[S]\r\nA=9\r\nB=2\r\n"},
        {"byte order mark kept", "\xEF\xBB\xBF[S]\nA=1\n", "S", "A", "2", "\xEF\xBB\xBF[S]\nA=2\n"},
        {"empty value", "[S]\nA=1\n", "S", "A", "", "[S]\nA=\n"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(c.before);
        // The write must succeed, leave exactly the expected bytes, and read back as the value
        // written.
        ASSERT_TRUE(WriteProfileString(m_path, c.section, c.key, c.value));
        EXPECT_EQ(ReadText(), c.after);
        std::string value;
        EXPECT_TRUE(ReadProfileString(m_path, c.section, c.key, "", value));
        EXPECT_EQ(value, c.value);
    }
}

TEST_F(PrivateProfileTest, ValuesAreCutAtTheCharacterLimitNeverInsideACharacter) {
    // Each Ж takes two bytes in UTF-8, so the Cyrillic string has the same character count as the
    // ASCII one but twice the bytes. The limit counts characters.
    const std::string ascii(kProfileValueMaxChars, 'a');
    const std::string cyrillic = [] {
        std::string text;
        for (std::size_t i = 0; i < kProfileValueMaxChars; ++i)
            text += "Ж";
        return text;
    }();
    // The last case writes the limit minus one plus two characters. The cut keeps one whole Ж and
    // never splits its two bytes.
    const std::string almostFull(kProfileValueMaxChars - 1, 'a');
    const std::vector<std::pair<std::string, std::string>> cases = {
        {ascii, ascii},
        {ascii + "b", ascii},
        {cyrillic, cyrillic},
        {cyrillic + "Ж", cyrillic},
        {almostFull + "ЖЖ", almostFull + "Ж"},
    };
    for (const auto& [written, expected] : cases) {
        SCOPED_TRACE(testing::Message() << written.size() << " bytes written");
        WriteText("[S]\n");
        ASSERT_TRUE(WriteProfileString(m_path, "S", "K", written));
        EXPECT_EQ(ReadText(), "[S]\nK=" + expected + "\n");

        // A file edited by hand can hold a longer value; it reads cut the same way.
        WriteText("[S]\nK=" + written + "\n");
        std::string value;
        ASSERT_TRUE(ReadProfileString(m_path, "S", "K", "", value));
        EXPECT_EQ(value, expected);
    }
}

TEST_F(PrivateProfileTest, WriteToMissingFileFailsAndCreatesNothing) {
    // With no file present the write fails and, as the empty folder shows, creates neither the
    // file nor a temporary one.
    EXPECT_FALSE(WriteProfileString(m_path, "S", "K", "v"));
    EXPECT_TRUE(FolderNames().empty());
}

TEST_F(PrivateProfileTest, WriteThatCouldNotBeReadBackIsRefused) {
    // Each case would read back as something else. Examples: a line break splits the line, an = in
    // the key moves the split, and leading ";" or "[" makes a comment or header. Surrounding
    // spaces or tabs are trimmed on reading, as the "spaces around names and value" read case
    // shows.
    const std::vector<WriteCase> cases = {
        {"line break in value", "", "S", "K", "a\nb", ""},
        {"carriage return in value", "", "S", "K", "a\rb", ""},
        {"equals sign in key", "", "S", "K=1", "v", ""},
        {"key that would be a comment", "", "S", ";K", "v", ""},
        {"key that would be a header", "", "S", "[K]", "v", ""},
        {"empty key", "", "S", "", "v", ""},
        {"spaces around key", "", "S", " K", "v", ""},
        {"bracket in section", "", "S]", "K", "v", ""},
        {"line break in section", "", "S\nT", "K", "v", ""},
        {"empty section", "", "", "K", "v", ""},
        {"folder ending in a space", "", "S", "K", "/home/operator/data ", ""},
        {"folder starting with a space", "", "S", "K", " /home/operator/data", ""},
        {"tab after value", "", "S", "K", "v\t", ""},
        {"value of one space", "", "S", "K", " ", ""},
    };
    // A refused write leaves these bytes untouched, including the existing K.
    const std::string before = "; kept\n[S]\nK=old\n";
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(before);
        EXPECT_FALSE(WriteProfileString(m_path, c.section, c.key, c.value));
        EXPECT_EQ(ReadText(), before);
    }

    // Too long a value is kept cut, and this cut would end in a space that never reads back.
    for (const char* blank : {" ", "\t"}) {
        // The value is the limit minus one of 'a', then the blank, then "b". Cutting at the limit
        // leaves the blank as the last character, which reading would trim, so the write is
        // refused.
        SCOPED_TRACE(testing::Message() << "cut before a " << (*blank == ' ' ? "space" : "tab"));
        WriteText(before);
        EXPECT_FALSE(
            WriteProfileString(m_path, "S", "K", std::string(kProfileValueMaxChars - 1, 'a') + blank + "b"));
        EXPECT_EQ(ReadText(), before);
    }
}

TEST_F(PrivateProfileTest, RewriteKeepsPermissionsAndLeavesNoTemporaryFile) {
    WriteText("[S]\nK=1\n");
    // An unusual mode, so that keeping it cannot come from a default.
    ASSERT_EQ(chmod(m_path.c_str(), 0640), 0);

    ASSERT_TRUE(WriteProfileString(m_path, "S", "K", "2"));

    struct stat status {};
    ASSERT_EQ(stat(m_path.c_str(), &status), 0);
    // The rewritten file keeps 0640, and only the settings file remains in the folder.
    EXPECT_EQ(status.st_mode & 07777, 0640U);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"TAVIK_3.ini"});
}

// The new settings take the file's name only once they are on the disk: a disk that loses them, which only a
// sync tells, leaves the old settings.
TEST_F(PrivateProfileTest, WriteThatDoesNotReachTheDiskLeavesTheFileAsItWas) {
    WriteText("[S]\nK=1\n");
    // Only the sync reports failure, so the data may look written until then. The fault is cleared
    // straight after the call so it cannot reach later writes.
    platform::FailSyncOnly(true);
    const bool written = WriteProfileString(m_path, "S", "K", "2");
    platform::ClearWriteFaults();

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadText(), "[S]\nK=1\n");
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"TAVIK_3.ini"});
}

TEST_F(PrivateProfileTest, WriteThroughALinkChangesTheFileAndKeepsTheLink) {
    WriteText("[S]\nK=1\n");
    const std::string link = m_dir.File("link.ini");
    // The write goes through a symbolic link to the real file.
    std::filesystem::create_symlink(m_path, link);

    ASSERT_TRUE(WriteProfileString(link, "S", "K", "2"));

    // The link is still a link and the target holds the new value, so the write replaced the
    // target's contents rather than the link itself.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadText(), "[S]\nK=2\n");
}

// Whether the write of the settings file succeeds, asked as an ordinary user: root may write any file and
// folder, so under root (as CI runs) the write is made by a child process that has given up root first.
// Nothing when the child could not give up root.
std::optional<bool> WrittenAsOrdinaryUser(const std::string& path) {
    // A non-root process is already subject to file modes and writes directly.
    if (geteuid() != 0)
        return WriteProfileString(path, "S", "K", "2");
    enum ChildStatus { kWritten, kRefused, kStillRoot };
    const pid_t child = fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        // The group is changed first: once the user id is no longer root, the process could no
        // longer change its group.
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0)
            _exit(kStillRoot);
        // _exit ends the child without running exit handlers or flushing stdio copied from the
        // test process; the result travels in the exit status.
        _exit(WriteProfileString(path, "S", "K", "2") ? kWritten : kRefused);
    }
    int status = 0;
    // Covers a failed fork (-1), a failed wait, an abnormal exit and a child that stayed root; all
    // give nullopt, which the tests' comparisons reject.
    if (child <= 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == kStillRoot)
        return std::nullopt;
    return WEXITSTATUS(status) == kWritten;
}

TEST_F(PrivateProfileTest, ReadOnlyFileIsNotRewritten) {
    WriteText("[S]\nK=1\n");
    // Read-only for everyone, the owner included.
    ASSERT_EQ(chmod(m_path.c_str(), 0444), 0);
    // The folder is open to everybody, so only the file's own mode can refuse the write.
    ASSERT_EQ(chmod(m_dir.Path().c_str(), 0777), 0);

    // The write must run and be refused, not be skipped as nullopt.
    EXPECT_EQ(WrittenAsOrdinaryUser(m_path), std::optional<bool>(false));
    EXPECT_EQ(ReadText(), "[S]\nK=1\n");
}

// No temporary file can be made beside the settings file: the write still lands, in the file itself.
TEST_F(PrivateProfileTest, WritableFileInAFolderClosedToTheUserIsRewrittenInPlace) {
    WriteText("; kept\n[S]\nK=1000\nL=x\n");
    // The file is writable but the folder allows no new entries, so no temporary file can be
    // created beside it.
    ASSERT_EQ(chmod(m_path.c_str(), 0666), 0);
    ASSERT_EQ(chmod(m_dir.Path().c_str(), 0555), 0);

    const std::optional<bool> written = WrittenAsOrdinaryUser(m_path);
    // Write access to the folder is restored right after the write, before any check that could
    // end the test.
    ASSERT_EQ(chmod(m_dir.Path().c_str(), 0700), 0);

    EXPECT_EQ(written, std::optional<bool>(true));
    // Shorter than before: nothing of the old text is left at the end.
    EXPECT_EQ(ReadText(), "; kept\n[S]\nK=2\nL=x\n");
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"TAVIK_3.ini"});
    struct stat status {};
    ASSERT_EQ(stat(m_path.c_str(), &status), 0);
    // The in-place rewrite keeps the file's own mode of 0666.
    EXPECT_EQ(status.st_mode & 07777, 0666U);
}

} // namespace
