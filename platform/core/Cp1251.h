#pragma once

// Code page 1251 at the file boundaries that hold it. Strings in memory are UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Decodes 1251 bytes into UTF-8. Byte 0x98 has no character in the code page and decodes as "?".
std::string Cp1251ToUtf8(std::string_view bytes);

// Encodes UTF-8 into 1251 bytes. A character with no 1251 form, and a malformed UTF-8 byte, become "?".
std::string Utf8ToCp1251(std::string_view utf8);

// The number of characters of a UTF-8 text (a malformed byte counts as one character).
std::size_t Utf8Length(std::string_view utf8);

// The first maxChars characters of a UTF-8 text, never cut inside a character.
std::string_view Utf8Left(std::string_view utf8, std::size_t maxChars);

// The longest beginning of a UTF-8 text that fits in maxBytes bytes, never cut inside a character.
std::string_view Utf8LeftBytes(std::string_view utf8, std::size_t maxBytes);

// Reads a fixed field of fieldSize bytes holding NUL-terminated 1251 text: the characters up to the first
// NUL (or the whole field when it has none), at most maxChars of them, as UTF-8.
std::string ReadCp1251Field(const void* field, std::size_t fieldSize, std::size_t maxChars);

// Writes text into a fixed field of fieldSize bytes as 1251: cut to maxChars characters (and to fieldSize - 1
// bytes), followed by a NUL, the rest of the field zeroed.
void WriteCp1251Field(void* field, std::size_t fieldSize, std::string_view utf8, std::size_t maxChars);

} // namespace platform
