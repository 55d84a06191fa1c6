/*
 * Checks the program's images after RegisterProgramImages has run once for the suite: the mode
 * cursors, their hot spots, the menu bitmaps, the bar icons and the program icon. Pixels count as
 * opaque when their alpha is above 128. Pictures are told apart by putting their bytes, or a hash
 * of them, into a set, so a set smaller than the number of ids means two pictures were identical.
 */
#include "resources/images/ProgramImages.h"
#include "platform/core/IconResources.h"
#include "platform/ui/BitmapResources.h"
#include "platform/ui/CursorResources.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace {

// Converting to ARGB32 gives qAlpha and the byte hashes one pixel layout, whatever format the
// cursor's pixmap holds.
QImage CursorImage(int id) {
    return CursorOfResource(id).pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The valid() check comes first, so a point outside the image counts as transparent instead of
// being read out of range.
bool IsOpaque(const QImage& image, QPoint point) {
    return image.valid(point) && qAlpha(image.pixel(point)) > 128;
}

class ProgramImagesTest : public testing::Test {
protected:
    // Runs once before the suite's first test; every lookup by id below relies on this
    // registration.
    static void SetUpTestSuite() { RegisterProgramImages(); }
};

// Each mode's four cursors (no key, Shift, Ctrl, both) point at the same spot and look different.
TEST_F(ProgramImagesTest, ModeCursorsShareTheirHotSpotAndShowTheKeys) {
    // Each value is a mode's first cursor, and the mode's four variants are ids first .. first +
    // 3, e.g. 702..705.
    for (const int first : {702, 707, 712, 717, 722}) {
        SCOPED_TRACE(first);
        const QPoint hotSpot = CursorOfResource(first).hotSpot();
        std::set<size_t> looks;
        for (int id = first; id < first + 4; ++id) {
            const QCursor cursor = CursorOfResource(id);
            ASSERT_EQ(cursor.shape(), Qt::BitmapCursor) << id;
            EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32)) << id;
            EXPECT_EQ(cursor.hotSpot(), hotSpot) << id;
            const QImage image = CursorImage(id);
            // The hash covers the whole pixel buffer, so two identical cursors collapse into one
            // entry and the size check fails.
            looks.insert(qHashBits(image.constBits(), static_cast<size_t>(image.sizeInBytes())));
        }
        EXPECT_EQ(looks.size(), 4u) << "four different pictures";
    }
}

// The hot spot is where the picture points: the arrow's tip, the lens's centre, the foot of a new label's
// pole.
TEST_F(ProgramImagesTest, HotSpotIsWhereThePicturePoints) {
    struct Case {
        int id;
        QPoint hotSpot;
    };
    for (const Case& c : std::vector<Case>{{701, {1, 1}},
                                           {702, {1, 1}},
                                           {712, {11, 11}},
                                           {717, {11, 11}},
                                           {722, {11, 11}},
                                           {726, {15, 18}},
                                           {727, {5, 29}}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(CursorOfResource(c.id).hotSpot(), c.hotSpot);
    }
    const QImage arrow = CursorImage(701);
    EXPECT_TRUE(IsOpaque(arrow, {1, 1}));
    // (0, 8) and (8, 0) lie on the image's edges beside the tip, and being clear they show that
    // the picture narrows to (1, 1).
    EXPECT_FALSE(IsOpaque(arrow, {0, 8}));
    EXPECT_FALSE(IsOpaque(arrow, {8, 0}));
    EXPECT_TRUE(IsOpaque(CursorImage(712), {11, 11})) << "the lens's glass";
    EXPECT_TRUE(IsOpaque(CursorImage(727), {5, 29})) << "the pole's foot";
}

TEST_F(ProgramImagesTest, MenuBitmapsAreSmallAndDistinct) {
    std::set<size_t> looks;
    for (int id = 801; id <= 805; ++id) {
        SCOPED_TRACE(id);
        const QImage bitmap = BitmapOfResource(id).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(bitmap.size(), QSize(16, 16));
        int opaque = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                opaque += IsOpaque(bitmap, {x, y}) ? 1 : 0;
        // More than 16 of the 256 pixels must be opaque.
        EXPECT_GT(opaque, 16) << "a picture, not an empty square";
        looks.insert(qHashBits(bitmap.constBits(), static_cast<size_t>(bitmap.sizeInBytes())));
    }
    EXPECT_EQ(looks.size(), 5u);
}

// Every bar button has its own readable picture, the mode buttons the context menu's.
TEST_F(ProgramImagesTest, BarIconsAreReadableAndDistinct) {
    std::vector<int> ids;
    for (int id = 601; id <= 632; ++id)
        if (id != 619)
            ids.push_back(id);
    // Whole pixel vectors are stored, not hashes, so only truly equal icons merge.
    std::set<std::vector<std::uint32_t>> looks;
    for (const int id : ids) {
        SCOPED_TRACE(id);
        const HICON icon = LoadIconResource(static_cast<UINT>(id));
        ASSERT_NE(icon, nullptr);
        ASSERT_TRUE(icon->IsValid());
        EXPECT_EQ(icon->width, 16);
        EXPECT_EQ(icon->height, 16);
        const auto opaque =
            std::ranges::count_if(icon->pixels, [](std::uint32_t pixel) { return pixel >> 24 > 128; });
        EXPECT_GT(opaque, 16) << "a picture, not an empty square";
        looks.insert(icon->pixels);
    }
    EXPECT_EQ(looks.size(), ids.size());
    EXPECT_EQ(LoadIconResource(619), nullptr);
    const QImage select = BitmapOfResource(801).convertToFormat(QImage::Format_ARGB32);
    // The centre pixel of icon 620 must match bitmap 801's, so this mode button shows the context
    // menu's picture.
    EXPECT_EQ(LoadIconResource(620)->Pixel(8, 8), select.pixel(8, 8));
}

// The program's own icon: larger than the bars' icons, a solid picture with the corners of its case left
// transparent.
TEST_F(ProgramImagesTest, TheProgramIconIsA32PixelPicture) {
    const HICON icon = LoadIconResource(128);
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(icon->IsValid());
    EXPECT_EQ(icon->width, 32);
    EXPECT_EQ(icon->height, 32);
    EXPECT_GT(icon->Pixel(16, 16) >> 24, 128u);
    // A corner alpha of 0 means the icon's corners are fully transparent.
    EXPECT_EQ(icon->Pixel(0, 0) >> 24, 0u);
}

} // namespace
