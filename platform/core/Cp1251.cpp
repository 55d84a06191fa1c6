/*
 * Converts between code-page-1251 bytes and UTF-8. Decoding looks up each upper-half byte in a
 * 128-entry table and writes the result as UTF-8. Encoding reads the UTF-8 with ReadUtf8Character
 * and finds each code point by binary search in a reverse table, built at compile time by sorting
 * that same table. Encoding, counting and cutting all use the one reader, so a malformed byte is
 * always one character one byte wide. The field helpers combine these for fixed NUL-terminated
 * fields: reading stops at the first NUL or at maxChars, and writing zeroes the field and always
 * keeps its last byte NUL.
 */
#include "platform/core/Cp1251.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform {

namespace {

// ASCII, so it encodes to exactly one byte and keeps the one-byte-per-character rule.
constexpr char32_t kReplacement = U'?';

// The characters of bytes 0x80..0xFF; bytes below 0x80 are ASCII. Byte 0x98 has no character.
constexpr std::array<char32_t, 128> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x003F, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // 0xB8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // 0xC0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // 0xC8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // 0xD0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // 0xD8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // 0xE0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // 0xE8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // 0xF0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // 0xF8
};

// The table index of that byte; the reverse table skips it and so holds one entry fewer.
constexpr std::size_t kNoCharacterByte = 0x98 - 0x80;

// A code point together with the 1251 byte that holds it.
struct ReverseEntry {
    char32_t codePoint;
    char byte;
};

// The upper half sorted by character, so encoding finds a byte by binary search. The "?" standing in for
// byte 0x98 is left out: "?" is ASCII and encodes as itself.
constexpr auto kReverse = [] {
    std::array<ReverseEntry, kUpperHalf.size() - 1> entries{};
    std::size_t next = 0;
    for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
        if (i != kNoCharacterByte) {
            // The byte is the table index plus 0x80: index 0x40 becomes byte 0xC0.
            entries[next++] = {kUpperHalf[i], static_cast<char>(0x80 + i)};
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const ReverseEntry& a, const ReverseEntry& b) { return a.codePoint < b.codePoint; });
    return entries;
}();

// The entries are sorted, so any duplicate would sit next to its twin, and a lookup could not tell
// which byte to return.
static_assert(std::adjacent_find(kReverse.begin(), kReverse.end(),
                                 [](const ReverseEntry& a, const ReverseEntry& b) {
                                     return a.codePoint == b.codePoint;
                                 }) == kReverse.end(),
              "two bytes of the code page hold the same character");
// This bound lets AppendUtf8 stop at three bytes, and keeps EncodeCharacter's ASCII shortcut from
// hiding any entry.
static_assert(std::all_of(kReverse.begin(), kReverse.end(),
                          [](const ReverseEntry& e) { return e.codePoint >= 0x80 && e.codePoint < 0x10000; }),
              "every upper-half character lies beyond ASCII and within three UTF-8 bytes");

char EncodeCharacter(char32_t codePoint) {
    if (codePoint < 0x80) {
        return static_cast<char>(codePoint);
    }
    const auto it = std::lower_bound(kReverse.begin(), kReverse.end(), codePoint,
                                     [](const ReverseEntry& e, char32_t cp) { return e.codePoint < cp; });
    // lower_bound gives the first entry not below the code point; anything other than an exact
    // match means the code point has no 1251 byte.
    return it != kReverse.end() && it->codePoint == codePoint ? it->byte : static_cast<char>(kReplacement);
}

// Every 1251 character lies in the Basic Multilingual Plane, so three bytes are enough.
void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        // U+00A9 gives 0xC0 | 2 = 0xC2, then 0x80 | 0x29 = 0xA9.
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        // U+2026 gives 0xE2, then 0x80 | (0x80 & 0x3F) = 0x80, then 0x80 | 0x26 = 0xA6.
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

// One character read from UTF-8. A malformed byte reads as a character of its own with no code point, so
// every text splits into characters the same way whether it is counted, cut or encoded.
struct Utf8Character {
    // Bytes consumed, always at least 1, so a loop that advances by it always moves forward.
    std::size_t size;
    bool wellFormed;
    // 0 when the character is not well formed.
    char32_t codePoint;
};

constexpr bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

Utf8Character ReadUtf8Character(std::string_view utf8, std::size_t pos) {
    // Consumes only the lead byte, so the following byte is read afresh and may begin a valid
    // character.
    constexpr Utf8Character kMalformed{1, false, 0};
    const auto lead = static_cast<unsigned char>(utf8[pos]);
    if (lead < 0x80) {
        return {1, true, lead};
    }

    std::size_t size = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0; // below this the form is overlong
    // Lead bytes 110xxxxx, 1110xxxx and 11110xxx start 2-, 3- and 4-byte forms. A stray
    // continuation byte (0x80–0xBF) or 0xF8–0xFF falls through to malformed.
    if ((lead & 0xE0) == 0xC0) {
        size = 2;
        codePoint = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        size = 3;
        codePoint = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        size = 4;
        codePoint = lead & 0x07;
        smallest = 0x10000;
    } else {
        return kMalformed;
    }
    // A sequence cut off by the end of the text.
    if (utf8.size() - pos < size) {
        return kMalformed;
    }
    for (std::size_t i = 1; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(utf8[pos + i]);
        if (!IsContinuation(byte)) {
            return kMalformed;
        }
        // Each continuation byte adds six bits.
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // C0 80 decodes to 0, below 0x80, so it is overlong. F4 90 80 80 gives 0x110000, past the last
    // code point. ED A0 80 gives the surrogate 0xD800.
    if (codePoint < smallest || codePoint > 0x10FFFF || surrogate) {
        return kMalformed;
    }
    return {size, true, codePoint};
}

} // namespace

std::string Cp1251ToUtf8(std::string_view bytes) {
    std::string out;
    // Only a reservation; three-byte characters just make the string grow past it.
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out.push_back(c);
        } else {
            AppendUtf8(out, kUpperHalf[byte - 0x80]);
        }
    }
    return out;
}

std::string Utf8ToCp1251(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        // Same result as ReadUtf8Character for an ASCII byte, without the call.
        if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
            out.push_back(utf8[pos++]);
            continue;
        }
        const Utf8Character character = ReadUtf8Character(utf8, pos);
        out.push_back(character.wellFormed ? EncodeCharacter(character.codePoint)
                                           : static_cast<char>(kReplacement));
        // Advances by 1 for a malformed byte, so its neighbours are still decoded.
        pos += character.size;
    }
    return out;
}

std::size_t Utf8Length(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < utf8.size(); pos += ReadUtf8Character(utf8, pos).size) {
        ++count;
    }
    return count;
}

std::string_view Utf8Left(std::string_view utf8, std::size_t maxChars) {
    std::size_t pos = 0;
    // Stops at maxChars or at the end of the text; maxChars 0 gives an empty view.
    for (std::size_t count = 0; count < maxChars && pos < utf8.size(); ++count) {
        pos += ReadUtf8Character(utf8, pos).size;
    }
    return utf8.substr(0, pos);
}

std::string_view Utf8LeftBytes(std::string_view utf8, std::size_t maxBytes) {
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t next = pos + ReadUtf8Character(utf8, pos).size;
        // For "aЖ" (61 D0 96) with maxBytes 2, Ж would end at byte 3, so only "a" is kept.
        if (next > maxBytes) {
            break;
        }
        pos = next;
    }
    return utf8.substr(0, pos);
}

std::string ReadCp1251Field(const void* field, std::size_t fieldSize, std::size_t maxChars) {
    // With no NUL, find returns npos, so the minimum is maxChars; substr then cuts to the field's
    // size if maxChars is larger. "AB\0…" with maxChars 5 gives "AB".
    const std::string_view whole(static_cast<const char*>(field), fieldSize);
    // Every 1251 byte is one character, so the character limit is a byte limit.
    return Cp1251ToUtf8(whole.substr(0, std::min(whole.find('\0'), maxChars)));
}

void WriteCp1251Field(void* field, std::size_t fieldSize, std::string_view utf8, std::size_t maxChars) {
    // Nothing fits, and fieldSize - 1 below would wrap around.
    if (fieldSize == 0) {
        return;
    }
    std::memset(field, 0, fieldSize);
    // Each character, a malformed byte included, encodes to exactly one byte.
    const std::string encoded = Utf8ToCp1251(Utf8Left(utf8, maxChars));
    // At most fieldSize - 1 bytes are copied, so the last byte keeps the NUL from memset. A 4-byte
    // field given "abcdef" holds "abc\0".
    std::memcpy(field, encoded.data(), std::min(encoded.size(), fieldSize - 1));
}

} // namespace platform
