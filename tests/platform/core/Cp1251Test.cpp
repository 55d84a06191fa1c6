/*
 * Checks the CP1251 conversions against the system's iconv converter, byte by byte. They also
 * check the UTF-8 helpers that count and cut text by characters, and the fixed-size field reader
 * and writer built on them. Every byte except the one with no character must decode as iconv
 * decodes it and encode back to itself. When encoding, each UTF-8 character and each malformed
 * byte becomes exactly one output byte. Fields are read up to a NUL, the field end or a character
 * limit. When written, a field is cut so that a NUL always fits, and the rest is zero-filled.
 */
#include "platform/core/Cp1251.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using platform::Cp1251ToUtf8;
using platform::ReadCp1251Field;
using platform::Utf8Left;
using platform::Utf8LeftBytes;
using platform::Utf8Length;
using platform::Utf8ToCp1251;
using platform::WriteCp1251Field;

// The system's converter, the independent reference our table is checked against.
class IconvConverter {
public:
    // iconv_open reports failure by returning (iconv_t)-1 instead of throwing, so a failed open
    // must be checked through Valid() before any Convert call.
    IconvConverter(const char* to, const char* from) : m_handle(iconv_open(to, from)) {}
    ~IconvConverter() {
        if (Valid()) {
            iconv_close(m_handle);
        }
    }
    // Copying is deleted so that one handle is never closed twice by two destructors.
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    bool Valid() const { return m_handle != reinterpret_cast<iconv_t>(-1); }

    // The converted text, or nothing when iconv rejects the input (errno tells why).
    std::optional<std::string> Convert(std::string_view text) {
        // Calling iconv with a null input resets the converter's shift state, so one call's
        // leftovers cannot affect the next conversion.
        iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
        std::string in(text);
        // A UTF-8 character takes at most four bytes, so four per input byte plus slack means
        // iconv never stops for lack of output room. A failure then comes only from the input.
        std::string out(text.size() * 4 + 4, '\0');
        char* inPtr = in.data();
        std::size_t inLeft = in.size();
        char* outPtr = out.data();
        std::size_t outLeft = out.size();
        if (iconv(m_handle, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
            return std::nullopt;
        }
        // outLeft is the unused space left after conversion, so subtracting it leaves exactly the
        // bytes written.
        out.resize(out.size() - outLeft);
        return out;
    }

private:
    iconv_t m_handle;
};

// The cast lets values 0x80..0xFF become a single char even where char is signed.
std::string Byte(unsigned value) {
    return std::string(1, static_cast<char>(value));
}

// The 1251 bytes of "А".."Я" then "а".."я", cycled to the requested length.
std::string CyrillicBytes(std::size_t count) {
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i) {
        // The byte cycles through 64 values, so i = 64 wraps back to 0xC0 and any length can be
        // built.
        bytes.push_back(static_cast<char>(0xC0 + i % 64));
    }
    return bytes;
}

constexpr unsigned kNoCharacterByte = 0x98;

// The skipped byte has no character, and iconv would reject it; the next test covers it on its
// own.
TEST(Cp1251Table, EveryByteDecodesAsTheSystemConverterDoes) {
    IconvConverter iconvDecoder("UTF-8", "CP1251");
    ASSERT_TRUE(iconvDecoder.Valid());
    for (unsigned byte = 0; byte <= 0xFF; ++byte) {
        if (byte == kNoCharacterByte) {
            continue;
        }
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << byte);
        const std::optional<std::string> expected = iconvDecoder.Convert(Byte(byte));
        ASSERT_TRUE(expected.has_value());
        EXPECT_EQ(Cp1251ToUtf8(Byte(byte)), *expected);
    }
}

TEST(Cp1251Table, ByteWithNoCharacterIsRejectedByTheSystemAndDecodesAsQuestionMark) {
    IconvConverter iconvDecoder("UTF-8", "CP1251");
    ASSERT_TRUE(iconvDecoder.Valid());
    // errno is cleared first, so the EILSEQ seen below can only have come from this Convert call.
    errno = 0;
    EXPECT_FALSE(iconvDecoder.Convert(Byte(kNoCharacterByte)).has_value());
    EXPECT_EQ(errno, EILSEQ);

    EXPECT_EQ(Cp1251ToUtf8(Byte(kNoCharacterByte)), "?");
    // The byte with no character turns into one '?' without swallowing its neighbours, so the
    // following 0xC0 still decodes as "А".
    EXPECT_EQ(Cp1251ToUtf8("a\x98\xC0"), "a?А");
}

TEST(Cp1251Table, EveryCharacterOfTheCodePageRoundTrips) {
    std::string allBytes;
    for (unsigned byte = 0; byte <= 0xFF; ++byte) {
        if (byte == kNoCharacterByte) {
            continue;
        }
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << byte);
        // Each byte is checked alone first, so a failure names the exact byte through the trace.
        EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(Byte(byte))), Byte(byte));
        allBytes += Byte(byte);
    }
    // Encoding all the bytes in one string catches any conversion that depends on the neighbouring
    // characters.
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(allBytes)), allBytes);
}

struct EncodeCase {
    const char* what;
    std::string utf8;
    std::string expected;
};

// Every character, and every malformed byte, becomes exactly one byte; the field writer relies on it, so
// the character count is checked against the encoded size for each case.
TEST(Cp1251Encode, CharactersWithoutAFormAndMalformedBytesBecomeQuestionMarks) {
    const std::vector<EncodeCase> cases = {
        {"euro sign is in the code page", "€", "\x88"},
        {"no-break space is in the code page", "\u00A0", "\xA0"},
        {"numero sign is in the code page", "№", "\xB9"},
        {"CJK character", "中", "?"},
        {"emoji of four bytes", "😀", "?"},
        {"Latin letter just past Latin-1", "\u0100", "?"},
        {"Latin-1 letter the code page lacks", "é", "?"},
        {"C1 control with the value of the empty byte", "\u0098", "?"},
        {"Cyrillic letter past the code page", "\u0460", "?"},
        {"mixed text", "Щ中z😀я", "\xD9?z?\xFF"},
        {"lone continuation byte", "\x80", "?"},
        {"invalid lead byte", "\xFF", "?"},
        {"two-byte lead at the end", "ab\xD0", "ab?"},
        {"two-byte lead before ASCII",
         "\xD0"
         "A",
         "?A"},
        {"two-byte lead before a full character", "\xD0Ж", "?\xC6"},
        {"three-byte character cut short", "\xE2\x82", "??"},
        {"four-byte character cut short", "\xF0\x9F\x98", "???"},
        {"overlong two-byte slash", "\xC0\xAF", "??"},
        {"overlong three-byte slash", "\xE0\x80\xAF", "???"},
        {"surrogate half", "\xED\xA0\x80", "???"},
        {"beyond the last code point", "\xF4\x90\x80\x80", "????"},
        {"NUL is a character", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utf8ToCp1251(c.utf8), c.expected);
        // The same count tells the field writer how many bytes the text will take after encoding.
        EXPECT_EQ(Utf8Length(c.utf8), c.expected.size());
    }
}

struct LeftCase {
    const char* what;
    std::string utf8;
    std::size_t maxChars;
    std::string expected;
};

// Utf8Left counts characters, not bytes. A malformed byte counts as one character, so in
// "Ж\xE2\x82" with limit 2 the result is "Ж" plus the lone \xE2.
TEST(Cp1251Utf8Left, CutsByCharacters) {
    const std::vector<LeftCase> cases = {
        {"Cyrillic", "Привет", 3, "При"},
        {"nothing", "Привет", 0, ""},
        {"limit past the end", "Привет", 100, "Привет"},
        {"empty text", "", 5, ""},
        {"one to four bytes", "aЖ€😀b", 4, "aЖ€😀"},
        {"malformed byte counts as one",
         "\xD0"
         "AБв",
         2,
         "\xD0"
         "A"},
        {"cut short character at the end", "Ж\xE2\x82", 2, "Ж\xE2"},
    };
    for (const LeftCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utf8Left(c.utf8, c.maxChars), c.expected);
    }
}

TEST(Cp1251Utf8Left, NeverSplitsACharacter) {
    const std::string text = "Ёж a€😀中Я";
    const std::string encoded = Utf8ToCp1251(text);
    const std::size_t length = Utf8Length(text);
    ASSERT_EQ(length, 8U);
    // The text has eight characters of one to four bytes each. Since each encodes to one byte, the
    // first n characters must encode to the first n bytes of the whole.
    for (std::size_t n = 0; n <= length; ++n) {
        SCOPED_TRACE(testing::Message() << "maxChars " << n);
        const std::string_view left = Utf8Left(text, n);
        EXPECT_EQ(Utf8Length(left), n);
        EXPECT_EQ(Utf8ToCp1251(left), encoded.substr(0, n));
    }
}

struct LeftBytesCase {
    const char* what;
    std::string utf8;
    std::size_t maxBytes;
    std::string expected;
};

// Only characters that fit whole are kept. In "Привет" each letter is two bytes, so a limit of 5
// keeps "Пр", because a third letter would end at byte 6.
TEST(Cp1251Utf8LeftBytes, KeepsTheWholeCharactersThatFitInTheBytes) {
    const std::vector<LeftBytesCase> cases = {
        {"ASCII", "abcdef", 4, "abcd"},
        {"two-byte characters, limit on a boundary", "Привет", 4, "Пр"},
        {"two-byte characters, limit inside one", "Привет", 5, "Пр"},
        {"four-byte character that does not fit", "a😀b", 4, "a"},
        {"four-byte character that fits", "a😀b", 5, "a😀"},
        {"nothing fits", "Ж", 1, ""},
        {"limit past the end", "Ж€", 100, "Ж€"},
        {"malformed byte is one byte",
         "\xD0"
         "AБ",
         2,
         "\xD0"
         "A"},
    };
    for (const LeftBytesCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utf8LeftBytes(c.utf8, c.maxBytes), c.expected);
    }
}

struct ReadCase {
    const char* what;
    std::string field;
    std::size_t maxChars;
    std::string expected;
};

// CyrillicBytes gives fields with no NUL in them, so either the character limit or the field size
// has to end the read.
TEST(Cp1251Field, ReadStopsAtNulOrFieldEndOrCharacterLimit) {
    const std::string fifty = CyrillicBytes(50);
    const std::string fiftyOne = CyrillicBytes(51);
    const std::vector<ReadCase> cases = {
        {"50 characters without NUL, limit 48", fifty, 48, Cp1251ToUtf8(fifty.substr(0, 48))},
        {"51 bytes without NUL, limit beyond the field", fiftyOne, 64, Cp1251ToUtf8(fiftyOne)},
        {"NUL ends the text, bytes after it ignored", std::string("\xCF\xF0\0\xC0\xC1", 5), 48, "Пр"},
        {"NUL first", std::string("\0\xC0\xC1", 3), 48, ""},
        {"byte with no character", "\xC0\x98\xC1", 48, "А?Б"},
        {"limit zero", "\xC0\xC1", 0, ""},
        {"empty field", "", 48, ""},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // An exact-size heap copy, so reading past the field is caught by the address sanitizer.
        const std::vector<char> field(c.field.begin(), c.field.end());
        // The field is read by its explicit size, with no terminator assumed.
        EXPECT_EQ(ReadCp1251Field(field.data(), field.size(), c.maxChars), c.expected);
    }
}

struct WriteCase {
    const char* what;
    std::string utf8;
    std::size_t fieldSize;
    std::size_t maxChars;
    std::string expectedField;
};

// The field starts filled with 0xCC, so any byte the writer leaves untouched shows up in the
// comparison.
TEST(Cp1251Field, WriteCutsToCharacterLimitAndFieldAndZeroesTheRest) {
    const std::string russian60 = Cp1251ToUtf8(CyrillicBytes(60));
    // A 20-byte field with a limit of 48 keeps 19 characters, because the last byte is kept for
    // the NUL. In the same way, a one-byte field holds only the NUL.
    const std::vector<WriteCase> cases = {
        {"60 Russian characters, limit 48, 51-byte field", russian60, 51, 48,
         CyrillicBytes(48) + std::string(3, '\0')},
        {"field smaller than the limit keeps a NUL", russian60, 20, 48, CyrillicBytes(19) + '\0'},
        {"text exactly one byte short of the field", Cp1251ToUtf8(CyrillicBytes(7)), 8, 48,
         CyrillicBytes(7) + '\0'},
        {"short text", "Пр", 6, 48, std::string("\xCF\xF0\0\0\0\0", 6)},
        {"characters without a form count as one each", "中😀Ж", 6, 2, std::string("??\0\0\0\0", 6)},
        {"malformed bytes count as one each", "\xE2\x82Жя", 6, 3, std::string("??\xC6\0\0\0", 6)},
        {"one-byte field holds only the NUL", "Пр", 1, 48, std::string(1, '\0')},
        {"empty text", "", 4, 48, std::string(4, '\0')},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The byte 0xCC is never in the expected output, so any byte left unwritten fails the
        // check.
        std::vector<char> field(c.fieldSize, static_cast<char>(0xCC));
        WriteCp1251Field(field.data(), field.size(), c.utf8, c.maxChars);
        EXPECT_EQ(std::string(field.begin(), field.end()), c.expectedField);
    }
}

// The write limit of 16 is below the read limit of 48, so the NUL written after 16 characters is
// what ends the read. Those first 16 characters are all Cyrillic or ASCII, so they decode back
// unchanged.
TEST(Cp1251Field, WrittenTextReadsBackCutToTheLimit) {
    const std::string text = "Канал 1: давление, кПа — «вход»";
    std::vector<char> field(51);
    WriteCp1251Field(field.data(), field.size(), text, 16);
    EXPECT_EQ(ReadCp1251Field(field.data(), field.size(), 48), Utf8Left(text, 16));
}

} // namespace
