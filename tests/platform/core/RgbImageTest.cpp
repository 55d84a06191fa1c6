/*
 * Saves RgbImage pictures as BMP and JPEG and checks the files, decoded by the external readers in
 * test support, against the pixels set. It also checks header fields byte by byte. Sizes the image
 * refuses make it invalid, and it then sets and saves nothing. Saving to a file held through
 * ExclusiveFile, or into a missing folder, fails. Injected write, write-back and sync failures
 * must leave the folder as it was.
 */
#include "platform/core/RgbImage.h"

#include "platform/core/ExclusiveFile.h"
#include "platform/core/WriteFaults.h"
#include "tests/support/PictureReaders.h"
#include "tests/support/TempDir.h"
#include "tests/support/WriteUnderFault.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using platform::ImageFileType;
using platform::RgbImage;
using testsupport::DecodedPicture;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Reads the whole file as raw bytes.
std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An odd width, so that BMP rows need padding; red in the top-left quarter, blue in the bottom-left one,
// white on the right, with blocks large enough to survive JPEG's colour halving.
RgbImage Quarters(int width, int height) {
    RgbImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixel(x, y, x >= width / 2 ? kWhite : (y < height / 2 ? kRed : kBlue));
    return image;
}

// Within a JPEG's loss of a few steps per channel.
bool Near(std::uint32_t rgb, COLORREF expected) {
    // Pulls one 8-bit channel out of a 0xRRGGBB value; red sits at bits 16 to 23, matching how the
    // BMP check packs colours.
    const auto channel = [](std::uint32_t value, int shift) {
        return static_cast<int>((value >> shift) & 0xFF);
    };
    return std::abs(channel(rgb, 16) - GetRValue(expected)) <= 12 &&
           std::abs(channel(rgb, 8) - GetGValue(expected)) <= 12 &&
           std::abs(channel(rgb, 0) - GetBValue(expected)) <= 12;
}

TEST(RgbImageTest, BmpIsA24BitBottomUpFileWhoseTopRowIsRowZero) {
    testsupport::TempDir dir;
    const std::string path = dir.File("q.bmp");
    ASSERT_TRUE(Quarters(101, 60).Save(path, ImageFileType::Bmp));

    testsupport::BmpHeaders headers;
    const std::optional<DecodedPicture> picture = testsupport::ReadBmpWithPython(path, &headers);
    ASSERT_TRUE(picture);
    // Rows are padded to a multiple of 4 bytes: 101 pixels take 303 bytes, rounded up to 304.
    const std::uint32_t stride = (101 * 3 + 3) / 4 * 4;
    EXPECT_EQ(headers.pixelOffset, 54u);
    // The pixel data starts at byte 54, so the expected size is 54 + 304 * 60 = 18294 bytes, and
    // the file on disk must match the header.
    EXPECT_EQ(headers.fileSize, 54 + stride * 60);
    EXPECT_EQ(std::filesystem::file_size(path), headers.fileSize);
    EXPECT_EQ(headers.infoSize, 40u);
    // A positive height means rows are stored bottom-up; the colour checks below still find red at
    // row 0, so the top row was written last.
    EXPECT_EQ(headers.height, 60);
    EXPECT_EQ(headers.planes, 1);
    EXPECT_EQ(headers.bitsPerPixel, 24);
    EXPECT_EQ(headers.compression, 0u);
    EXPECT_EQ(headers.pixelsPerMetreX, 3780u);
    EXPECT_EQ(headers.pixelsPerMetreY, 3780u);
    EXPECT_EQ(picture->width, 101);
    // Points sit at the edges of each quarter: (49, 29) is the last red pixel and (0, 30) the
    // first blue one.
    for (const auto& [x, y, colour] : {std::tuple{0, 0, kRed},
                                       {49, 29, kRed},
                                       {0, 30, kBlue},
                                       {49, 59, kBlue},
                                       {50, 0, kWhite},
                                       {100, 59, kWhite}})
        EXPECT_EQ(picture->At(x, y), (GetRValue(colour) << 16 | GetGValue(colour) << 8 | GetBValue(colour)))
            << x << ", " << y;
}

TEST(RgbImageTest, JpegDecodesToTheSamePictureTheRightWayUpAt96DotsPerInch) {
    testsupport::TempDir dir;
    const std::string path = dir.File("q.jpg");
    ASSERT_TRUE(Quarters(1024, 768).Save(path, ImageFileType::Jpeg));

    const std::optional<DecodedPicture> picture = testsupport::DecodeJpegWithDjpeg(path);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 1024);
    EXPECT_EQ(picture->height, 768);
    // Points stay clear of the colour boundaries at column 512 and row 384, where JPEG's lossy
    // colour would blur the edge.
    for (const auto& [x, y, colour] : {std::tuple{0, 0, kRed},
                                       {500, 370, kRed},
                                       {0, 767, kBlue},
                                       {500, 400, kBlue},
                                       {1023, 0, kWhite},
                                       {600, 767, kWhite}})
        EXPECT_TRUE(Near(picture->At(x, y), colour))
            << x << ", " << y << ": " << std::hex << picture->At(x, y);

    // The JFIF header: density unit 1 (dots per inch), 96 across and down; the frame header: luminance
    // sampled 2 x 2 and both colour components 1 x 1, so colour is halved both ways.
    const std::vector<std::uint8_t> bytes = FileBytes(path);
    ASSERT_GT(bytes.size(), 20u);
    // Bytes 6 to 10 hold the JFIF identifier, followed by the density unit and the two densities
    // checked next.
    EXPECT_EQ(std::string(bytes.begin() + 6, bytes.begin() + 11), std::string("JFIF\0", 5));
    EXPECT_EQ(bytes[13], 1);
    EXPECT_EQ(bytes[14] << 8 | bytes[15], 96);
    EXPECT_EQ(bytes[16] << 8 | bytes[17], 96);
    const std::vector<std::uint8_t> frameMarker{0xFF, 0xC0};
    // Finds the first 0xFF 0xC0 frame header, whose fixed layout the offsets below read.
    const auto frame = std::search(bytes.begin(), bytes.end(), frameMarker.begin(), frameMarker.end());
    ASSERT_NE(frame, bytes.end());
    // Marker, length, precision, height, width, count, then per component: id, sampling, table.
    EXPECT_EQ(frame[9], 3);
    // The sampling byte of each component comes one after its id: offsets 11, 14 and 17, after a
    // component count of 3 at offset 9.
    EXPECT_EQ(frame[11], 0x22);
    EXPECT_EQ(frame[14], 0x11);
    EXPECT_EQ(frame[17], 0x11);
}

TEST(RgbImageTest, ImpossibleSizesAreNotValidAndSaveNothing) {
    testsupport::TempDir dir;
    // Each of these sizes makes an invalid image, which then refuses even a pixel at (0, 0) and
    // refuses to save.
    for (const auto& [width, height] : {std::pair{0, 10}, {10, -1}, {65501, 1}, {65500, 65500}}) {
        RgbImage image(width, height);
        EXPECT_FALSE(image.IsValid()) << width << " x " << height;
        EXPECT_FALSE(image.SetPixel(0, 0, kRed));
        EXPECT_FALSE(image.Save(dir.File("x.bmp"), ImageFileType::Bmp));
    }
    // None of the refused saves created the file.
    EXPECT_FALSE(std::filesystem::exists(dir.File("x.bmp")));
    RgbImage image(4, 3);
    // One step past each edge of a 4 x 3 image is rejected.
    for (const auto& [x, y] : {std::pair{-1, 0}, {4, 0}, {0, 3}, {0, -1}})
        EXPECT_FALSE(image.SetPixel(x, y, kRed)) << x << ", " << y;
}

TEST(RgbImageTest, AFileTheProgramHoldsOrAMissingFolderIsNotWritten) {
    testsupport::TempDir dir;
    const std::string held = dir.File("held.gv");
    std::ofstream(held) << "session";
    // The ExclusiveFile holds the file for the rest of the test, so both picture types must fail
    // to overwrite it.
    const platform::ExclusiveFile hold = platform::ExclusiveFile::Open(held);
    ASSERT_TRUE(hold);
    const RgbImage image = Quarters(8, 8);
    for (const ImageFileType type : {ImageFileType::Bmp, ImageFileType::Jpeg}) {
        EXPECT_FALSE(image.Save(held, type));
        EXPECT_FALSE(image.Save(dir.File("missing/x.bmp"), type));
    }
    // The held file keeps its seven original bytes.
    EXPECT_EQ(FileBytes(held), (std::vector<std::uint8_t>{'s', 'e', 's', 's', 'i', 'o', 'n'}));
}

// A disk that fills or loses the write-back leaves no picture behind, and a picture the user agreed to
// replace keeps what it held.
TEST(RgbImageTest, AFailedWriteLeavesTheFolderAsItWas) {
    const RgbImage image = Quarters(64, 48);
    // Each entry names a fault and sets it up: failing writes from the first one, failing the
    // write-back, or failing only the sync.
    const std::pair<const char*, std::function<void()>> faults[] = {
        {"the write", [] { platform::FailWritesFrom(1); }},
        {"the write-back", [] { platform::FailWriteBack(true); }},
        {"the write-back, told only by the sync", [] { platform::FailSyncOnly(true); }},
    };
    for (const ImageFileType type : {ImageFileType::Bmp, ImageFileType::Jpeg}) {
        for (const bool replacing : {false, true}) {
            for (const auto& [where, fail] : faults) {
                SCOPED_TRACE(std::string(where) + (replacing ? ", replacing a picture" : ""));
                testsupport::TempDir dir;
                if (replacing)
                    std::ofstream(dir.File("picture")) << "an earlier picture";
                bool saved = true;
                // The fault is set and the save runs inside WriteUnderFault, and the returned
                // change is then checked against the folder as it was before.
                const testsupport::FolderChange folder = testsupport::WriteUnderFault(
                    dir.Path(), fail, [&] { saved = image.Save(dir.File("picture"), type); });
                EXPECT_FALSE(saved) << where;
                folder.ExpectAsItWas();
            }
        }
    }
}

} // namespace
