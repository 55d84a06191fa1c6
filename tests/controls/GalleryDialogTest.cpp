#include "tests/controls/GalleryDialog.h"

#include "platform/ui/dialogs/DialogTemplate.h"
#include "tests/controls/GalleryTemplate.h"

#include "tests/support/CutTexts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>

#include <QImage>
#include <QPixmap>

#include <cstdlib>
#include <map>

namespace {

class GalleryDialog : public testing::Test {
protected:
    void SetUp() override { RegisterDialogTemplate(kGalleryDialogTemplate); }
};

// Every library class takes its template item's place when it is bound: its id, and, but for the spins that
// align themselves on their edits, the item's rectangle; the edits beside a spin are narrowed by the spin's
// width.
TEST_F(GalleryDialog, EveryLibraryControlTakesTheTemplateItemsPlace) {
    CGalleryDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_CONTROL_GALLERY));

    std::map<int, CRect> itemRects;
    const DialogBaseUnits units = DialogBaseUnits::Of(dialog.font());
    for (const DialogItemTemplate& item : kGalleryDialogTemplate.items)
        itemRects[item.id] = units.ToPixels(item.rect);

    for (CWnd* member : dialog.Members()) {
        SCOPED_TRACE(member->GetDlgCtrlID());
        ASSERT_TRUE(member->HasWindow());
        EXPECT_EQ(dialog.GetDlgItem(member->GetDlgCtrlID()), member);
        const CRect expected = itemRects.at(member->GetDlgCtrlID());
        const QRect actual = dialog.BoundPlaces().at(member);
        if (member == &dialog.m_numberSpin || member == &dialog.m_flatSpin) {
            EXPECT_EQ(actual.right() + 1, expected.right);
            continue;
        }
        EXPECT_EQ(actual.left(), expected.left);
        EXPECT_EQ(actual.top(), expected.top);
        EXPECT_EQ(actual.height(), expected.Height());
        if (member == &dialog.m_numberEdit || member == &dialog.m_flatNumberEdit)
            EXPECT_LT(actual.width(), expected.Width());
        else
            EXPECT_EQ(actual.width(), expected.Width());
    }
    EXPECT_EQ(dialog.m_numberSpin.GetBuddy(), &dialog.m_numberEdit);
    EXPECT_EQ(dialog.m_flatSpin.GetBuddy(), &dialog.m_flatNumberEdit);
}

// Once filled, every list, combo box and list column of the gallery shows its items whole, at the desktop's
// font and at a larger one: the dialog made room for what its template's widths do not hold.
TEST_F(GalleryDialog, ShowsEveryItemWholeAtAnyFont) {
    for (const double scale : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(scale);
        const testsupport::ScaledApplicationFont font(scale);
        CGalleryDialog dialog;
        ASSERT_TRUE(dialog.Create(IDD_CONTROL_GALLERY));
        dialog.show();
        QApplication::processEvents();
        EXPECT_THAT(testsupport::CutTexts(dialog), testing::IsEmpty());
    }
}

// Writes the gallery's picture to the file TAVIK_GALLERY_PNG names, to look at it as a user would.
TEST_F(GalleryDialog, PaintsAPictureWithEveryControl) {
    CGalleryDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_CONTROL_GALLERY));
    dialog.show();
    const QImage picture = dialog.grab().toImage();
    EXPECT_FALSE(picture.isNull());
    if (const char* path = std::getenv("TAVIK_GALLERY_PNG")) {
        EXPECT_TRUE(picture.save(QString::fromLocal8Bit(path)));
    }
}

} // namespace
