/*
 * Checks the registries that map integer resource ids to cursor and bitmap images, and a menu item
 * that shows a registered bitmap as its icon. Each test uses its own ids. An id that was never
 * registered gives the arrow cursor or a null image.
 */
#include "platform/ui/BitmapResources.h"
#include "platform/ui/CursorResources.h"
#include "platform/ui/controls/Menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>

namespace {

QImage FilledImage(int size, QColor colour) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

TEST(CursorResourcesTest, RegisteredCursorKeepsItsImageAndHotSpot) {
    constexpr int kId = 90701;
    // A red 32-pixel square with hot spot (3, 5). The cursor built from it must be a bitmap
    // cursor, not one of Qt's standard shapes.
    RegisterCursorResource(kId, FilledImage(32, Qt::red), QPoint(3, 5));

    const QCursor cursor = CursorOfResource(kId);
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(3, 5));
    EXPECT_EQ(cursor.pixmap().toImage().pixelColor(10, 10), QColor(Qt::red));

    // A second registration replaces the first.
    RegisterCursorResource(kId, FilledImage(32, Qt::blue), QPoint(16, 16));
    EXPECT_EQ(CursorOfResource(kId).hotSpot(), QPoint(16, 16));
}

TEST(CursorResourcesTest, UnregisteredIdGivesTheArrow) {
    // An id that was never registered falls back to the standard arrow.
    EXPECT_EQ(CursorOfResource(90799).shape(), Qt::ArrowCursor);
}

TEST(BitmapResourcesTest, UnregisteredIdGivesNullImage) {
    EXPECT_TRUE(BitmapOfResource(90899).isNull());
}

TEST(MenuItemBitmapTest, ItemShowsTheRegisteredBitmap) {
    constexpr int kBitmap = 90801;
    RegisterBitmapResource(kBitmap, FilledImage(16, Qt::green));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 5001, "Выбор"));
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 5002, "Просмотр"));

    // Only an existing item with a registered bitmap gets the bitmap. A missing item or a missing
    // bitmap makes the call answer false.
    EXPECT_TRUE(menu.SetItemBitmap(5001, kBitmap));
    EXPECT_FALSE(menu.SetItemBitmap(5003, kBitmap)) << "no such item";
    EXPECT_FALSE(menu.SetItemBitmap(5002, 90899)) << "no such bitmap";

    // Looks at the items of the open menu, then dismisses it.
    QImage firstIcon;
    bool secondHasIcon = true;
    // Runs inside the popup's own event loop, because TrackPopupMenu returns only after the menu
    // closes.
    QTimer::singleShot(0, [&] {
        auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(open, nullptr);
        const QList<QAction*> actions = open->actions();
        firstIcon = actions.at(0)->icon().pixmap(16, 16).toImage();
        secondHasIcon = !actions.at(1)->icon().isNull();
        open->close();
    });
    // With TPM_RETURNCMD the call answers the chosen command, and closing without a choice gives
    // 0.
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr), 0);

    ASSERT_FALSE(firstIcon.isNull());
    EXPECT_EQ(firstIcon.pixelColor(8, 8), QColor(Qt::green));
    // The failed SetItemBitmap on item 5002 must have left it without an icon.
    EXPECT_FALSE(secondHasIcon);
}

} // namespace
