#include "platform/ui/QtFont.h"

#include <QFontMetrics>
#include <QString>

#include <algorithm>
#include <cstdint>

namespace {

// The largest pixel size a text is drawn at: taller than a page at printer resolution, and well below the
// sizes at which the font engines' metrics overflow.
constexpr int kLargestPixelSize = 8192;

// Both count from 100 (thin) through 400 (normal) and 700 (bold) to 900 (black); 0 leaves the weight to the
// font, which is the normal one.
QFont::Weight ToQtWeight(int weight) {
    return weight <= 0 ? QFont::Normal : static_cast<QFont::Weight>(std::min(weight, 1000));
}

// The face and weight, without a size. A face the desktop lacks, or none, gives its sans-serif face.
QFont ToQtTypeface(const CFont& font) {
    QFont typeface;
    typeface.setStyleHint(QFont::SansSerif, QFont::NoAntialias);
    const std::string& face = font.GetFace();
    typeface.setFamily(face.empty() ? typeface.defaultFamily()
                                    : QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size())));
    typeface.setWeight(ToQtWeight(font.GetWeight()));
    return typeface;
}

int CellHeight(QFont font, int pixelSize, QPaintDevice* device) {
    font.setPixelSize(pixelSize);
    const QFontMetrics metrics(font, device);
    return metrics.ascent() + metrics.descent();
}

// The largest pixel size whose cell is no taller than cellHeight. A font's cell is close to a fixed multiple
// of its pixel size, so the size that multiple gives is at most a step or two away.
int PixelSizeForCell(const QFont& typeface, int cellHeight, QPaintDevice* device) {
    const int cellAtHeight = std::max(CellHeight(typeface, cellHeight, device), 1);
    int size = std::clamp(static_cast<int>(std::int64_t{cellHeight} * cellHeight / cellAtHeight), 1,
                          kLargestPixelSize);
    while (size > 1 && CellHeight(typeface, size, device) > cellHeight)
        --size;
    while (size < kLargestPixelSize && CellHeight(typeface, size + 1, device) <= cellHeight)
        ++size;
    return size;
}

// A positive height is the cell's, a negative one the characters' own (the pixel size); 0 asks for the
// stock font's.
int PixelSize(const QFont& typeface, int height, QPaintDevice* device) {
    if (height < 0)
        return static_cast<int>(std::min(-std::int64_t{height}, std::int64_t{kLargestPixelSize}));
    const int cellHeight = height == 0 ? CFont().GetHeight() : std::min(height, kLargestPixelSize);
    return PixelSizeForCell(typeface, cellHeight, device);
}

} // namespace

QFont ToQtFont(const CFont& font, QPaintDevice* device) {
    QFont qtFont = ToQtTypeface(font);
    qtFont.setPixelSize(PixelSize(qtFont, font.GetHeight(), device));
    return qtFont;
}
