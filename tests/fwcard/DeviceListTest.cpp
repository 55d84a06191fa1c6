/*
 * Tests loading a device list from an INI-style file into DeviceRecord values, reading numbers in
 * decimal and two hexadecimal forms, and building the texts the form shows for a device. The
 * fixture writes the given text to DEV_LIST.dat in a temporary folder, and LoadDeviceList appends
 * one record per usable numbered section. The tests establish these rules: sections DEVICE_1 to
 * DEVICE_100 are taken in numeric order, sections without a non-empty NAME are dropped, missing
 * keys take fixed defaults that the shipped example spells out, and the first malformed number
 * throws EConvertError after the earlier devices have been kept.
 */
#include "fwcard/DeviceList.h"
#include "fwcard/Exceptions.h"
#include "platform/core/PrivateProfile.h"
#include "resources/ResourcePaths.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace fwcard;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class DeviceListTest : public testing::Test {
protected:
    // Each call overwrites the same file, and binary mode keeps the line endings exactly as given,
    // so both CRLF and LF lists can be tested.
    std::string WriteList(const std::string& text) {
        const std::string path = m_dir.File("DEV_LIST.dat");
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Any exception from the loader propagates to the test; tests that need the partly filled
    // vector call LoadDeviceList themselves.
    std::vector<DeviceRecord> Load(const std::string& text) {
        std::vector<DeviceRecord> devices;
        LoadDeviceList(WriteList(text), devices);
        return devices;
    }

    testsupport::TempDir m_dir;
};

std::vector<std::string> NamesOf(const std::vector<DeviceRecord>& devices) {
    std::vector<std::string> names;
    for (const DeviceRecord& device : devices)
        names.push_back(device.Name);
    return names;
}

// The result follows the section numbers, not the file order. DEVICE_101 lies past the hundredth
// and is ignored, DEVICE_2 has no NAME and DEVICE_4 has an empty one, so both are skipped.
TEST_F(DeviceListTest, ReadsNumberedSectionsInOrderUpToTheHundredth) {
    const auto devices = Load("[DEVICE_3]\r\nNAME=third\r\n"
                              "[DEVICE_101]\r\nNAME=beyond the list\r\n"
                              "[DEVICE_1]\r\nNAME=first\r\n"
                              "[DEVICE_2]\r\nHCLASS=5\r\n"
                              "[DEVICE_4]\r\nNAME=\r\n"
                              "[DEVICE_100]\r\nNAME=last\r\n");
    EXPECT_THAT(NamesOf(devices), ElementsAre("first", "third", "last"));
}

TEST_F(DeviceListTest, MissingKeysTakeTheCommonProcessorsValues) {
    const auto devices = Load("[DEVICE_1]\nNAME=dsPIC\n");
    ASSERT_EQ(1u, devices.size());
    const DeviceRecord& device = devices.front();
    EXPECT_EQ(0, device.HClass);
    EXPECT_EQ(1, device.HRel);
    EXPECT_EQ(1, device.SVer);
    // Size is End - Base + 1, for example 0x17FFE - 0 + 1 = 0x17FFF, and 0x7FFFFE - 0x7FF000 + 1 =
    // 0xFFF.
    const auto range = [](const DeviceRange& r) { return std::vector<std::int32_t>{r.Base, r.End, r.Size}; };
    EXPECT_THAT(range(device.Flash), ElementsAre(0, 0x17FFE, 0x17FFF));
    EXPECT_THAT(range(device.FlashApp), ElementsAre(0, 0x17FFE, 0x17FFF));
    EXPECT_THAT(range(device.Eeprom), ElementsAre(0x7FF000, 0x7FFFFE, 0xFFF));
    EXPECT_THAT(range(device.EepromApp), ElementsAre(0x7FF000, 0x7FFFFE, 0xFFF));
    EXPECT_THAT(range(device.Config), ElementsAre(0xF80000, 0xF8000E, 0xF));
}

TEST_F(DeviceListTest, TheShippedListHoldsOneExampleThatSpellsOutEveryMissingKeysValue) {
    std::vector<DeviceRecord> shipped;
    LoadDeviceList(TAVIK_EXAMPLE_DEVICE_LIST, shipped);
    ASSERT_EQ(1u, shipped.size());
    const auto fields = [](const DeviceRecord& d) {
        std::vector<std::int32_t> values{d.HClass, d.HRel, d.SVer};
        for (const DeviceRange& r : {d.Flash, d.FlashApp, d.Eeprom, d.EepromApp, d.Config})
            values.insert(values.end(), {r.Base, r.End, r.Size});
        return values;
    };
    // A record built from NAME alone holds only defaults, so equal fields show that the example's
    // explicit values are exactly those defaults.
    const std::vector<DeviceRecord> named = Load("[DEVICE_1]\nNAME=x\n");
    EXPECT_EQ(fields(named.front()), fields(shipped.front()));
    EXPECT_FALSE(shipped.front().Name.empty());

    // Every key must be present in the shipped file itself, so its equality with the defaults is
    // not just the defaults filling gaps.
    for (const char* key :
         {"HCLASS", "HREL", "SVER", "FLASH_BASE", "FLASH_END", "FLASH_APP_BASE", "FLASH_APP_END",
          "EEPROM_BASE", "EEPROM_END", "EEPROM_APP_BASE", "EEPROM_APP_END", "CONFIG_BASE", "CONFIG_END"}) {
        std::string value;
        EXPECT_TRUE(platform::ReadProfileString(TAVIK_EXAMPLE_DEVICE_LIST, "DEVICE_1", key, "", value))
            << key;
    }
}

// Spaces around the name are trimmed. HCLASS 0x105 keeps its low byte, 5, and SVER 258 = 0x102
// keeps 2. The sizes trace as 0x200 - 0x100 + 1 = 0x101, 511 - 0x180 + 1 = 0x80, 0x10FF - 0x1000 +
// 1 = 0x100 and 0x3001 - 0x3000 + 1 = 2.
TEST_F(DeviceListTest, ReadsEveryKeyAndKeepsTheLowByteOfTheVersions) {
    const auto devices =
        Load("[DEVICE_7]\nNAME = board 7 \nHCLASS=0x105\nHREL=$2\nSVER=258\n"
             "FLASH_BASE=$100\nFLASH_END=0x200\nFLASH_APP_BASE=0x180\nFLASH_APP_END=511\n"
             "EEPROM_BASE=0x1000\nEEPROM_END=0x10FF\nEEPROM_APP_BASE=0x1010\nEEPROM_APP_END=0x101F\n"
             "CONFIG_BASE=0x3000\nCONFIG_END=0x3001\n");
    ASSERT_EQ(1u, devices.size());
    const DeviceRecord& d = devices.front();
    EXPECT_EQ("board 7", d.Name);
    EXPECT_EQ(5, d.HClass);
    EXPECT_EQ(2, d.HRel);
    EXPECT_EQ(2, d.SVer);
    EXPECT_EQ(0x100, d.Flash.Base);
    EXPECT_EQ(0x101, d.Flash.Size);
    EXPECT_EQ(0x80, d.FlashApp.Size);
    EXPECT_EQ(0x100, d.Eeprom.Size);
    EXPECT_EQ(0x10, d.EepromApp.Size);
    EXPECT_EQ(2, d.Config.Size);
}

// The first name is converted from the older tools' single-byte encoding to the UTF-8 text
// expected below, and the 250-character name is cut to its first 200 characters.
TEST_F(DeviceListTest, TakesNamesOfTheOlderToolsFromTheirCodePageAndCutsThemTo200Characters) {
    const auto devices = Load("[DEVICE_1]\nNAME=\xD0\xE5\xE3\xE8\xF1\xF2\xF0\xE0\xF2\xEE\xF0\n"
                              "[DEVICE_2]\nNAME=" +
                              std::string(250, 'x') + "\n");
    ASSERT_EQ(2u, devices.size());
    EXPECT_EQ("Регистратор", devices[0].Name);
    EXPECT_EQ(std::string(200, 'x'), devices[1].Name);
}

// Loading stops at the bad value: DEVICE_1 is already appended and stays, and DEVICE_3 is never
// read. The message carries the section, the key and the raw text.
TEST_F(DeviceListTest, AMalformedNumberNamesItsPlaceAndKeepsTheDevicesBeforeIt) {
    std::vector<DeviceRecord> devices;
    const std::string path = WriteList("[DEVICE_1]\nNAME=good\n[DEVICE_2]\nNAME=bad\nEEPROM_END=0x7FFFFG\n"
                                       "[DEVICE_3]\nNAME=after\n");
    try {
        LoadDeviceList(path, devices);
        FAIL() << "the malformed number was taken";
    } catch (const EConvertError& error) {
        EXPECT_THAT(error.what(),
                    AllOf(HasSubstr("DEVICE_2"), HasSubstr("EEPROM_END"), HasSubstr("0x7FFFFG")));
    }
    EXPECT_THAT(NamesOf(devices), ElementsAre("good"));
}

// A missing file is not an error: the vector simply stays empty.
TEST_F(DeviceListTest, AMissingListHasNoDevices) {
    std::vector<DeviceRecord> devices;
    LoadDeviceList(m_dir.File("DEV_LIST.dat"), devices);
    EXPECT_TRUE(devices.empty());
}

// A sign may precede the $ form too, so -$10 gives -16. The hexadecimal 0xFFFFFFFF fits in 32 bits
// and wraps to -1, while the decimal 2147483648 is refused.
TEST(DeviceNumberTest, ReadsDecimalAndBothHexadecimalForms) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"0", 0},
        {"98303", 98303},
        {"-12", -12},
        {"+7", 7},
        {"0x17FFE", 0x17FFE},
        {"0Xff", 255},
        {"$7FF000", 0x7FF000},
        {"-$10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"0xFFFFFFFF", -1},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(value, ParseDeviceNumber(text)) << text;
}

// The refused texts are empty input, bare prefixes, trailing garbage, a fraction, an inner space,
// a doubled sign, a sign after $, a decimal above INT32_MAX and a hexadecimal value wider than 32
// bits.
TEST(DeviceNumberTest, RefusesEveryOtherText) {
    for (const char* text :
         {"", "-", "0x", "$", "12a", "0x1G", "1.5", "2147483648", "0x100000000", "1 2", "--1", "$-1", "x10"})
        EXPECT_THROW(ParseDeviceNumber(text), EConvertError) << '"' << text << '"';
}

// Address cells are uppercase hexadecimal of at least six digits, widened to eight when needed;
// with the second argument set, the signed decimal value follows in parentheses.
TEST(DeviceTextTest, ItemTextAndAddressCells) {
    DeviceRecord device;
    device.Name = "dsPIC30F6014";
    device.HClass = 0;
    device.HRel = 3;
    device.SVer = 255;
    EXPECT_EQ("dsPIC30F6014 HClass=0 HRel=3 Sver=255", DeviceItemText(device));

    EXPECT_EQ("0x000000", FormatAddressCell(0, false));
    EXPECT_EQ("0x017FFE", FormatAddressCell(0x17FFE, false));
    EXPECT_EQ("0x017FFF (98303)", FormatAddressCell(0x17FFF, true));
    EXPECT_EQ("0x12345678", FormatAddressCell(0x12345678, false));
    EXPECT_EQ("0xFFFFFFFF (-1)", FormatAddressCell(-1, true));
}

} // namespace
