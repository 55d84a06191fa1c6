/*
 * Checks the gallery template three ways. It must be registered with its caption and unique
 * control ids. Every control must lie inside the dialog without overlapping another. A plain
 * CDialog built from it must give each spin its number edit as buddy. The helpers compare template
 * rectangles in dialog units.
 */
#include "tests/controls/GalleryTemplate.h"
#include "platform/core/WindowStyles.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/SpinButtonCtrl.h"
#include "platform/ui/dialogs/Dialog.h"
#include "tests/support/RecordingWindow.h"

#include <gtest/gtest.h>

#include <set>

namespace {

bool IsGroupBox(const DialogItemTemplate& item) {
    return item.kind == DialogItemKind::Button && (item.style & BS_TYPEMASK) == BS_GROUPBOX;
}

// Edges may coincide: an item ending exactly at the client's right edge still counts as inside.
bool Inside(const DialogUnitRect& inner, const DialogUnitRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.cx <= outer.x + outer.cx &&
           inner.y + inner.cy <= outer.y + outer.cy;
}

// The test is half-open, so rectangles that only share an edge do not overlap; for example, a
// spanning x 7 to 163 and b starting at 163 gives 163 < 163, which is false.
bool Overlap(const DialogUnitRect& a, const DialogUnitRect& b) {
    return a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + b.cy && b.y < a.y + a.cy;
}

class GalleryTemplate : public testing::Test {
protected:
    void SetUp() override { RegisterDialogTemplate(kGalleryDialogTemplate); }
};

TEST_F(GalleryTemplate, IsRegisteredWithItsCaptionAndUniqueControlIds) {
    const DialogTemplate* gallery = FindDialogTemplate(IDD_CONTROL_GALLERY);
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->caption, "Образцы элементов");
    std::set<int> ids;
    for (const DialogItemTemplate& item : gallery->items) {
        // Labels and group boxes all share this id, so they are left out of the uniqueness check.
        if (item.id != IDC_GALLERY_STATIC) {
            EXPECT_TRUE(ids.insert(item.id).second) << item.id;
        }
    }
    EXPECT_TRUE(ids.contains(IDOK));
    EXPECT_TRUE(ids.contains(IDCANCEL));
}

TEST_F(GalleryTemplate, KeepsEveryControlInsideTheDialogAndApartFromTheOthers) {
    const DialogTemplate& gallery = kGalleryDialogTemplate;
    const DialogUnitRect client{0, 0, gallery.rect.cx, gallery.rect.cy};
    for (const DialogItemTemplate& item : gallery.items) {
        // Group boxes enclose other items and spins sit on their edits, so neither takes part in
        // the overlap check; both are still checked against the dialog's bounds.
        EXPECT_TRUE(Inside(item.rect, client)) << item.id << " " << item.text;
        // The spins are aligned onto their edits when the dialog is built.
        if (IsGroupBox(item) || item.kind == DialogItemKind::UpDown)
            continue;
        for (const DialogItemTemplate& other : gallery.items) {
            if (&other != &item && !IsGroupBox(other) && other.kind != DialogItemKind::UpDown) {
                EXPECT_FALSE(Overlap(item.rect, other.rect))
                    << item.id << " " << item.text << " and " << other.id << " " << other.text;
            }
        }
    }
}

TEST_F(GalleryTemplate, BuildsWithTheSpinsServingTheirNumberEdits) {
    testsupport::RecordingWindow owner;
    CDialog gallery(IDD_CONTROL_GALLERY, &owner);
    ASSERT_TRUE(gallery.Create(IDD_CONTROL_GALLERY, &owner));
    const std::pair<int, int> spins[] = {{IDC_GALLERY_FR_SPIN, IDC_GALLERY_FR_EDIT},
                                         {IDC_GALLERY_FLAT_SPIN, IDC_GALLERY_FLAT_FR_EDIT}};
    for (const auto& [spinId, editId] : spins) {
        // The cast yields null when the item built for the spin id is not a spin control, and the
        // assertion then stops before GetBuddy is called.
        auto* spin = dynamic_cast<CSpinButtonCtrl*>(gallery.GetDlgItem(spinId));
        ASSERT_NE(spin, nullptr) << spinId;
        EXPECT_EQ(spin->GetBuddy(), gallery.GetDlgItem(editId)) << spinId;
        EXPECT_NE(dynamic_cast<CEdit*>(spin->GetBuddy()), nullptr) << spinId;
    }
}

} // namespace
