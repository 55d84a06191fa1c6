// Seeds of the settings file target: writes of the viewer's own keys and of new ones into the settings file
// shipped with the program, as it stands, with Windows line ends, with a byte order mark, without its last
// line end, and into an empty file; and a value longer than the longest one kept.

#include "fuzz/FuzzInput.h"
#include "fuzz/SeedFolder.h"

#include <string>
#include <vector>

namespace fuzz {

namespace {

std::vector<std::uint8_t> Seed(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& file) {
    std::string input = section;
    input += '\0';
    input += key;
    input += '\0';
    input += value;
    input += '\0';
    input += file;
    return {input.begin(), input.end()};
}

std::string WithWindowsLineEnds(const std::string& text) {
    std::string converted;
    for (const char c : text) {
        if (c == '\n')
            converted += '\r';
        converted += c;
    }
    return converted;
}

} // namespace

void WriteSeeds(const SeedFolder& seeds) {
    const std::vector<std::uint8_t> shippedBytes = ReadWholeFile(TAVIK_FUZZ_SHIPPED_INI);
    const std::string shipped(shippedBytes.begin(), shippedBytes.end());

    seeds.Add("folder", Seed("MainSettings", "DefaultDataFilePath", "/home/оператор/Данные", shipped));
    seeds.Add("colour_windows_line_ends",
              Seed("ViewAndPrnSettings", "ViewColor", "16711680", WithWindowsLineEnds(shipped)));
    seeds.Add("key_of_other_case_after_byte_order_mark",
              Seed("windowsettings", "MAINWNDLEFT", "-120", "\xEF\xBB\xBF" + shipped));
    seeds.Add("new_section_without_last_line_end",
              Seed("PrintSettings", "Caption", "Фидер 10 кВ", shipped.substr(0, shipped.size() - 1)));
    seeds.Add("new_key", Seed("OtherSettings", "LastSession", "/data/session.gv", shipped));
    seeds.Add("empty_file", Seed("OtherSettings", "OpenFilePreView", "1", ""));
    seeds.Add("refused_value", Seed("MainSettings", "FlashCardDriveName", " /media/card", shipped));
    std::string longValue;
    while (longValue.size() < 4200)
        longValue += "/data";
    seeds.Add("long_value", Seed("MainSettings", "DefaultDataFilePath", longValue, shipped));
}

} // namespace fuzz
