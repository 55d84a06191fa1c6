#pragma once

// Values in a private-profile settings file: "[section]" header lines and "key=value" lines, everything
// else (";" comments, blank lines, anything unrecognised) kept as it is whenever the file is rewritten.
//
// Section and key names compare without regard to ASCII case, and only the first occurrence of a section,
// and of a key inside it, counts. Names and values are read with the spaces around them trimmed; a value is
// the rest of its line. The file must exist already: reads of a missing file give the default and writes to
// it fail without creating it. A write replaces the whole file as every output of the program is put in place
// (StagedFile.h), so that a crash or a power cut leaves either the old settings or the new ones, never half
// of them; where the user may write the file but not its folder, the file is rewritten in place instead, so
// that the settings are still kept.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The longest value, in UTF-8 characters, that is read or written whole; longer ones are cut to it.
inline constexpr std::size_t kProfileValueMaxChars = 4095;

// Sets value to the value of key in section; false, with value set to defaultValue, when the file cannot be
// read or holds no such key.
bool ReadProfileString(const std::string& path, std::string_view section, std::string_view key,
                       std::string_view defaultValue, std::string& value);

// The leading decimal number of the value of key in section (an optional sign, then digits), clamped to
// the range of int; defaultValue when the key is missing or its value does not start with a number.
int ReadProfileInt(const std::string& path, std::string_view section, std::string_view key,
                   int defaultValue = 0);

// Sets key in section to value (cut as above): replaces the value of the key's first occurrence, or adds the
// key after the last key of the section's first occurrence (right after its header when it has none), or adds
// the section at the end of the file. New lines end as the file's first line does. False when the file does
// not exist, is read-only or cannot be replaced, and when a name or the value would not read back as written:
// a line break anywhere, a "]" in the section, a "=" in the key or a key starting with ";" or "[", an empty
// name, and a name or value (the value also as it is cut) with blanks (spaces, tabs) around it.
bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value);

// Whether a value reads back as WriteProfileString stores it: false for a line break anywhere and for blanks
// around the value, as it is or as it is cut. Such a value is refused whatever the file.
bool IsWritableProfileValue(std::string_view value);

} // namespace platform
