#include "platform/core/RgbImage.h"

#include "platform/core/StagedFile.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>

#include <jpeglib.h>

namespace platform {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kPixelOffset = kFileHeaderSize + kInfoHeaderSize;
constexpr int kBytesPerPixel = 3;
constexpr int kLargestSide = 65500;
constexpr int kDotsPerInch = 96;
// 96 dots per inch in the BMP header's unit, pixels per metre, rounded.
constexpr std::uint32_t kPixelsPerMetre = 3780;
constexpr int kJpegQuality = 90;

void PutU16(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(std::uint8_t* at, std::uint32_t value) {
    PutU16(at, value & 0xFFFF);
    PutU16(at + 2, value >> 16);
}

void WriteBmpHeaders(std::uint8_t* file, int width, int height, std::size_t pixelBytes) {
    file[0] = 'B';
    file[1] = 'M';
    PutU32(file + 2, static_cast<std::uint32_t>(kPixelOffset + pixelBytes));
    PutU32(file + 10, kPixelOffset);
    std::uint8_t* info = file + kFileHeaderSize;
    PutU32(info, kInfoHeaderSize);
    PutU32(info + 4, static_cast<std::uint32_t>(width));
    // A positive height: the rows are stored from the bottom up.
    PutU32(info + 8, static_cast<std::uint32_t>(height));
    PutU16(info + 12, 1);
    PutU16(info + 14, kBytesPerPixel * 8);
    PutU32(info + 16, 0); // no compression
    PutU32(info + 20, static_cast<std::uint32_t>(pixelBytes));
    PutU32(info + 24, kPixelsPerMetre);
    PutU32(info + 28, kPixelsPerMetre);
}

// Writes all of data to path under a temporary name and puts it in place only when whole, so that a failed
// write leaves no picture behind and a picture the user agreed to replace keeps what it held.
bool WriteWholeFile(const std::string& path, const void* data, std::size_t size) {
    StagedFile file = StagedFile::Open(path);
    if (!file)
        return false;
    const bool written = file.Write(data, size);
    return file.Close() && written && file.Place();
}

// The encoder reports an error by calling error_exit, which must not return: it jumps back to the call that
// started the encoding.
struct JpegErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void JumpOut(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrorJump*>(info->err)->jump, 1);
}

// The encoding holds no object with a destructor, so the jump leaves nothing behind but the encoder's
// memory, which jpeg_destroy_compress releases. rows(y) gives row y from the top, blue, green, red.
template <class RowSource>
bool EncodeJpeg(int width, int height, RowSource rows, unsigned char** output, unsigned long* size) {
    jpeg_compress_struct info{};
    JpegErrorJump error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JumpOut;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, output, size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = kBytesPerPixel;
    info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kJpegQuality, TRUE);
    // Luminance at full resolution, both colour components halved across and down.
    info.comp_info[0].h_samp_factor = 2;
    info.comp_info[0].v_samp_factor = 2;
    for (int component = 1; component < 3; ++component) {
        info.comp_info[component].h_samp_factor = 1;
        info.comp_info[component].v_samp_factor = 1;
    }
    info.write_JFIF_header = TRUE;
    info.density_unit = 1; // dots per inch
    info.X_density = kDotsPerInch;
    info.Y_density = kDotsPerInch;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rows(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

RgbImage::RgbImage(int width, int height) {
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide)
        return;
    // Each row padded to a multiple of four bytes.
    const std::size_t stride = (static_cast<std::size_t>(width) * kBytesPerPixel + 3) / 4 * 4;
    const std::size_t pixelBytes = stride * static_cast<std::size_t>(height);
    if (kPixelOffset + pixelBytes > std::numeric_limits<std::uint32_t>::max())
        return;
    try {
        m_file.assign(kPixelOffset + pixelBytes, 0);
    } catch (const std::bad_alloc&) {
        return;
    }
    WriteBmpHeaders(m_file.data(), width, height, pixelBytes);
    m_width = width;
    m_height = height;
    m_stride = stride;
}

const std::uint8_t* RgbImage::RowFromTop(int y) const {
    return m_file.data() + kPixelOffset + static_cast<std::size_t>(m_height - 1 - y) * m_stride;
}

bool RgbImage::SetPixel(int x, int y, COLORREF color) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return false;
    auto* pixel = const_cast<std::uint8_t*>(RowFromTop(y)) + static_cast<std::size_t>(x) * kBytesPerPixel;
    pixel[0] = GetBValue(color);
    pixel[1] = GetGValue(color);
    pixel[2] = GetRValue(color);
    return true;
}

bool RgbImage::Save(const std::string& path, ImageFileType type) const {
    if (!IsValid() || path.empty())
        return false;
    return type == ImageFileType::Jpeg ? SaveJpeg(path) : SaveBmp(path);
}

bool RgbImage::SaveBmp(const std::string& path) const {
    return WriteWholeFile(path, m_file.data(), m_file.size());
}

bool RgbImage::SaveJpeg(const std::string& path) const {
    unsigned char* encoded = nullptr;
    unsigned long size = 0;
    const bool done = EncodeJpeg(
        m_width, m_height, [this](int y) { return RowFromTop(y); }, &encoded, &size);
    const bool saved = done && WriteWholeFile(path, encoded, size);
    std::free(encoded);
    return saved;
}

} // namespace platform
