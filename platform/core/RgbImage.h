#pragma once

// A picture of 24-bit colour pixels saved as a BMP or a JPEG file. Pixels are addressed from the top-left
// corner, row 0 at the top, and either file shows row 0 at its top: whoever fills the image never turns it
// over for the file format.
//
// The pixels are kept as a BMP file lays them out, behind its headers (blue, green and red bytes, the bottom
// row first, each row padded to four bytes): saving a BMP is then one write of the kept bytes, and the JPEG
// encoder reads the same rows in place, from the top one down.

#include "platform/core/Types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class ImageFileType {
    Bmp,  // uncompressed, 24 bits per pixel
    Jpeg, // baseline, quality 90, colour halved in both directions (4:2:0)
};

class RgbImage {
public:
    // width x height pixels, all black. Not valid when either is not positive, the image would not fit the
    // file formats (65,500 pixels a side, a BMP under 4 GiB) or its memory cannot be had.
    RgbImage(int width, int height);

    bool IsValid() const { return !m_file.empty(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Sets pixel (x, y) to colour; false, and nothing set, outside the image.
    bool SetPixel(int x, int y, COLORREF color);

    // Writes the image to path as a file of type, 96 dots per inch. The target is opened as every writer of
    // the program opens one, so a file the program holds (an open session) is refused. False when the image
    // is not valid, the file cannot be created or written, or the encoder fails; a file left incomplete by a
    // failed write is removed.
    bool Save(const std::string& path, ImageFileType type) const;

private:
    bool SaveBmp(const std::string& path) const;
    bool SaveJpeg(const std::string& path) const;
    const std::uint8_t* RowFromTop(int y) const;

    int m_width = 0;
    int m_height = 0;
    std::size_t m_stride = 0;
    // The BMP file: its two headers, then the pixel rows.
    std::vector<std::uint8_t> m_file;
};

} // namespace platform
