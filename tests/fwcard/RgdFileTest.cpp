/*
 * Tests the card-file code in two layers: the free helpers that checksum, round, scramble and
 * date-stamp record bytes, and TRgdFile working on a real card file in a temporary folder. Each
 * fixture test first builds a card with MakeCard, which writes a header page followed by zeroed
 * pages. It then opens the card, writes firmware records and reads the bytes back with plain POSIX
 * calls that go around TRgdFile. Records sit in the EXT section as a chain: a header page, the
 * padded images, then one unused page before the next record. Patch and PatchRecord change bytes
 * behind TRgdFile's back to stand for damaged cards and other writers.
 */
#include "fwcard/RgdFile.h"
#include "card/format/RgdHeader.h"
#include "fwcard/Exceptions.h"
#include "platform/core/ExclusiveFile.h"
#include "platform/core/WriteFaults.h"
#include "tests/support/CardWriteFaults.h"
#include "tests/support/OtherProcess.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace fwcard;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// Page size in bytes and the unit of every offset below: page n starts at byte n * kPage. The
// space figures the tests expect fit a 512-byte page, such as 1024 bytes for a header page plus
// one flash page.
constexpr std::uint64_t kPage = kRgdPageSize;

// The fields of a packed header may be misaligned, and the test macros bind references: compare copies.
template <typename T>
T Copied(T value) {
    return value;
}

// The recorder's side of the scrambling: undoes ScrambleBytes with the keys stored in the record.
Bytes Unscramble(std::span<const std::uint8_t> stored, ScrambleKeys keys) {
    // Inverts the scrambling byte by byte: the rotation starts at key B and is rotated left before
    // each byte, that value is subtracted, and the difference is XORed with key A. With keys
    // {0x0F, 0x01} a stored 0x11 gives rotation 2, then 0x11 - 2 = 0x0F, and 0x0F ^ 0x0F = 0.
    Bytes plain(stored.size());
    std::uint8_t rotation = keys.B;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // Rotating before use means the first byte already uses Rotl8(B), not B itself.
        rotation = Rotl8(rotation);
        plain[i] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(stored[i] - rotation) ^ keys.A);
    }
    return plain;
}

// Returns at most size bytes from offset. The vector shrinks to what pread gave back, so a read
// past the end of the file comes back short, and a negative result, as from a failed open, leaves
// it empty.
Bytes ReadBytes(const std::string& path, std::uint64_t offset, std::size_t size) {
    Bytes bytes(size);
    const int fd = ::open(path.c_str(), O_RDONLY);
    const ssize_t got = ::pread(fd, bytes.data(), size, static_cast<off_t>(offset));
    ::close(fd);
    bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    return bytes;
}

// Reads 4096 bytes at a time until read returns 0 or less; the tests compare these whole-file
// copies before and after a call to prove that nothing was written.
Bytes ReadWholeFile(const std::string& path) {
    Bytes bytes;
    const int fd = ::open(path.c_str(), O_RDONLY);
    std::uint8_t buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + got);
    ::close(fd);
    return bytes;
}

// Writes bytes at offset without taking any lock, the way a damaged card or a careless tool would.
void Patch(const std::string& path, std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    // There is no O_CREAT or O_TRUNC, so the file must already exist and keeps its length unless
    // the bytes run past its end. The ASSERTs return from Patch only, but they still mark the test
    // as failed.
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(static_cast<ssize_t>(bytes.size()),
              ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)));
    ::close(fd);
}

// The header is zero-initialised first, so a short read near the end of the file leaves its
// missing fields at 0.
RgdFirmwareHeader HeaderAt(const std::string& path, std::uint64_t page) {
    const Bytes bytes = ReadBytes(path, page * kPage, kPage);
    RgdFirmwareHeader header{};
    std::memcpy(&header, bytes.data(), std::min(bytes.size(), sizeof header));
    return header;
}

// A record header as another writer could have left it: valid date 2011-03-14 10:20:30.
RgdFirmwareHeader RawRecord(std::uint16_t type, std::uint16_t id, std::uint32_t pages) {
    // Every field not set here stays 0: the name is "RAW" followed by zero bytes, and the identity
    // fields, the image sizes and both keys are 0.
    RgdFirmwareHeader header{};
    header.Magic = kFirmwareRecordMagic;
    header.Pages = pages;
    header.Type = type;
    header.Id = id;
    std::memcpy(header.Name, "RAW", 3);
    // Second, minute, hour, weekday, day, month and year since 2000, the order PackDateStamp
    // writes. Weekday 2 is 14 March 2011, a Monday, when Sunday counts as 1.
    const std::uint8_t stamp[7] = {30, 20, 10, 2, 14, 3, 11};
    std::memcpy(header.Date, stamp, sizeof stamp);
    return header;
}

// Only sizeof header bytes are written, at the start of the page; the rest of the page keeps what
// the file held.
void PatchRecord(const std::string& path, std::uint64_t page, const RgdFirmwareHeader& header) {
    Bytes bytes(sizeof header);
    std::memcpy(bytes.data(), &header, sizeof header);
    Patch(path, page * kPage, bytes);
}

// tm_year counts from 1900 and tm_mon from 0, so 111 and 2 mean 2011 and March. tm_wday is left at
// 0 because PackDateStamp works the weekday out itself.
std::tm March14th2011() {
    std::tm time{};
    time.tm_year = 111;
    time.tm_mon = 2;
    time.tm_mday = 14;
    time.tm_hour = 10;
    time.tm_min = 20;
    time.tm_sec = 30;
    return time;
}

// The spans only refer to the caller's buffers, so those must stay alive until WriteFirmware has
// used the update. The identity comes back as HClass 7, HRel 2, SVer 3 and SRel 0x1234, which the
// listing shows as 4660.
FirmwareUpdate Update(std::span<const std::uint8_t> flash, std::span<const std::uint8_t> eeprom,
                      std::span<const std::uint8_t> config) {
    FirmwareUpdate update;
    update.Name = "ABC";
    update.Identity = {7, 2, 3, 0x1234};
    update.Flash = flash;
    update.FlashStart = 0x100;
    update.Entry = 0x200;
    update.Eeprom = eeprom;
    update.EepromStart = 0x7FF000;
    update.Config = config;
    update.Date = March14th2011();
    return update;
}

TEST(RecordHelpersTest, ChecksumIsTheRotatingSumFromOne) {
    // Each step adds the byte and then rotates left by one, which for sums this small doubles
    // them: (1 + 97) * 2 = 196, (196 + 98) * 2 = 588, (588 + 99) * 2 = 1374. An empty input keeps
    // the start value 1.
    const std::uint8_t abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(1374u, RecordChecksum(abc)); // 1, 196, 588, 1374
    EXPECT_EQ(1u, RecordChecksum({}));
    // The carry of the 32-bit rotation comes round into bit 0.
    EXPECT_EQ(0x00000003u, Rotl32(0x80000001u));
    EXPECT_EQ(0x03, Rotl8(0x81));
}

TEST(RecordHelpersTest, RoundsUpToWholeUnits) {
    // 0 rounds to 0, which is why an empty image takes no page in a record, while a single byte
    // already takes a whole unit.
    const std::pair<std::uint64_t, std::uint64_t> cases[] = {{0, 0}, {1, 512}, {512, 512}, {513, 1024}};
    for (const auto& [value, rounded] : cases)
        EXPECT_EQ(rounded, RoundUp(value, 512)) << value;
}

TEST(RecordHelpersTest, ZeroKeysStoreTheBytesUnchanged) {
    Bytes everyValue(256);
    for (std::size_t i = 0; i < everyValue.size(); ++i)
        everyValue[i] = static_cast<std::uint8_t>(i);
    // With both keys 0, the XOR changes nothing and the rotation of 0 stays 0, so nothing is added
    // either.
    EXPECT_EQ(everyValue, ScrambleBytes(everyValue, {}));
}

TEST(RecordHelpersTest, ScramblesByXorThenTheRotatedSeed) {
    const Bytes zeros(3, 0);
    // Seed 1 rotates to 2, 4, 8; 0 XOR 0x0F is 0x0F.
    EXPECT_EQ((Bytes{0x11, 0x13, 0x17}), ScrambleBytes(zeros, {0x0F, 0x01}));
}

// Keys are drawn from 1 to 253, as the scrambled-record test checks, so every pair in that range
// is tried: 253 * 253 = 64009 pairs. A run of one value must come out with no two neighbours
// equal, and Unscramble with the same keys must give the run back. ASSERT stops at the first bad
// pair instead of reporting thousands of failures.
TEST(RecordHelpersTest, EveryDrawableKeyPairVariesARunAndIsUndoneByItsKeys) {
    const Bytes run(16, 0xAB);
    for (int a = 1; a <= 253; ++a) {
        for (int b = 1; b <= 253; ++b) {
            const ScrambleKeys keys{static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)};
            const Bytes stored = ScrambleBytes(run, keys);
            for (std::size_t i = 1; i < stored.size(); ++i)
                ASSERT_NE(stored[i - 1], stored[i]) << "keys " << a << ", " << b << " at " << i;
            ASSERT_EQ(run, Unscramble(stored, keys)) << "keys " << a << ", " << b;
        }
    }
}

// The weekday counts from Sunday as 1: 13 March 2011 packs as 1, 14 March as 2, and Saturday 19
// March as 7. The weekday is computed from the date, so the wrong tm_wday of 4 makes no
// difference.
TEST(DateStampTest, PacksSecondFirstWithTheWeekdayFromSunday) {
    EXPECT_EQ((DateStamp{30, 20, 10, 2, 14, 3, 11}), PackDateStamp(March14th2011())); // a Monday
    std::tm sunday = March14th2011();
    sunday.tm_mday = 13;
    sunday.tm_wday = 4; // a wrong weekday in the input is not trusted
    EXPECT_EQ(1, PackDateStamp(sunday)[3]);
    std::tm saturday = March14th2011();
    saturday.tm_mday = 19;
    EXPECT_EQ(7, PackDateStamp(saturday)[3]);
}

TEST(DateStampTest, UnpacksTheDateAndTimeItPacked) {
    std::tm leapDay{};
    leapDay.tm_year = 104;
    leapDay.tm_mon = 1;
    leapDay.tm_mday = 29;
    leapDay.tm_hour = 23;
    leapDay.tm_min = 59;
    leapDay.tm_sec = 59;
    // A round trip through 29 February 2004 must keep every field. The tm_yday of 59 counts the 31
    // days of January and the 28 days of February before the 29th.
    const std::tm back = UnpackDateStamp(PackDateStamp(leapDay));
    EXPECT_EQ(104, back.tm_year);
    EXPECT_EQ(1, back.tm_mon);
    EXPECT_EQ(29, back.tm_mday);
    EXPECT_EQ(23, back.tm_hour);
    EXPECT_EQ(59, back.tm_min);
    EXPECT_EQ(59, back.tm_sec);
    EXPECT_EQ(0, back.tm_wday); // 29 February 2004 was a Sunday
    EXPECT_EQ(59, back.tm_yday);
}

TEST(DateStampTest, RefusesStampsThatAreNoRealDateOrTime) {
    struct Case {
        const char* what;
        DateStamp stamp;
    };
    const Case cases[] = {
        {"month 0", {30, 20, 10, 2, 14, 0, 11}},      {"month 13", {30, 20, 10, 2, 14, 13, 11}},
        {"day 0", {30, 20, 10, 2, 0, 3, 11}},         {"31 April", {30, 20, 10, 2, 31, 4, 11}},
        {"29 February 2001", {0, 0, 0, 2, 29, 2, 1}}, {"hour 24", {30, 20, 24, 2, 14, 3, 11}},
        {"minute 60", {30, 60, 10, 2, 14, 3, 11}},    {"second 60", {60, 20, 10, 2, 14, 3, 11}},
    };
    // Each stamp lists second, minute, hour, weekday, day, month and year, and each case puts only
    // one field out of range. 29 February is refused in 2001 because that is no leap year.
    for (const Case& c : cases)
        EXPECT_THROW(UnpackDateStamp(c.stamp), EConvertError) << c.what;
}

// The year byte counts from 2000, so only the years 2000 to 2255 can be stored: tm_year 99 (1999)
// and 356 (2256) must throw, as must month index 12 and 31 April.
TEST(DateStampTest, RefusesTimesTheStampCannotGiveBack) {
    std::tm before2000 = March14th2011();
    before2000.tm_year = 99;
    std::tm after2255 = March14th2011();
    after2255.tm_year = 2256 - 1900;
    std::tm thirteenthMonth = March14th2011();
    thirteenthMonth.tm_mon = 12;
    std::tm april31st = March14th2011();
    april31st.tm_mon = 3;
    april31st.tm_mday = 31;
    for (const std::tm& time : {before2000, after2255, thirteenthMonth, april31st})
        EXPECT_THROW(PackDateStamp(time), EConvertError) << time.tm_year << "/" << time.tm_mon;
}

TEST(RecordTypeNameTest, NamesKnownTypesAndNoOthers) {
    const std::pair<std::uint16_t, std::string_view> cases[] = {
        {0, "Not correct"},
        {1, "Firmware dsPIC30Fxxxx"},
        {2, "Firmware for AVR"},
        {3, "NA"},
        {19, "NA"},
        {20, "sDIX Profile"},
        {21, ""},
        {0xFFFF, ""},
    };
    // Types 3 to 19 all read "NA", and 20 has its own name. Type 21 and above give an empty name,
    // which the listing shows as "21 - ".
    for (const auto& [type, name] : cases)
        EXPECT_EQ(name, RecordTypeName(type)) << type;
}

// A card of 172 pages after its header: 8 session table pages, then an EXT of extPages pages, then the ring.
class RgdFileTest : public testing::Test {
protected:
    // Also the size of the session table. Page 0 is the card header and pages 1 to 8 hold the
    // table, so EXT starts at file page 9, kFirstRecord. FindFree counts pages from there, so its
    // index i is file page kExtStart + 1 + i.
    static constexpr std::uint32_t kExtStart = 8;
    static constexpr std::uint64_t kFirstRecord = kExtStart + 1;

    // Truncates any earlier card, so a test can call it again to start each case fresh. With
    // extPages 64 the header lays out DatStart 72 and PageCount 172. The file is stretched to
    // PageCount + 1 = 173 pages to hold the header page too, and every page but the first is zero.
    void MakeCard(std::uint32_t extPages) {
        RgdHeader header;
        header.ShtPages = kExtStart;
        header.ExtStart = kExtStart;
        header.ExtPages = extPages;
        header.DatStart = kExtStart + extPages;
        header.DatPages = 100;
        header.PageCount = header.DatStart + header.DatPages;
        const RgdPage page = EncodeRgdHeader(header);
        const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(static_cast<ssize_t>(page.size()), ::write(fd, page.data(), page.size()));
        ASSERT_EQ(0, ::ftruncate(fd, static_cast<off_t>((header.PageCount + 1) * kPage)));
        ::close(fd);
    }

    const std::string& Path() const { return m_path; }

private:
    // Declared before m_path, so the folder already exists when m_path's initialiser asks it for a
    // file name.
    testsupport::TempDir m_folder;
    std::string m_path = m_folder.File("data.rgd");
};

TEST_F(RgdFileTest, RefusesAFileWhoseHeaderPageIsNotTheCardWritersOwn) {
    struct Case {
        const char* what;
        std::uint64_t offset;
        std::uint8_t byte;
    };
    const Case cases[] = {
        {"signature", 7, 'Y'}, {"low byte at 8", 8, 1}, {"high byte at 8", 9, 1},
        {"byte 10", 10, 2},    {"byte 11", 11, 3},
    };
    // Each case changes one byte of the header page, at offsets 7 to 11, on a fresh card; that one
    // change alone must make the open throw EInvalidFormat.
    for (const Case& c : cases) {
        MakeCard(64);
        Patch(Path(), c.offset, std::span(&c.byte, 1));
        EXPECT_THROW(TRgdFile{Path()}, EInvalidFormat) << c.what;
    }

    MakeCard(64);
    // With 512-byte pages, 511 bytes is one byte short of the header page.
    ASSERT_EQ(0, ::truncate(Path().c_str(), 511));
    try {
        TRgdFile file(Path());
        FAIL() << "a file shorter than its header page was opened";
    } catch (const EInvalidFormat& error) {
        EXPECT_EQ("Указанный файл ММС (" + Path() +
                      ")\n\rимеет неверный формат. Необходимо отформатировать ММС",
                  error.what());
    }
}

// A card file cut short still starts with a good header page, but a record written behind it would run past
// its end: such a file is refused as it is opened, before anything is listed or written, and is left as it
// was. A file holding every page its header lays out, or more, is taken.
TEST_F(RgdFileTest, RefusesAFileCutShortOfItsLayoutBeforeListingOrWritingAnything) {
    constexpr std::uint32_t kExtPages = 64;
    // 8 session table pages, 64 EXT pages and 100 ring pages after the header page.
    constexpr std::uint64_t kWholeBytes = (1 + kExtStart + kExtPages + 100) * kPage;
    struct Case {
        const char* what;
        std::uint64_t bytes;
        bool taken;
    };
    const Case cases[] = {
        {"the header page alone", kPage, false},
        {"cut after the first record and its unused page", (kFirstRecord + 4) * kPage, false},
        {"cut at the end of EXT", (1 + kExtStart + kExtPages) * kPage, false},
        {"one page of the ring missing", kWholeBytes - kPage, false},
        {"one byte of the ring missing", kWholeBytes - 1, false},
        {"whole", kWholeBytes, true},
        {"a page longer", kWholeBytes + kPage, true},
    };
    const Bytes flash(100, 1);
    for (const Case& c : cases) {
        MakeCard(kExtPages);
        // A first record of 3 pages. With its unused page after it, the next record would start at
        // EXT page 4, which is file page 13.
        PatchRecord(Path(), kFirstRecord, RawRecord(1, 1, 3));
        ASSERT_EQ(0, ::truncate(Path().c_str(), static_cast<off_t>(c.bytes)));
        // The snapshot is taken after the truncate, so a refused open must leave the cut file
        // exactly as it was.
        const Bytes before = ReadWholeFile(Path());
        try {
            TRgdFile file(Path());
            EXPECT_TRUE(c.taken) << c.what << ": opened";
            EXPECT_EQ(1u, file.Count()) << c.what;
            // The record must fit into pages that already exist: the size check below shows that
            // the file did not grow.
            file.WriteFirmware(Update(flash, {}, {}));
            EXPECT_EQ(2u, file.Count()) << c.what;
            EXPECT_EQ(c.bytes, ReadWholeFile(Path()).size()) << c.what;
        } catch (const EInvalidFormat& error) {
            EXPECT_FALSE(c.taken) << c.what << ": refused";
            EXPECT_EQ("Указанный файл ММС (" + Path() +
                          ")\n\rимеет неверный формат. Необходимо отформатировать ММС",
                      error.what())
                << c.what;
            EXPECT_EQ(before, ReadWholeFile(Path())) << c.what;
        }
    }
}

// The file error of an open of path that fails; empty when it opens.
std::string OpenFailure(const std::string& path) {
    // Only EFileStreamError is caught, so an EInvalidFormat or any other exception escapes and
    // fails the test.
    try {
        TRgdFile file(path);
        return {};
    } catch (const EFileStreamError& error) {
        return error.what();
    }
}

// Under the first line the user is told why the card did not open, from the call that failed. Root opens
// whatever the modes say, so a card the user may not write is tried as an ordinary user.
TEST_F(RgdFileTest, ACardThatDoesNotOpenIsAFileErrorSayingWhy) {
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string reason;
        bool asOrdinaryUser = false;
    };
    // Held outside the case lambdas so that the lock outlives the lambda that takes it; the reset
    // at the end of each case lets it go.
    std::unique_ptr<testsupport::LockingChild> otherProgram;
    const Case cases[] = {
        {"missing", [] {}, "Файл не найден."},
        {"held by another program",
         [&] {
             MakeCard(64);
             otherProgram = std::make_unique<testsupport::LockingChild>(Path());
             ASSERT_TRUE(otherProgram->Locked());
         },
         "Файл занят другой программой."},
        {"write-protected",
         [&] {
             MakeCard(64);
             ASSERT_EQ(0, ::chmod(Path().c_str(), 0444));
             // Opening the folder to others lets the ordinary user reach the file, so the refusal
             // comes from the file's 0444 mode and not from the folder.
             ASSERT_EQ(0, ::chmod(std::filesystem::path(Path()).parent_path().c_str(), 0755));
         },
         "Нет доступа к файлу.", true},
        {"a folder", [&] { ASSERT_EQ(0, ::mkdir(Path().c_str(), 0755)); }, std::strerror(EISDIR)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the file or folder the previous case made, so that mkdir can succeed and the
        // missing case finds nothing there. For the folder case the system's own text for EISDIR
        // is expected, not one of the program's messages.
        std::filesystem::remove_all(Path());
        c.make();
        const std::string expected =
            "Не удалось открыть файл " + Path() + " для чтения и записи\n" + c.reason;
        // The comparison runs in the child, which reports only 0 or 1, so on failure the expected
        // text is printed instead of the actual one.
        if (c.asOrdinaryUser)
            EXPECT_EQ(testsupport::RunAsOrdinaryUser([&] { return OpenFailure(Path()) == expected ? 0 : 1; }),
                      std::optional<int>(0))
                << expected;
        else
            EXPECT_EQ(OpenFailure(Path()), expected);
        otherProgram.reset();
    }
}

// While one TRgdFile is open, a second TRgdFile and a platform write open both fail, but a plain
// read of the header page still returns a full page. Closing the first file at the end of the
// block lets the next open succeed.
TEST_F(RgdFileTest, KeepsOtherWritersOutButLetsReadersIn) {
    MakeCard(64);
    {
        TRgdFile file(Path());
        EXPECT_THROW(TRgdFile{Path()}, EFileStreamError);
        EXPECT_FALSE(platform::OpenForWriting(Path(), platform::WriteMode::Update));
        EXPECT_EQ(kPage, ReadBytes(Path(), 0, kPage).size());
    }
    EXPECT_NO_THROW(TRgdFile{Path()});
}

// A card another open lets go of a moment later (as one closed while the program's open files were being
// listed) is opened; one held on to is busy.
TEST_F(RgdFileTest, ACardLetGoWithinAMomentOpensOneHeldOnIsBusy) {
    MakeCard(64);
    // The other process holds the card for 0 ms or 20 ms and then lets go, and the open must still
    // succeed. So TRgdFile waits at least that long before calling the card busy, while a hold of
    // 1 s must make it fail.
    for (const auto heldFor : {0ms, 20ms}) {
        testsupport::LockingChild other(Path(), heldFor);
        ASSERT_TRUE(other.Locked());
        EXPECT_NO_THROW(TRgdFile{Path()}) << heldFor.count() << " ms";
    }
    testsupport::LockingChild other(Path(), 1s);
    ASSERT_TRUE(other.Locked());
    try {
        TRgdFile file(Path());
        FAIL() << "a card held by another open was opened";
    } catch (const EFileStreamError& error) {
        EXPECT_EQ("Не удалось открыть файл " + Path() + " для чтения и записи\nФайл занят другой программой.",
                  error.what());
    }
}

TEST_F(RgdFileTest, AnEmptyExtendedSectionListsNothingAndTakesNothing) {
    // EXT has no pages at all, so there is no page to start a record on. The 1024 bytes of a
    // header page plus one flash page cannot be found.
    MakeCard(0);
    const Bytes before = ReadWholeFile(Path());
    TRgdFile file(Path());
    EXPECT_EQ(0u, file.Count());
    EXPECT_EQ(std::nullopt, file.FindFree());
    EXPECT_EQ(0u, file.GetFreeBytes());
    const Bytes flash(100, 1);
    try {
        file.WriteFirmware(Update(flash, {}, {}));
        FAIL() << "a record was written into no room";
    } catch (const EOutOfSpace& error) {
        EXPECT_STREQ("Недостаточно места для записи\r\nТребуется 1024. Свободно 0", error.what());
    }
    EXPECT_EQ(before, ReadWholeFile(Path()));
}

TEST_F(RgdFileTest, WritesARecordAsTheRecorderReadsIt) {
    MakeCard(64);
    Bytes flash(100);
    for (std::size_t i = 0; i < flash.size(); ++i)
        flash[i] = static_cast<std::uint8_t>(i + 1);
    const Bytes config(14, 0xC5);
    TRgdFile file(Path());
    file.WriteFirmware(Update(flash, {}, config));

    // The record's header lies on EXT's first page. Pages counts the header, flash and config
    // pages, 1 + 1 + 1 = 3, because the empty eeprom takes none.
    const RgdFirmwareHeader header = HeaderAt(Path(), kFirstRecord);
    EXPECT_EQ(kFirmwareRecordMagic, Copied(header.Magic));
    EXPECT_EQ(3u, Copied(header.Pages));
    EXPECT_EQ(1u, Copied(header.Type));
    EXPECT_EQ(1u, Copied(header.Id));
    // Names are padded with blanks to 16 bytes and followed by a zero byte.
    EXPECT_EQ(0, std::memcmp(header.Name, "ABC             \0", 17));
    // The same seven stamp bytes that RawRecord uses, written in hex.
    EXPECT_EQ(0, std::memcmp(header.Date, "\x1e\x14\x0a\x02\x0e\x03\x0b", 7));
    EXPECT_EQ(7, header.HClass);
    EXPECT_EQ(2, header.HRel);
    EXPECT_EQ(3, header.SVer);
    EXPECT_EQ(0x1234, Copied(header.SRel));
    EXPECT_EQ(100u, Copied(header.FlashSize));
    EXPECT_EQ(RecordChecksum(flash), Copied(header.FlashChecksum));
    EXPECT_EQ(0x100u, Copied(header.FlashStart));
    EXPECT_EQ(0x200u, Copied(header.Entry));
    EXPECT_EQ(0u, Copied(header.EepromSize));
    // The checksum of an empty image is the start value 1.
    EXPECT_EQ(1u, Copied(header.EepromChecksum));
    EXPECT_EQ(0x7FF000u, Copied(header.EepromStart));
    EXPECT_EQ(14u, Copied(header.ConfigSize));
    EXPECT_EQ(RecordChecksum(config), Copied(header.ConfigChecksum));
    // The header checksum covers the 36 bytes from byte 40 of the record page onward, read back
    // from the file as stored.
    const Bytes checked = ReadBytes(Path(), kFirstRecord * kPage + 40, 36);
    EXPECT_EQ(RecordChecksum(checked), Copied(header.HeaderChecksum));
    // Both keys stay 0 when Scramble is not set, and zero keys store the images unchanged.
    EXPECT_EQ(0, header.KeyA);
    EXPECT_EQ(0, header.KeyB);
    EXPECT_EQ(0, std::memcmp(header.Tag, "KEL-QA 2.1", 10));
    const Bytes page = ReadBytes(Path(), kFirstRecord * kPage, kPage);
    EXPECT_EQ(0, page[39]);
    // From byte 82 to the end of the page everything is zero, except bytes 84 to 93: the ten bytes
    // of the tag checked above.
    for (std::size_t i = 82; i < kPage; ++i) {
        if (i < 84 || i >= 94) {
            ASSERT_EQ(0, page[i]) << "reserved byte " << i;
        }
    }

    // The images follow unscrambled, each padded to a whole page; an empty image takes none.
    const Bytes storedFlash = ReadBytes(Path(), (kFirstRecord + 1) * kPage, kPage);
    EXPECT_EQ(flash, Bytes(storedFlash.begin(), storedFlash.begin() + 100));
    EXPECT_EQ(Bytes(kPage - 100, 0), Bytes(storedFlash.begin() + 100, storedFlash.end()));
    const Bytes storedConfig = ReadBytes(Path(), (kFirstRecord + 2) * kPage, kPage);
    EXPECT_EQ(config, Bytes(storedConfig.begin(), storedConfig.begin() + 14));
    EXPECT_EQ(Bytes(kPage - 14, 0), Bytes(storedConfig.begin() + 14, storedConfig.end()));

    // One page stays unused after the record.
    EXPECT_EQ(std::optional<std::uint32_t>{4}, file.FindFree());
    // The record uses EXT pages 0 to 2 and page 3 stays unused, so the next record starts at 4,
    // and 64 - 4 = 60 pages remain.
    EXPECT_EQ((64u - 4u) * kPage, file.GetFreeBytes());
    file.WriteFirmware(Update(flash, {}, config));
    EXPECT_EQ(kFirmwareRecordMagic, Copied(HeaderAt(Path(), kFirstRecord + 4).Magic));
    ASSERT_EQ(2u, file.Count());
    EXPECT_EQ(kFirstRecord, file.GetEntry(0).Page);
    EXPECT_EQ(kFirstRecord + 4, file.GetEntry(1).Page);
    // Ids continue from the highest id of the same type, so the second type-1 record gets 2.
    EXPECT_EQ(2u, file.GetEntry(1).Id);
    EXPECT_THROW(file.GetEntry(2), std::out_of_range);
}

// A card that fails to take the record says so only when it is asked to hold it: the record is not reported
// written until then.
TEST_F(RgdFileTest, ARecordTheCardFailsToTakeIsAWriteError) {
    const testsupport::WriteFaultsCleared cleared;
    MakeCard(64);
    TRgdFile file(Path());
    const Bytes flash(100, 1);
    // Only the sync fails here, so the bytes are written and the error must come from asking the
    // card to hold them. The message names the file.
    platform::FailSyncOnly(true);
    try {
        file.WriteFirmware(Update(flash, {}, {}));
        FAIL() << "a record the card lost was reported written";
    } catch (const EFileStreamError& error) {
        EXPECT_EQ("Ошибка записи в файл " + Path(), error.what());
    }
}

TEST_F(RgdFileTest, StoresNamesAsBlankPadded1251TextOfSixteenCharacters) {
    MakeCard(64);
    const Bytes flash(1, 0);
    TRgdFile file(Path());
    FirmwareUpdate update = Update(flash, {}, {});
    update.Name = "Тест";
    // A 1-byte flash makes a 2-page record, so with the unused page after it the second record
    // starts at EXT page 3.
    file.WriteFirmware(update);
    update.Name = "ABCDEFGHIJKLMNOPQRS";
    file.WriteFirmware(update);

    // Each of the four letters of the first name is stored as a single byte and the name is padded
    // with blanks to 16; the 19-letter name is cut after 16.
    EXPECT_EQ(0, std::memcmp(HeaderAt(Path(), kFirstRecord).Name, "\xD2\xE5\xF1\xF2            \0", 17));
    EXPECT_EQ(0, std::memcmp(HeaderAt(Path(), kFirstRecord + 3).Name, "ABCDEFGHIJKLMNOP\0", 17));
    // GetEntry gives the name back as it is stored, padding included.
    EXPECT_EQ("Тест            ", file.GetEntry(0).Name);
    EXPECT_EQ("ABCDEFGHIJKLMNOP", file.GetEntry(1).Name);
}

TEST_F(RgdFileTest, ScrambledImagesCarryTheirKeysAndChecksumsOfThePlainBytes) {
    MakeCard(64);
    const Bytes flash(600, 0xAB);
    const Bytes eeprom{1, 2, 3};
    const Bytes config(14, 0x00);
    TRgdFile file(Path());
    FirmwareUpdate update = Update(flash, eeprom, config);
    update.Scramble = true;
    file.WriteFirmware(update);

    const RgdFirmwareHeader header = HeaderAt(Path(), kFirstRecord);
    // 600 flash bytes take 2 pages, the 3 eeprom bytes and the 14 config bytes take one page each,
    // and the header adds one more: 5 pages.
    EXPECT_EQ(5u, Copied(header.Pages));
    EXPECT_THAT(header.KeyA, testing::AllOf(testing::Ge(1), testing::Le(253)));
    EXPECT_THAT(header.KeyB, testing::AllOf(testing::Ge(1), testing::Le(253)));
    // The checksums are taken over the plain bytes, not the stored ones.
    EXPECT_EQ(RecordChecksum(flash), Copied(header.FlashChecksum));
    EXPECT_EQ(RecordChecksum(eeprom), Copied(header.EepromChecksum));
    EXPECT_EQ(RecordChecksum(config), Copied(header.ConfigChecksum));

    const ScrambleKeys keys{header.KeyA, header.KeyB};
    // Flash is read as two pages, the image and its padding. The eeprom then lies on file page
    // kFirstRecord + 3 and the config on kFirstRecord + 4.
    const Bytes storedFlash = ReadBytes(Path(), (kFirstRecord + 1) * kPage, 2 * kPage);
    for (std::size_t i = 1; i < flash.size(); ++i)
        ASSERT_NE(storedFlash[i - 1], storedFlash[i]) << i;
    EXPECT_EQ(flash, Unscramble(std::span(storedFlash).first(flash.size()), keys));
    // The padding behind the scrambled image stays zero, because only the image bytes themselves
    // are scrambled.
    EXPECT_EQ(Bytes(2 * kPage - flash.size(), 0), Bytes(storedFlash.begin() + 600, storedFlash.end()));
    EXPECT_EQ(eeprom, Unscramble(ReadBytes(Path(), (kFirstRecord + 3) * kPage, 3), keys));
    EXPECT_EQ(config, Unscramble(ReadBytes(Path(), (kFirstRecord + 4) * kPage, 14), keys));
}

TEST_F(RgdFileTest, NumbersRecordsAfterTheHighestIdOfTheirOwnType) {
    MakeCard(128);
    const Bytes flash(10, 0x55);
    {
        TRgdFile file(Path());
        // Each record with a 10-byte flash takes 2 pages plus its unused page. Twenty records
        // therefore fill EXT pages 0 to 59, and FindFree then gives 60.
        for (int i = 0; i < 20; ++i)
            file.WriteFirmware(Update(flash, {}, {}));
        // A record of another type, left by another writer where the chain ends.
        PatchRecord(Path(), kExtStart + 1 + *file.FindFree(), RawRecord(2, 50, 1));
    }
    // The block above closed the first file, so this open reads the chain anew, now with the
    // foreign record at its end.
    TRgdFile file(Path());
    EXPECT_EQ(21u, file.Count());
    // MaxId is kept per type: 20 for the written type-1 records, 50 for the patched type-2 record,
    // and 0 for a type with no records.
    EXPECT_EQ(20u, file.MaxId(1));
    EXPECT_EQ(50u, file.MaxId(2));
    EXPECT_EQ(0u, file.MaxId(3));
    file.WriteFirmware(Update(flash, {}, {}));
    ASSERT_EQ(22u, file.Count());
    // The new record is the 22nd entry and gets id 21, one above type 1's highest id, whatever the
    // type-2 record's id of 50.
    EXPECT_EQ(21u, file.GetEntry(21).Id);
    EXPECT_EQ(1u, file.GetEntry(21).Type);
}

TEST_F(RgdFileTest, RefusesARecordThatDoesNotFitAndWritesNothing) {
    // Seven EXT pages hold a 3-page record and its unused page, which leaves exactly three pages,
    // 1536 bytes.
    MakeCard(7);
    const Bytes flash(1000, 0x11); // a record of 3 pages
    TRgdFile file(Path());
    file.WriteFirmware(Update(flash, {}, {}));
    EXPECT_EQ(3u * kPage, file.GetFreeBytes());

    const Bytes before = ReadWholeFile(Path());
    const Bytes largerFlash(1500, 0x22); // 4 pages
    try {
        // 1500 bytes need 3 flash pages, so with the header the record needs 4 pages or 2048
        // bytes, more than the 1536 left.
        file.WriteFirmware(Update(largerFlash, {}, {}));
        FAIL() << "a record larger than the room left was written";
    } catch (const EOutOfSpace& error) {
        EXPECT_STREQ("Недостаточно места для записи\r\nТребуется 2048. Свободно 1536", error.what());
    }
    EXPECT_EQ(before, ReadWholeFile(Path()));

    // A record that ends on the last page of EXT fills it: no page is left for another.
    file.WriteFirmware(Update(flash, {}, {}));
    EXPECT_EQ(2u, file.Count());
    EXPECT_EQ(std::nullopt, file.FindFree());
    EXPECT_EQ(0u, file.GetFreeBytes());
    // Once EXT is full, even a record that fit before is refused.
    EXPECT_THROW(file.WriteFirmware(Update(flash, {}, {})), EOutOfSpace);
}

TEST_F(RgdFileTest, ABrokenChainIsAnInvalidFormatNotAnEndlessOrStrayWalk) {
    constexpr std::uint32_t kExtPages = 64;
    struct Case {
        const char* what;
        std::uint32_t secondRecordPages;
    };
    const Case cases[] = {
        {"page count 0xFFFFFFFF", 0xFFFFFFFFu},
        // 32-bit page arithmetic would come back to the first record and walk in a circle.
        {"page count wrapping to the first record", 0xFFFFFFFFu - 4},
        {"record past the end of EXT", kExtPages - 4 + 1},
        {"record without pages", 0},
    };
    for (const Case& c : cases) {
        // The first record takes EXT pages 0 to 2, so the second starts at EXT page 4, file page 9
        // + 4 = 13, which the error message names.
        MakeCard(kExtPages);
        PatchRecord(Path(), kFirstRecord, RawRecord(1, 1, 3));
        // In the wrapping case, 4 + (0xFFFFFFFF - 4) + 1 unused page = 0x100000000, which is 0 in
        // 32 bits: the first record again. In the past-the-end case, 4 + 61 = 65 pages, one more
        // than EXT's 64.
        PatchRecord(Path(), kFirstRecord + 4, RawRecord(1, 2, c.secondRecordPages));
        try {
            TRgdFile file(Path());
            ADD_FAILURE() << c.what << ": the chain was accepted";
        } catch (const EInvalidFormat& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr("странице 13")) << c.what;
        }
    }

    // The same second record ending exactly on the last page of EXT is whole.
    MakeCard(kExtPages);
    PatchRecord(Path(), kFirstRecord, RawRecord(1, 1, 3));
    // 60 pages starting at EXT page 4 end on page 63, the last one, so nothing is left for
    // FindFree.
    PatchRecord(Path(), kFirstRecord + 4, RawRecord(1, 2, kExtPages - 4));
    TRgdFile file(Path());
    EXPECT_EQ(2u, file.Count());
    EXPECT_EQ(std::nullopt, file.FindFree());
}

TEST_F(RgdFileTest, ListsEveryRecordWithItsTypeNameAndDate) {
    MakeCard(64);
    const Bytes flash(10, 0x55);
    TRgdFile file(Path());
    file.WriteFirmware(Update(flash, {}, {}));
    // The written record takes EXT pages 0 and 1 and page 2 stays unused, so the raw type-21
    // record goes at EXT page 3, where the chain continues.
    PatchRecord(Path(), kFirstRecord + 3, RawRecord(21, 9, 1));

    // One title row comes first, then one row per record in chain order, numbered from 1. The raw
    // name shows as "RAW" without padding, SREL is shown in decimal (0x1234 is 4660), and the date
    // as day/month/two-digit year.
    const std::vector<ListingRow> rows = file.ListingRows();
    ASSERT_EQ(3u, rows.size());
    EXPECT_EQ((ListingRow{"N", "Тип", "Имя", "ID", "Дата", "HCLASS", "HREL", "SVER", "SREL"}), rows[0]);
    EXPECT_EQ((ListingRow{"1", "1 - Firmware dsPIC30Fxxxx", "ABC             ", "1", "14/03/11 10:20:30", "7",
                          "2", "3", "4660"}),
              rows[1]);
    EXPECT_EQ((ListingRow{"2", "21 - ", "RAW", "9", "14/03/11 10:20:30", "0", "0", "0", "0"}), rows[2]);
}

TEST_F(RgdFileTest, AnImpossibleDateStampMakesListingFail) {
    MakeCard(64);
    const Bytes flash(10, 0x55);
    TRgdFile file(Path());
    file.WriteFirmware(Update(flash, {}, {}));
    const std::uint8_t month0 = 0;
    // Byte 5 of the stamp is the month, and 0 makes the stamp no real date. The file is still
    // open, so the throw shows that ListingRows reads the stamp as the file holds it now.
    Patch(Path(), kFirstRecord * kPage + offsetof(RgdFirmwareHeader, Date) + 5, std::span(&month0, 1));
    EXPECT_THROW(file.ListingRows(), EConvertError);
}

} // namespace
