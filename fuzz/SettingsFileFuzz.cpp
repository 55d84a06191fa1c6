// The settings file engine the way the viewer uses it: a settings file read into the program's settings, one
// key written and read back. The input is the section, the key and the value of the write, each ended by a
// NUL byte, followed by the text of the settings file.
//
// The write must either read back as written (the value cut to the longest one kept) or be refused, and it is
// refused exactly for the names and values that would not read back; a refused write leaves the file as it
// was, and no write changes what any other key of the program reads.

#include "fuzz/FuzzInput.h"
#include "fuzz/ScratchFolder.h"
#include "platform/core/Cp1251.h"
#include "platform/core/PrivateProfile.h"
#include "session/settings/ProgramGlobals.h"
#include "session/settings/SettingsFile.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using fuzz::Expect;

struct SettingsKey {
    std::string_view section;
    std::string_view key;
};

// Every key the viewer keeps in its settings file.
constexpr SettingsKey kProgramKeys[] = {
#define TAVIK_SETTINGS_KEY(key, section, Kind) {section, #key},
    TAVIK_SETTINGS_FILE_KEYS(TAVIK_SETTINGS_KEY)
#undef TAVIK_SETTINGS_KEY
};

struct Setting {
    fuzz::ScratchFolder folder;
    Setting() { g_strIniPath = folder.File("TAVIK_3.ini"); }
};

// The next field of the input up to its NUL byte; the rest of the input when there is no NUL.
std::string_view NextField(std::string_view& input) {
    const std::size_t end = input.find('\0');
    const std::string_view field = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    return field;
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Free of line breaks and of blanks at either end.
bool ReadsBackWhole(std::string_view text) {
    return !HasLineBreak(text) && (text.empty() || (!IsBlank(text.front()) && !IsBlank(text.back())));
}

// Whether a write of these must read back, by the engine's own rules.
bool IsWritable(std::string_view section, std::string_view key, std::string_view value) {
    const bool sectionOk =
        !section.empty() && ReadsBackWhole(section) && section.find(']') == std::string_view::npos;
    const bool keyOk = !key.empty() && ReadsBackWhole(key) && key.find('=') == std::string_view::npos &&
                       !key.starts_with(';') && !key.starts_with('[');
    const std::string_view kept = platform::Utf8Left(value, platform::kProfileValueMaxChars);
    return sectionOk && keyOk && ReadsBackWhole(value) && ReadsBackWhole(kept);
}

std::optional<std::string> Read(std::string_view section, std::string_view key) {
    std::string value;
    if (!platform::ReadProfileString(g_strIniPath, section, key, "", value))
        return std::nullopt;
    return value;
}

std::vector<std::optional<std::string>> ProgramValues() {
    std::vector<std::optional<std::string>> values;
    for (const SettingsKey& key : kProgramKeys)
        values.push_back(Read(key.section, key.key));
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Setting setting;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string section(NextField(input));
    const std::string key(NextField(input));
    const std::string value(NextField(input));
    fuzz::WriteWholeFile(g_strIniPath, fuzz::BytesOf(input));

    // The viewer's start: every setting read into its global.
    LoadSettings();
    const std::vector<std::optional<std::string>> before = ProgramValues();

    const bool written = IniWriteString(g_strIniPath, section, key, value);
    Expect(written == IsWritable(section, key, value),
           "a write is refused exactly when it would not read back");
    if (written) {
        const std::optional<std::string> readBack = Read(section, key);
        Expect(readBack == std::string(platform::Utf8Left(value, platform::kProfileValueMaxChars)),
               "a written key reads back as written");
    } else {
        const std::span<const std::uint8_t> text = fuzz::BytesOf(input);
        Expect(std::ranges::equal(fuzz::ReadWholeFile(g_strIniPath), text),
               "a refused write leaves the file as it was");
    }

    const std::vector<std::optional<std::string>> after = ProgramValues();
    for (std::size_t i = 0; i < std::size(kProgramKeys); ++i) {
        const bool sameKey = SameName(kProgramKeys[i].section, section) && SameName(kProgramKeys[i].key, key);
        Expect(sameKey || before[i] == after[i], "a write changes no other key");
    }
    LoadSettings();
    return 0;
}
