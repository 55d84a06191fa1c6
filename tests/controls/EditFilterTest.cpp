/*
 * Checks the character filters, number formatters and parsers behind the numeric edits. A table
 * gives each typed character, with the text and caret index it would land at, to the unsigned,
 * signed, real and fixed-decimals filters at once and compares all four answers. Further tables
 * check that formatting gives printf-style text and that parsing reads only the leading number,
 * clamping integers to the int range. A last test switches to a locale with a decimal comma and
 * checks that both directions still use a point.
 */
#include "controls/KorvNumericInput.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <string>

namespace {

// Control characters as a typed character carries them: 8 is Backspace, 0x16 is Ctrl+V and 0x03 is
// Ctrl+C.
constexpr UINT kBackspace = 8;
constexpr UINT kCtrlV = 0x16;
constexpr UINT kCtrlC = 0x03;

// One typed character against the four filters; the fixed-decimals filter with 2 decimals.
struct FilterCase {
    const char* what;
    UINT character;
    std::u16string_view text;
    // Index in text where the character would be inserted; 0 is before the first character and
    // text.size() is after the last.
    int caret;
    // The four expected answers, in the order the test calls the filters.
    bool unsignedInteger;
    bool signedInteger;
    bool real;
    bool fixedReal;
};

class InputFilters : public testing::TestWithParam<FilterCase> {};

// Each case's description is streamed after a failed expectation so the failing row can be named.
TEST_P(InputFilters, DecideAsTheEditFamilyDoes) {
    const FilterCase& c = GetParam();
    EXPECT_EQ(AcceptsUnsignedIntegerChar(c.character), c.unsignedInteger) << c.what;
    // The unsigned filter above sees only the character, while these three also get the text and
    // caret and so can tell where a minus or point would fall.
    EXPECT_EQ(AcceptsSignedIntegerChar(c.character, c.text, c.caret), c.signedInteger) << c.what;
    EXPECT_EQ(AcceptsRealChar(c.character, c.text, c.caret), c.real) << c.what;
    // Every row runs this filter with 2 decimals. In "12.34", '7' at caret 5 or 4 would be a third
    // decimal and is refused, but at caret 0 or 2 it lands in the integer part and passes.
    EXPECT_EQ(AcceptsFixedRealChar(c.character, c.text, c.caret, 2), c.fixedReal) << c.what;
}

// Read across each row: Backspace and ASCII digits pass every filter. A minus passes only the
// three text-aware filters, and only at index 0 of a text with no minus. A point passes only the
// two real filters when the text has none. For fixed decimals the digits after the caret count as
// decimals: "1234" at caret 1 leaves 3 after the point and is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputFilters,
    testing::Values(
        FilterCase{"digit into empty text", '5', u"", 0, true, true, true, true},
        FilterCase{"backspace after full decimals", kBackspace, u"12.34", 5, true, true, true, true},
        FilterCase{"minus at the start", '-', u"12", 0, false, true, true, true},
        FilterCase{"minus into empty text", '-', u"", 0, false, true, true, true},
        FilterCase{"minus inside the number", '-', u"12", 1, false, false, false, false},
        FilterCase{"minus at the end", '-', u"12", 2, false, false, false, false},
        FilterCase{"second minus at the start", '-', u"-12", 0, false, false, false, false},
        FilterCase{"point at the end", '.', u"12", 2, false, false, true, true},
        FilterCase{"point with two digits after it", '.', u"1234", 2, false, false, true, true},
        FilterCase{"point with three digits after it", '.', u"1234", 1, false, false, true, false},
        FilterCase{"second point", '.', u"1.2", 3, false, false, false, false},
        FilterCase{"second point before the first", '.', u"12.3", 1, false, false, false, false},
        FilterCase{"digit after full decimals", '7', u"12.34", 5, true, true, true, false},
        FilterCase{"digit between full decimals", '7', u"12.34", 4, true, true, true, false},
        FilterCase{"digit at the start of full decimals", '7', u"12.34", 0, true, true, true, true},
        FilterCase{"digit just before the point", '7', u"12.34", 2, true, true, true, true},
        FilterCase{"digit after one decimal", '7', u"12.3", 4, true, true, true, true},
        FilterCase{"letter", 'a', u"12", 2, false, false, false, false},
        FilterCase{"exponent", 'e', u"12", 2, false, false, false, false},
        FilterCase{"plus sign", '+', u"", 0, false, false, false, false},
        FilterCase{"comma", ',', u"12", 2, false, false, false, false},
        FilterCase{"space", ' ', u"12", 2, false, false, false, false},
        FilterCase{"paste typed as a character", kCtrlV, u"12", 2, false, false, false, false},
        FilterCase{"copy typed as a character", kCtrlC, u"12", 2, false, false, false, false},
        FilterCase{"digit of another script", 0x0663, u"", 0, false, false, false, false}));

// With 6 decimals, "0.12345" at caret 7 holds five decimals, so a sixth digit passes, while
// "0.123456" at caret 8 refuses a seventh. With 0 decimals, caret 2 in "5." is after the point and
// refused, while caret 0 is before it and passes.
TEST(FixedDecimalsFilter, FollowsTheCountOfDecimals) {
    // Six decimals take a sixth digit after the point, but no seventh.
    EXPECT_TRUE(AcceptsFixedRealChar('1', u"0.12345", 7, 6));
    EXPECT_FALSE(AcceptsFixedRealChar('1', u"0.123456", 8, 6));
    // Without decimals no digit may follow a point.
    EXPECT_FALSE(AcceptsFixedRealChar('1', u"5.", 2, 0));
    EXPECT_TRUE(AcceptsFixedRealChar('1', u"5.", 0, 0));
}

struct FormatCase {
    // Formatted when the table is built, so a formatter that throws fails at instantiation rather
    // than inside the test body.
    std::string written;
    std::string expected;
};

class NumberFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(NumberFormats, WriteLikePrintf) {
    EXPECT_EQ(GetParam().written, GetParam().expected);
}

// FormatReal always writes six decimals, as %f does. FormatFixedReal rounds to its count: 1.5 with
// 0 decimals gives "2", and 0.1234567 with 6 gives "0.123457". 1e20 is written out in full rather
// than with an exponent.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberFormats,
    testing::Values(FormatCase{FormatInteger(0), "0"}, FormatCase{FormatInteger(-1), "-1"},
                    FormatCase{FormatInteger(INT_MIN), "-2147483648"},
                    FormatCase{FormatReal(3.14159), "3.141590"}, FormatCase{FormatReal(-0.5), "-0.500000"},
                    FormatCase{FormatFixedReal(3.14159, 2), "3.14"},
                    FormatCase{FormatFixedReal(2.0, 1), "2.0"}, FormatCase{FormatFixedReal(1.5, 0), "2"},
                    FormatCase{FormatFixedReal(0.1234567, 6), "0.123457"},
                    FormatCase{FormatFixedReal(1e20, 2), "100000000000000000000.00"}));

struct ParseCase {
    // Each text is read both ways, as an int and as a double.
    const char* text;
    int integer;
    double real;
};

class NumberParsing : public testing::TestWithParam<ParseCase> {};

TEST_P(NumberParsing, ReadsTheLeadingNumber) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(ParseInteger(c.text), c.integer) << c.text;
    EXPECT_DOUBLE_EQ(ParseReal(c.text), c.real) << c.text;
}

// Only the leading number is read. "12abc" gives 12 and "  -7" skips its spaces. The integer stops
// at the point ("1.75" gives 1), while the real takes an exponent ("1.5e2x" gives 150). A comma
// ends both ("3,25" gives 3). Out of range, the integer clamps to INT_MAX or INT_MIN while the
// real keeps the value. Empty text, letters and a lone minus give 0.
INSTANTIATE_TEST_SUITE_P(Cases, NumberParsing,
                         testing::Values(ParseCase{"", 0, 0.0}, ParseCase{"abc", 0, 0.0},
                                         ParseCase{"-", 0, 0.0}, ParseCase{"12abc", 12, 12.0},
                                         ParseCase{"  -7", -7, -7.0}, ParseCase{"1.75", 1, 1.75},
                                         ParseCase{".5", 0, 0.5}, ParseCase{"1.5e2x", 1, 150.0},
                                         ParseCase{"3,25", 3, 3.0},
                                         ParseCase{"99999999999", INT_MAX, 99999999999.0},
                                         ParseCase{"-99999999999", INT_MIN, -99999999999.0}));

// The desktop's locale writes a decimal comma; the edits never do.
TEST(NumberText, IgnoresTheDesktopsDecimalComma) {
    // Kept as a std::string because the pointer setlocale returns may be overwritten by the next
    // setlocale call.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // The test stops here when the locale is not installed; the locale is then unchanged, since
    // the call failed.
    ASSERT_NE(std::setlocale(LC_ALL, "ru_RU.UTF-8"), nullptr) << "the Russian locale must be generated";
    const std::string written = FormatFixedReal(2.5, 1);
    const double read = ParseReal("2.75");
    // Restored before the expectations, so the rest of the suite runs under the previous locale
    // whatever they find.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(written, "2.5");
    EXPECT_DOUBLE_EQ(read, 2.75);
}

} // namespace
