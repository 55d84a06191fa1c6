#pragma once

// Saved pictures read back by readers that share no code with the writers: a BMP parsed by a short Python
// struct reader, a JPEG decoded by djpeg. Both hand back the picture's pixels with row 0 at the top, as a
// viewer shows them.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb; // row 0 at the top, red, green, blue

    std::uint32_t At(int x, int y) const {
        const std::size_t index = (static_cast<std::size_t>(y) * width + x) * 3;
        return static_cast<std::uint32_t>(rgb[index]) << 16 |
               static_cast<std::uint32_t>(rgb[index + 1]) << 8 | rgb[index + 2];
    }
};

// What the BMP reader found in the headers.
struct BmpHeaders {
    std::uint32_t fileSize = 0;
    std::uint32_t pixelOffset = 0;
    std::uint32_t infoSize = 0;
    std::int32_t height = 0; // positive: rows stored from the bottom up
    std::uint16_t planes = 0;
    std::uint16_t bitsPerPixel = 0;
    std::uint32_t compression = 0;
    std::uint32_t pixelsPerMetreX = 0;
    std::uint32_t pixelsPerMetreY = 0;
};

inline std::optional<std::string> CommandOutput(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return std::nullopt;
    std::string output;
    char chunk[65536];
    for (std::size_t read; (read = std::fread(chunk, 1, sizeof chunk, pipe.get())) > 0;)
        output.append(chunk, read);
    if (pclose(pipe.release()) != 0)
        return std::nullopt;
    return output;
}

// The reader prints the header fields on one line, then every pixel's red, green and blue as hexadecimal,
// rows from the top; it takes row y from the bottom-up block at (height - 1 - y), each row padded to four
// bytes. A 24-bit uncompressed file is all it reads. The script holds no character the shell reads inside
// double quotes.
inline constexpr const char* kBmpReader = R"(
import struct, sys
data = open(sys.argv[1], 'rb').read()
magic, size, _, _, offset = struct.unpack_from('<2sIHHI', data, 0)
info, width, height, planes, bits, compression, image, xppm, yppm, _, _ = struct.unpack_from('<IiiHHIIiiII', data, 14)
assert magic == b'BM' and bits == 24 and compression == 0 and height > 0
print(size, offset, info, width, height, planes, bits, compression, xppm, yppm)
stride = (width * 3 + 3) // 4 * 4
out = bytearray()
for y in range(height):
    row = offset + (height - 1 - y) * stride
    for x in range(width):
        b, g, r = struct.unpack_from('<BBB', data, row + 3 * x)
        out += bytes((r, g, b))
print(out.hex())
)";

inline std::optional<DecodedPicture> ReadBmpWithPython(const std::string& path,
                                                       BmpHeaders* headers = nullptr) {
    const std::optional<std::string> output =
        CommandOutput("/usr/bin/python3 -c \"" + std::string(kBmpReader) + "\" '" + path + "'");
    if (!output)
        return std::nullopt;
    std::istringstream in(*output);
    BmpHeaders read;
    DecodedPicture picture;
    std::string hex;
    in >> read.fileSize >> read.pixelOffset >> read.infoSize >> picture.width >> read.height >> read.planes >>
        read.bitsPerPixel >> read.compression >> read.pixelsPerMetreX >> read.pixelsPerMetreY >> hex;
    if (!in)
        return std::nullopt;
    picture.height = read.height;
    picture.rgb.reserve(hex.size() / 2);
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        picture.rgb.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    if (picture.rgb.size() != static_cast<std::size_t>(picture.width) * picture.height * 3)
        return std::nullopt;
    if (headers)
        *headers = read;
    return picture;
}

// djpeg decodes to a binary PPM: "P6", width, height, 255, one whitespace, then the pixels from the top.
inline std::optional<DecodedPicture> DecodeJpegWithDjpeg(const std::string& path) {
    const std::optional<std::string> output = CommandOutput("djpeg -pnm '" + path + "' 2>/dev/null");
    if (!output)
        return std::nullopt;
    std::istringstream in(*output);
    std::string magic;
    int maximum = 0;
    DecodedPicture picture;
    in >> magic >> picture.width >> picture.height >> maximum;
    if (!in || magic != "P6" || maximum != 255)
        return std::nullopt;
    const std::size_t start = static_cast<std::size_t>(in.tellg()) + 1;
    picture.rgb.assign(output->begin() + static_cast<std::ptrdiff_t>(start), output->end());
    if (picture.rgb.size() != static_cast<std::size_t>(picture.width) * picture.height * 3)
        return std::nullopt;
    return picture;
}

} // namespace testsupport
