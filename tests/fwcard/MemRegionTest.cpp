/*
 * Checks TdsPicMemRegion, which holds one memory of a device (flash, data EEPROM or configuration)
 * between the Base and End of a DeviceRange. It loads that memory from an Intel-HEX file and
 * checks the loaded span against an application window. It also checks LoadDeviceRegions, which
 * refuses device ranges outside the processor's addresses. A region's image byte address is twice
 * its device address. An instruction takes 4 image bytes and two device addresses. A data word
 * also takes 4 image bytes, of which only the low two are stored. Tests follow the region's call
 * order: construct it, optionally set the program space end, load, set the window base and end,
 * then call CheckWindow or read back the span, counts and copy. Images are built by hand through
 * HexLine and HexImageAt and, where objcopy is installed, by objcopy.
 */
#include "fwcard/DeviceImage.h"
#include "fwcard/DsPicMemRegion.h"
#include "fwcard/Exceptions.h"
#include "tests/support/HexFileText.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace fwcard;
using testsupport::HexImageAt;
using testsupport::HexLine;
using testsupport::kHexEndOfFile;

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Bytes = std::vector<std::uint8_t>;

// The memories of a device with the device list's default ranges.
constexpr DeviceRange kFlash{0x000000, 0x017FFE, 0x017FFF};
constexpr DeviceRange kEeprom{0x7FF000, 0x7FFFFE, 0x001000};
constexpr DeviceRange kConfig{0xF80000, 0xF8000E, 0x00000F};

// The image bytes of instructions: 4 each, low byte first, the fourth byte zero.
Bytes Instructions(const std::vector<std::uint32_t>& codes) {
    // For example, 0x042344 gives the bytes 44 23 04 00.
    Bytes bytes;
    for (const std::uint32_t code : codes)
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(code >> 8),
                                   static_cast<std::uint8_t>(code >> 16), 0});
    return bytes;
}

// The image bytes of a data EEPROM or configuration word: the word, low byte first, and two zero bytes.
Bytes DataWord(std::uint16_t word) {
    // For example, 0x3412 gives the bytes 12 34 00 00.
    return {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8), 0, 0};
}

// The message of the E that action throws, or "" when it throws none.
template <class E, class Action>
std::string ErrorText(Action action) {
    // An exception other than E is not caught here; it leaves the lambda and fails the test.
    try {
        action();
    } catch (const E& error) {
        return error.what();
    }
    return "";
}

// The exit status of objcopy run with arguments, its output dropped, or nothing when it is not installed.
std::optional<int> RunObjcopy(std::vector<std::string> arguments) {
    // argv points into the strings of this local copy, so the copy has to outlive the spawn.
    arguments.insert(arguments.begin(), "objcopy");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output is dropped; objcopy's error output still reaches the test log.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // posix_spawnp searches PATH, so an error here means objcopy could not be started at all; a
    // run that fails or is killed gives -1 or its exit status instead.
    const int error = posix_spawnp(&child, "objcopy", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return std::nullopt;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

class MemRegionTest : public ::testing::Test {
protected:
    // A new file in the test's folder holding text.
    std::string WriteFile(const std::string& text) {
        // Each call numbers its file (image0, image1, …), so files written within one test never
        // overwrite each other.
        const std::string path = m_dir.File("image" + std::to_string(m_files++));
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The region is returned after loading, so any exception from LoadFromHex reaches the caller.
    static TdsPicMemRegion Loaded(const DeviceRange& range, bool program, const std::string& path) {
        TdsPicMemRegion region(range, program);
        region.LoadFromHex(path);
        return region;
    }

    testsupport::TempDir m_dir;
    int m_files = 0;
};

// Images written by a tool of their own, so that the reader is not only checked against its own idea of the
// format.
class MemRegionObjcopyTest : public MemRegionTest {
protected:
    void SetUp() override {
        // The run is skipped only when objcopy cannot be started; a failing --version still counts
        // as installed.
        if (!RunObjcopy({"--version"}))
            GTEST_SKIP() << "objcopy is not installed";
    }

    // The Intel-HEX file objcopy writes for bytes placed at byteAddress.
    std::string ObjcopyHex(const Bytes& bytes, std::uint32_t byteAddress) {
        // The bytes go to a binary file, and objcopy writes its Intel-HEX form beside it with
        // ".hex" added, shifted by byteAddress.
        const std::string binary = WriteFile(std::string(bytes.begin(), bytes.end()));
        const std::string hex = binary + ".hex";
        // A failed conversion is recorded as a test failure, but the path is returned all the
        // same.
        EXPECT_EQ(0, RunObjcopy({"-I", "binary", "-O", "ihex", "--change-addresses",
                                 std::to_string(byteAddress), binary, hex}));
        return hex;
    }
};

TEST_F(MemRegionObjcopyTest, LoadsAProgramImageAndLeavesTheDataRegionsEmpty) {
    std::vector<std::uint32_t> codes{0x042344, 0x000001}; // goto 0x012344
    for (std::uint32_t i = 2; i < 300; ++i)
        codes.push_back(i * 0x010307 & 0xFFFFFF);
    const Bytes image = Instructions(codes);
    const std::string hex = ObjcopyHex(image, 0);

    TdsPicMemRegion flash = Loaded(kFlash, true, hex);
    EXPECT_EQ(0, flash.Lowest());
    // The 300 instructions take two device addresses each, so the span is 0 to 599 over 600 units.
    // ImageBytes counts 3 bytes per instruction, 900, since the fourth byte is always zero.
    EXPECT_EQ(599, flash.Highest());
    EXPECT_EQ(600, flash.UsedUnits());
    EXPECT_EQ(900, flash.ImageBytes());
    EXPECT_EQ(0x012344u, flash.EntryAddress());
    // Two bytes per unit give 1200 bytes, the whole 4-byte-per-instruction image with its zero
    // bytes.
    Bytes copy(2 * static_cast<std::size_t>(flash.UsedUnits()));
    EXPECT_EQ(copy.size(), flash.CopyImage(copy, flash.Lowest(), flash.Highest()));
    EXPECT_EQ(image, copy);

    for (const DeviceRange& range : {kEeprom, kConfig}) {
        // The flash image lies far below the EEPROM and configuration image addresses, so these
        // regions load nothing: Lowest and Highest both give Base, and UsedUnits is 0.
        TdsPicMemRegion empty = Loaded(range, false, hex);
        EXPECT_EQ(range.Base, empty.Lowest());
        EXPECT_EQ(range.Base, empty.Highest());
        EXPECT_EQ(0, empty.UsedUnits());
        // Nothing loaded is nothing to check, even against a window its base lies outside.
        empty.SetAppBase(0);
        empty.SetAppEnd(0x017FFE);
        EXPECT_NO_THROW(empty.CheckWindow("EEPROM"));
    }
}

TEST_F(MemRegionObjcopyTest, LoadsDataMemoriesUpToTheirLastWord) {
    // The configuration image lies at 0x1F00000, reached through the extended linear address 01F0.
    for (const DeviceRange& range : {kEeprom, kConfig}) {
        Bytes image;
        Bytes expected;
        // There is one word at every even address from Base to End. Its value is the address times
        // 0x9E37 plus 0x1234, cut to 16 bits, so each word differs from its neighbours.
        for (int address = range.Base; address <= range.End; address += 2) {
            const auto word =
                static_cast<std::uint16_t>(static_cast<std::uint32_t>(address) * 0x9E37u + 0x1234u);
            const Bytes bytes = DataWord(word);
            image.insert(image.end(), bytes.begin(), bytes.end());
            expected.insert(expected.end(), bytes.begin(), bytes.begin() + 2);
        }
        TdsPicMemRegion region =
            Loaded(range, false, ObjcopyHex(image, 2 * static_cast<std::uint32_t>(range.Base)));
        EXPECT_EQ(range.Base, region.Lowest());
        // The last word at End also fills End + 1, its high address.
        EXPECT_EQ(range.End + 1, region.Highest());
        // Only the low two bytes of each word count. EEPROM's 2048 words give 4096 bytes, and the
        // configuration's 8 words give 16.
        ASSERT_EQ(static_cast<int>(expected.size()), region.ImageBytes());
        Bytes copy(expected.size());
        EXPECT_EQ(copy.size(), region.CopyImage(copy, region.Lowest(), region.Highest()));
        EXPECT_EQ(expected, copy);
        EXPECT_EQ(0u, region.EntryAddress());

        region.SetAppBase(static_cast<std::uint32_t>(range.Base));
        region.SetAppEnd(static_cast<std::uint32_t>(range.End));
        EXPECT_NO_THROW(region.CheckWindow("CONFIG"));
    }
}

TEST_F(MemRegionObjcopyTest, RefusesSegmentAddressingThatWouldShiftTheImage) {
    // Between 64 KiB and 1 MiB objcopy reaches its addresses through segment address records.
    const std::string hex = ObjcopyHex(Instructions({0x000000, 0x123456}), 0x10000);
    TdsPicMemRegion flash(kFlash, true);
    EXPECT_THAT(ErrorText<EConvertError>([&] { flash.LoadFromHex(hex); }),
                AllOf(HasSubstr("строке 1 "), HasSubstr("тип 02")));
}

TEST_F(MemRegionTest, StoresOnlyTheWholeInstructionsOfARecord) {
    // Six data bytes make one whole instruction and two bytes left over, which do not make
    // another.
    const std::string hex = WriteFile(HexLine(0x00, 0, {0x01, 0x02, 0x03, 0x00, 0xAA, 0xBB}) + kHexEndOfFile);
    TdsPicMemRegion flash = Loaded(kFlash, true, hex);
    EXPECT_EQ(0x0201, flash.WordAt(0));
    // A flash word nothing was loaded into reads 0xFFFF.
    EXPECT_EQ(0xFFFF, flash.WordAt(2));
    EXPECT_EQ(1, flash.Highest());
    EXPECT_EQ(3, flash.ImageBytes());
    Bytes copy(8, 0x55);
    // The copy over the span 0–1 writes the instruction's four bytes and leaves the rest of the
    // buffer as it was.
    EXPECT_EQ(4u, flash.CopyImage(copy, flash.Lowest(), flash.Highest()));
    EXPECT_THAT(copy, ElementsAre(0x01, 0x02, 0x03, 0x00, 0x55, 0x55, 0x55, 0x55));
}

TEST_F(MemRegionTest, ExtendedLinearAddressMovesDataToConfigurationMemory) {
    Bytes words = DataWord(0x3412);
    const Bytes second = DataWord(0x7856);
    words.insert(words.end(), second.begin(), second.end());
    // Upper address 01F0 puts record address 0 at byte 0x1F00000, device address 0xF80000. The two
    // words fill 0xF80000 to 0xF80003.
    const std::string hex = WriteFile(":0200000401F009\r\n" + HexLine(0x00, 0, words) + kHexEndOfFile);

    TdsPicMemRegion config = Loaded(kConfig, false, hex);
    EXPECT_EQ(0xF80000, config.Lowest());
    EXPECT_EQ(0xF80003, config.Highest());
    EXPECT_EQ(0x3412, config.WordAt(0xF80000));
    Bytes copy(static_cast<std::size_t>(config.ImageBytes()));
    EXPECT_EQ(4u, config.CopyImage(copy, config.Lowest(), config.Highest()));
    EXPECT_THAT(copy, ElementsAre(0x12, 0x34, 0x56, 0x78));

    // The same file gives flash nothing, since all its data lies at configuration addresses.
    TdsPicMemRegion flash = Loaded(kFlash, true, hex);
    EXPECT_EQ(0, flash.UsedUnits());
    EXPECT_EQ(0xFFFF, flash.WordAt(0));
}

// The user is told why the image did not open, under the line that names it.
TEST_F(MemRegionTest, RefusesFilesThatCannotBeRead) {
    TdsPicMemRegion flash(kFlash, true);
    const std::string missing = m_dir.File("missing.hex");
    // A missing file gives a fixed reason line under the line naming the file.
    EXPECT_EQ(ErrorText<EFileStreamError>([&] { flash.LoadFromHex(missing); }),
              "Не удаётся открыть файл «" + missing + "»\nФайл не найден.");
    // A folder gives the system's text for EISDIR as the reason.
    EXPECT_EQ(ErrorText<EFileStreamError>([&] { flash.LoadFromHex(m_dir.Path()); }),
              "Не удаётся открыть файл «" + m_dir.Path() + "»\n" + std::strerror(EISDIR));

    // A letter in the address makes the file fail as a conversion error rather than as a stream
    // error.
    const std::string nonHexAddress = WriteFile(":04G0000001020304F6\r\n" + kHexEndOfFile);
    EXPECT_THROW(flash.LoadFromHex(nonHexAddress), EConvertError);
}

TEST_F(MemRegionTest, RefusesAFileWithoutData) {
    // An empty file, an end record alone, an address record before the end record and an empty
    // data record all load nothing, and each is refused as a file without data.
    const std::string files[] = {"", kHexEndOfFile, ":0200000401F009\r\n" + kHexEndOfFile,
                                 HexLine(0x00, 0, {}) + kHexEndOfFile};
    for (const std::string& text : files) {
        TdsPicMemRegion flash(kFlash, true);
        EXPECT_THAT(ErrorText<EConvertError>([&] { flash.LoadFromHex(WriteFile(text)); }),
                    HasSubstr("не содержит данных"))
            << text;
    }
}

TEST_F(MemRegionTest, KeepsProgramDataBetweenFlashAndEepromAsideAndRefusesItInTheCheck) {
    struct Case {
        std::uint32_t address;
        int instructions;
        const char* refusedSection; // null when the data is not the program region's business
    };
    // The window is compared against the address of the last word, not its last address. With the
    // program space ending at 0x7FEFFF, only data between the end of flash and that address is
    // kept aside. At 0x7FF000 and above the data is neither stored nor refused. For 0x7FEFFE the
    // second instruction would fall at 0x7FF000, so the section refused stops at 0x7FEFFF.
    const Case cases[] = {
        {0x018000, 2, "0x018000-0x018003"},
        {0x017FFC, 3, "0x018000-0x018001"}, // the record runs past the end
        {0x7FEFFE, 2, "0x7feffe-0x7fefff"}, // the second instruction would be the first EEPROM word
        {0x7FF000, 2, nullptr},
        {0x800000, 2, nullptr},
        {0xFF0000, 1, nullptr},
    };
    for (const Case& c : cases) {
        const std::string hex =
            WriteFile(HexImageAt(0, Instructions({0x040100, 0})) +
                      HexImageAt(c.address, Instructions(std::vector<std::uint32_t>(
                                                static_cast<std::size_t>(c.instructions), 0x123456))) +
                      kHexEndOfFile);
        TdsPicMemRegion flash(kFlash, true);
        // This must be set before loading, because loading is where data is sorted into flash,
        // data past the end, or neither.
        flash.SetProgramSpaceEnd(kEeprom.Base - 1);
        flash.SetAppBase(kFlash.Base);
        flash.SetAppEnd(kFlash.End);
        // Loading only tells what the file holds; the image info shows it.
        ASSERT_NO_THROW(flash.LoadFromHex(hex)) << std::hex << c.address;
        EXPECT_EQ(0, flash.Lowest());
        const std::string error = ErrorText<ENotInWindow>([&] { flash.CheckWindow("FLASH"); });
        if (c.refusedSection) {
            ASSERT_TRUE(flash.DataPastEnd()) << std::hex << c.address;
            EXPECT_EQ(
                std::string("Секция FLASH образа загрузки не совпадает с заданной областью памяти процессора"
                            "\n\rОбласть памяти: 0x000000-0x017ffe   Секция образа: ") +
                    c.refusedSection,
                error);
        } else {
            EXPECT_FALSE(flash.DataPastEnd()) << std::hex << c.address;
            EXPECT_EQ("", error) << std::hex << c.address;
        }
        // The two instructions at 0 give Highest 3. The straddling record also fills
        // 0x017FFC–0x017FFF.
        EXPECT_EQ(c.address == 0x017FFC ? 0x017FFF : 3, flash.Highest()) << std::hex << c.address;
    }
}

TEST_F(MemRegionTest, DataPastFlashSpansEveryRecordThatHoldsSomeAndIsRefusedWithoutDataInFlash) {
    const std::string hex =
        WriteFile(HexImageAt(0x018100, Instructions({1, 2})) + HexImageAt(0x018000, Instructions({3})) +
                  HexImageAt(0x020000, Instructions({4})) + kHexEndOfFile);
    TdsPicMemRegion flash(kFlash, true);
    flash.SetProgramSpaceEnd(kEeprom.Base - 1);
    flash.LoadFromHex(hex);
    // No data falls in flash, yet the check below still refuses the file.
    EXPECT_EQ(0, flash.UsedUnits());
    ASSERT_TRUE(flash.DataPastEnd());
    EXPECT_EQ(0x018000, flash.DataPastEnd()->First);
    EXPECT_EQ(0x020001, flash.DataPastEnd()->Last);
    flash.SetAppBase(kFlash.Base);
    // A window the device list set past the end of flash does not let such data through.
    flash.SetAppEnd(0x7FEFFE);
    EXPECT_THAT(ErrorText<ENotInWindow>([&] { flash.CheckWindow("FLASH"); }),
                HasSubstr("Секция образа: 0x018000-0x020001"));

    // A new load starts the aside span afresh, so a file with flash data alone clears it.
    flash.LoadFromHex(WriteFile(HexImageAt(0, Instructions({5})) + kHexEndOfFile));
    EXPECT_FALSE(flash.DataPastEnd());
}

TEST_F(MemRegionTest, ARecordThatStraddlesTheRegionsEdgeLoadsTheWordsInside) {
    // Each 4-byte group is tested on its own: the words outside are neither stored nor counted, so the image
    // copied out has exactly the size the loaded span gives it.
    constexpr DeviceRange kSmall{0x000100, 0x00010E, 0x00000F};
    struct Case {
        bool program;
        std::uint32_t recordStart;
        int words;
        int lowest;
        int highest;
        int firstWordValue; // the value of the word stored at lowest: record word number + 1
    };
    // For example, for a program record at 0x0000FC the first instruction covers 0xFC–0xFD and the
    // second 0xFE–0xFF, both outside. The third, with value 3, lands at 0x100 and gives a span of
    // 0x100–0x101. For the data record at 0xFE, word 1 is outside, words 2 to 9 fill 0x100–0x10E
    // and word 10 falls past the end.
    const Case cases[] = {
        {true, 0x00010C, 3, 0x00010C, 0x00010F, 1},   // runs past the end
        {false, 0x00010C, 3, 0x00010C, 0x00010F, 1},  // runs past the end
        {true, 0x0000FC, 3, 0x000100, 0x000101, 3},   // begins before the start
        {false, 0x0000FC, 4, 0x000100, 0x000103, 3},  // begins before the start
        {false, 0x0000FE, 10, 0x000100, 0x00010F, 2}, // covers the region and more on both sides
    };
    for (const Case& c : cases) {
        Bytes record;
        for (int word = 1; word <= c.words; ++word) {
            const Bytes bytes = c.program ? Instructions({static_cast<std::uint32_t>(word)})
                                          : DataWord(static_cast<std::uint16_t>(word));
            record.insert(record.end(), bytes.begin(), bytes.end());
        }
        TdsPicMemRegion region =
            Loaded(kSmall, c.program, WriteFile(HexImageAt(c.recordStart, record) + kHexEndOfFile));
        EXPECT_EQ(c.lowest, region.Lowest()) << std::hex << c.recordStart;
        EXPECT_EQ(c.highest, region.Highest()) << std::hex << c.recordStart;
        EXPECT_EQ(c.firstWordValue, region.WordAt(c.lowest)) << std::hex << c.recordStart;

        // A program region copies 2 bytes per unit, and a data region copies its image bytes.
        const std::size_t size = c.program ? 2 * static_cast<std::size_t>(region.UsedUnits())
                                           : static_cast<std::size_t>(region.ImageBytes());
        Bytes copy(size);
        EXPECT_EQ(size, region.CopyImage(copy, region.Lowest(), region.Highest()))
            << std::hex << c.recordStart;
        region.SetAppBase(static_cast<std::uint32_t>(kSmall.Base));
        region.SetAppEnd(static_cast<std::uint32_t>(kSmall.End));
        EXPECT_NO_THROW(region.CheckWindow("REGION")) << std::hex << c.recordStart;
    }
}

TEST_F(MemRegionTest, ARecordThatStartsInsideAWordIsRefusedNotShifted) {
    const Bytes instructions = Instructions({0x040100, 0x000000});
    const std::string aligned = WriteFile(HexLine(0x00, 0x0000, instructions) + kHexEndOfFile);
    // At an aligned address the instruction's low word is stored as is.
    EXPECT_EQ(0x0100, Loaded(kFlash, true, aligned).WordAt(0));

    for (const std::uint16_t address : {0x0002, 0x0001, 0x0006}) {
        const std::string hex =
            WriteFile(":020000040000FA\r\n" + HexLine(0x00, address, instructions) + kHexEndOfFile);
        for (const bool program : {true, false}) {
            // Flash and a small data region at 0 both refuse the record, so the rule does not
            // depend on the kind of memory.
            TdsPicMemRegion region(program ? kFlash : DeviceRange{0, 0xFE, 0xFF}, program);
            EXPECT_THAT(ErrorText<EConvertError>([&] { region.LoadFromHex(hex); }),
                        AllOf(HasSubstr("строке 2 "), HasSubstr("внутри слова")))
                << address;
        }
    }
}

TEST_F(MemRegionTest, RefusesAFileCutBeforeItsEndRecordNamingItsLastRecord) {
    const std::string program = HexImageAt(0, Instructions({0x040100, 0}));
    struct Case {
        std::string text;
        const char* line; // null when the file is whole
    };
    const Case cases[] = {
        {program, "строке 2 "},
        {program + "\r\n\r\n", "строке 2 "},
        {program + HexImageAt(0x7FF000, DataWord(0x1234)), "строке 4 "},
        {program + ":020000040000FA\r\n", "строке 3 "},
        {program + kHexEndOfFile.substr(0, 11), nullptr},
        {program + kHexEndOfFile + HexImageAt(0x100, Instructions({1})), nullptr},
    };
    for (const Case& c : cases) {
        TdsPicMemRegion flash(kFlash, true);
        const std::string error = ErrorText<EConvertError>([&] { flash.LoadFromHex(WriteFile(c.text)); });
        if (c.line) {
            EXPECT_THAT(error, AllOf(HasSubstr(c.line), HasSubstr("конца файла (тип 01)"))) << c.text;
        } else {
            EXPECT_EQ("", error) << c.text;
            EXPECT_EQ(3, flash.Highest()) << c.text;
        }
    }
}

TEST_F(MemRegionTest, WindowCheckNamesTheWindowAndTheImage) {
    std::vector<std::uint32_t> codes(0x40, 0x000000);
    TdsPicMemRegion flash =
        Loaded(kFlash, true, WriteFile(HexImageAt(0, Instructions(codes)) + kHexEndOfFile));
    flash.SetAppBase(0x000100);
    flash.SetAppEnd(0x017FFE);
    // The message gives the window and the loaded span as six lower-case hex digits. The 0x40
    // instructions at 0 span 0x000000–0x00007f, below the window base 0x100.
    EXPECT_EQ("Секция FLASH образа загрузки не совпадает с заданной областью памяти процессора\n\r"
              "Область памяти: 0x000100-0x017ffe   Секция образа: 0x000000-0x00007f",
              ErrorText<ENotInWindow>([&] { flash.CheckWindow("FLASH"); }));
}

TEST_F(MemRegionTest, WindowCheckComparesTheAddressOfTheLastWord) {
    struct Case {
        DeviceRange range;
        bool program;
        std::uint32_t firstWord;
        std::uint32_t lastWord;
        std::uint32_t appBase;
        std::uint32_t appEnd;
        bool passes;
    };
    // For flash, the last instruction at 0x017FFE fills up to 0x017FFF but still passes a window
    // ending at 0x017FFE. A window ending one word earlier, or a first word below the window base,
    // fails. For configuration, a single word serves as both first and last word.
    const Case cases[] = {
        {kFlash, true, 0x000100, 0x017FFE, 0x000100, 0x017FFE, true},
        {kFlash, true, 0x000100, 0x017FFE, 0x000100, 0x017FFC, false},
        {kFlash, true, 0x0000FE, 0x000200, 0x000100, 0x017FFE, false},
        {kEeprom, false, 0x7FF000, 0x7FFFFE, 0x7FF000, 0x7FFFFE, true},
        {kEeprom, false, 0x7FF000, 0x7FFFFE, 0x7FF800, 0x7FFFFE, false},
        {kConfig, false, 0xF8000E, 0xF8000E, 0xF80000, 0xF8000E, true},
        {kConfig, false, 0xF80000, 0xF8000E, 0xF80000, 0xF8000C, false},
    };
    for (const Case& c : cases) {
        const Bytes word = c.program ? Instructions({0x000000}) : DataWord(0);
        const std::string hex =
            WriteFile(HexImageAt(c.firstWord, word) + HexImageAt(c.lastWord, word) + kHexEndOfFile);
        TdsPicMemRegion region = Loaded(c.range, c.program, hex);
        region.SetAppBase(c.appBase);
        region.SetAppEnd(c.appEnd);
        if (c.passes)
            EXPECT_NO_THROW(region.CheckWindow("REGION")) << std::hex << c.lastWord << " in " << c.appEnd;
        else
            EXPECT_THROW(region.CheckWindow("REGION"), ENotInWindow)
                << std::hex << c.lastWord << " in " << c.appEnd;
    }
}

TEST_F(MemRegionTest, ReadsAndWritesNothingOutsideItsCells) {
    // The region covers 0x100–0x10E. Writes at 0xFE and 0x110 fall outside it, change nothing, and
    // read back as 0.
    TdsPicMemRegion region({0x000100, 0x00010E, 0x00000F}, false);
    region.SetLowWord(0x00010E, 0xBBAA);
    region.SetLowWord(0x0000FE, 0x1111);
    region.SetHighWord(0x000110, 0x2222);
    EXPECT_EQ(0xAA, region.ByteAt(0x00010E));
    EXPECT_EQ(0xBB, region.ByteAt(0x00010F));
    EXPECT_EQ(0, region.ByteAt(0x0000FF));
    EXPECT_EQ(0, region.WordAt(0x0000FE));
    EXPECT_EQ(0, region.WordAt(0x000110));
    EXPECT_EQ(0u, region.EntryAddress());

    Bytes copy(8, 0x55);
    // Of the four bytes copied from 0x10E to 0x111, the word at 0x110 lies outside and comes out
    // as zeros.
    EXPECT_EQ(4u, region.CopyImage(copy, 0x00010E, 0x000111));
    EXPECT_THAT(copy, ElementsAre(0xAA, 0xBB, 0, 0, 0x55, 0x55, 0x55, 0x55));

    TdsPicMemRegion program({0x000100, 0x00010E, 0x00000F}, true);
    program.SetLowWord(0x000100, 0x0004);
    // A low word of 4 at the region's base does not make an entry address.
    EXPECT_EQ(0u, program.EntryAddress());
    EXPECT_EQ(4u, program.CopyImage(copy, 0x00010E, 0x000111));
    // A range wholly outside the region copies nothing.
    EXPECT_EQ(0u, program.CopyImage(copy, 0x000110, 0x000111));
}

TEST(DeviceRegionsTest, ARangeBeyondTheProcessorsAddressesIsRefusedBeforeAnythingIsReserved) {
    const testsupport::TempDir folder;
    const std::string hexPath = folder.File("image.hex");
    std::ofstream(hexPath, std::ios::binary)
        << HexImageAt(0, Instructions({0x040100, 0x000000})) << kHexEndOfFile;
    // Each case below replaces one memory of this device through a pointer to member. The refusal
    // names the memory and both ranges in upper-case hex; INT_MIN as Base shows as 0x80000000. A
    // range whose End lies below its Base loads without a check, even with Base INT_MAX and End
    // INT_MIN.
    const DeviceRecord device{"Пример", 0, 1, 1, kFlash, kFlash, kEeprom, kEeprom, kConfig};
    struct Case {
        const char* what;
        DeviceRange DeviceRecord::*memory;
        DeviceRange range;
        const char* refusal; // "" where the device loads
    };
    const Case cases[] = {
        {"flash from the lowest number",
         &DeviceRecord::Flash,
         {INT_MIN, 0x017FFE, 0},
         "Область памяти FLASH устройства 0x80000000-0x017FFE выходит за адресное пространство процессора "
         "0x000000-0xFFFFFF"},
        {"EEPROM to the highest number",
         &DeviceRecord::Eeprom,
         {0x7FF000, INT_MAX, 0},
         "Область памяти EEPROM устройства 0x7FF000-0x7FFFFFFF выходит за адресное пространство процессора "
         "0x000000-0xFFFFFF"},
        {"configuration one address past",
         &DeviceRecord::Config,
         {0xF80000, 0x1000000, 0},
         "Область памяти CONFIG устройства 0xF80000-0x1000000 выходит за адресное пространство процессора "
         "0x000000-0xFFFFFF"},
        {"configuration to the last address", &DeviceRecord::Config, {0xF80000, 0xFFFFFF, 0}, ""},
        {"no EEPROM, its range ending before it begins", &DeviceRecord::Eeprom, {0, -1, 0}, ""},
        {"no configuration memory beyond the addresses", &DeviceRecord::Config, {INT_MAX, INT_MIN, 0}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeviceRecord changed = device;
        // Only the member the case names is changed; the other ranges keep the defaults, which
        // load.
        changed.*c.memory = c.range;
        EXPECT_EQ(c.refusal, ErrorText<ECardWriterError>([&] { LoadDeviceRegions(changed, hexPath); }));
    }
}

} // namespace
