/*
 * Tests the combo boxes that map rows to values: line widths, line styles, modules by coefficient,
 * profiles by id, calculated channel types and removable drive roots. Each test fills a box, then
 * pairs a setter that returns whether the value is listed with a getter that reads the value back
 * from the current row. The tests also cover the fallback each box gives for no selection or a row
 * past its data. Setters called by the program send no selection report, and the line-style test
 * shows a user's click sending one. The drive tests install a fake volume service, so the listed
 * mount points come from the test.
 */
#include "controls/KorvCalcChannelTypeComboBox.h"
#include "controls/KorvLineStyleComboBox.h"
#include "controls/KorvLineStyleFlatComboBox.h"
#include "controls/KorvLineWidthComboBox.h"
#include "controls/KorvLineWidthFlatComboBox.h"
#include "controls/KorvModuleComboBox.h"
#include "controls/KorvProfileComboBox.h"
#include "controls/KorvRDriveComboBox.h"
#include "platform/core/DeviceContext.h"
#include "platform/core/RegisteredMessages.h"
#include "tests/controls/ComboTestSupport.h"
#include "tests/support/FakeVolumeService.h"

#include <string>
#include <vector>

namespace {

using namespace combotest;

// The width boxes are not owner-drawn, so the fixture's default drop-down style is kept.
template <typename Box>
using LineWidth = BoxInWindow<Box>;
using LineWidthBoxes = testing::Types<CKorvLineWidthComboBox, CKorvLineWidthFlatComboBox>;
TYPED_TEST_SUITE(LineWidth, LineWidthBoxes);

TYPED_TEST(LineWidth, ListsAnEmptyItemAndTheWidthsOneToFive) {
    auto& box = this->box;
    box.InitItems();
    ASSERT_EQ(box.GetCount(), 6);
    EXPECT_EQ(box.GetLBText(0), "");
    EXPECT_EQ(box.GetLBText(5), "5");
    EXPECT_EQ(box.GetCurSel(), 0);
    // Row 0 is the empty item and reads as width 0; row n holds width n for n from 1 to 5.
    EXPECT_EQ(box.GetLineWidth(), 0);

    struct Case {
        int width;
        BOOL found;
        int selected;
    };
    // A miss selects row 0 instead of keeping the row. After width 3, asking for 0 returns FALSE
    // and lands on row 0, because 0 is not one of the listed widths.
    for (const Case c : {Case{3, TRUE, 3}, Case{0, FALSE, 0}, Case{5, TRUE, 5}, Case{6, FALSE, 0},
                         Case{1, TRUE, 1}, Case{-1, FALSE, 0}}) {
        EXPECT_EQ(box.SetLineWidth(c.width), c.found) << c.width;
        EXPECT_EQ(box.GetCurSel(), c.selected) << c.width;
        EXPECT_EQ(box.GetLineWidth(), c.found ? c.width : 0) << c.width;
    }
    box.SetCurSel(-1);
    EXPECT_EQ(box.GetLineWidth(), 0);
    EXPECT_EQ(this->SelChangeReports(UWM_KORV_COMBO_BOX_SELCHANGE), 0);
}

template <typename Box>
class LineStyle : public BoxInWindow<Box> {
protected:
    DWORD Style() const override { return kOwnerDrawnList; }
};
using LineStyleBoxes = testing::Types<CKorvLineStyleComboBox, CKorvLineStyleFlatComboBox>;
TYPED_TEST_SUITE(LineStyle, LineStyleBoxes);

TYPED_TEST(LineStyle, MapsRowsToPenStylesWithNoLineFirst) {
    auto& box = this->box;
    // Before InitItems the list is empty, and the style reads as PS_NULL, the same value as the
    // empty first row.
    EXPECT_EQ(box.GetLineStyle(), PS_NULL) << "nothing listed";
    box.InitItems();
    ASSERT_EQ(box.GetCount(), 6);
    EXPECT_EQ(box.GetCurSel(), 0);
    const int rowStyles[] = {PS_NULL, PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
    for (int row = 0; row < 6; ++row) {
        EXPECT_TRUE(box.SetLineStyle(rowStyles[row]));
        EXPECT_EQ(box.GetCurSel(), row);
        EXPECT_EQ(box.GetLineStyle(), rowStyles[row]);
    }
    EXPECT_TRUE(box.SetLineStyle(PS_NULL));
    EXPECT_EQ(box.GetCurSel(), 0) << "style 5 is the empty first row";

    box.SetCurSel(2);
    // Unlike the width box, a miss here leaves the current row as it was.
    EXPECT_FALSE(box.SetLineStyle(7));
    EXPECT_EQ(box.GetCurSel(), 2) << "a style not listed changes nothing";
    box.SetCurSel(-1);
    EXPECT_EQ(box.GetLineStyle(), PS_NULL);

    box.InitItems();
    EXPECT_EQ(box.GetCount(), 12) << "the table only grows";
    // Row 7 is 6 + 1, the solid row of the second copy. A style lookup finds the first matching
    // row from the top, so it returns to the first copy.
    box.SetCurSel(7);
    EXPECT_EQ(box.GetLineStyle(), PS_SOLID);
    EXPECT_TRUE(box.SetLineStyle(PS_DOT));
    EXPECT_EQ(box.GetCurSel(), 3) << "the first row of the style";
}

TYPED_TEST(LineStyle, ReportsTheUsersChoiceOnly) {
    auto& box = this->box;
    box.InitItems();
    box.SetLineStyle(PS_DASH);
    EXPECT_EQ(this->SelChangeReports(UWM_KORV_COMBO_BOX_SELCHANGE), 0);
    // Row 4 holds PS_DASHDOT, and this click is the only report counted.
    ChooseInOpenList(box, 4);
    EXPECT_EQ(box.GetLineStyle(), PS_DASHDOT);
    EXPECT_EQ(this->SelChangeReports(UWM_KORV_COMBO_BOX_SELCHANGE), 1);
}

using ModuleBox = BoxInWindow<CKorvModuleComboBox>;

TEST_F(ModuleBox, SelectsTheFirstModuleOfACoefficientAndReadsTheCallersArray) {
    EXPECT_FALSE(box.SelectModule(1.0)) << "no array yet";
    EXPECT_EQ(box.GetSelectedModule(), 0.0);
    // Two modules share the coefficient 2.5, which shows which of them a lookup picks.
    std::vector<ModuleRecord> modules{{"МН-1", 2.5}, {"МН-2", 10.0}, {"МН-3", 2.5}};
    box.AddString("left over");
    // SetModules clears the stray row and adds an empty item ahead of the three modules, which
    // gives the count of four.
    box.SetModules(modules.data(), 3);
    ASSERT_EQ(box.GetCount(), 4);
    EXPECT_EQ(box.GetLBText(0), "");
    EXPECT_EQ(box.GetLBText(3), "МН-3");
    EXPECT_EQ(box.GetCurSel(), 0);
    EXPECT_EQ(box.GetSelectedModule(), 0.0);

    EXPECT_TRUE(box.SelectModule(2.5));
    EXPECT_EQ(box.GetCurSel(), 1) << "the first of two modules with one coefficient";
    EXPECT_TRUE(box.SelectModule(10.0));
    EXPECT_EQ(box.GetSelectedModule(), 10.0);
    // A value only 1e-7 away from a listed coefficient is not found, and the selection falls back
    // to the empty row 0.
    EXPECT_FALSE(box.SelectModule(10.0000001));
    EXPECT_EQ(box.GetCurSel(), 0);

    box.SetCurSel(3);
    // The box reads the caller's records through the pointer given to SetModules, so the vector
    // must outlive the box's use of it.
    modules[2].KModule = 4.0;
    EXPECT_EQ(box.GetSelectedModule(), 4.0) << "the caller's array is read when asked";
    box.AddString("past the array");
    // Row 4 lies past the three records and reads as 0.0, like the empty row.
    box.SetCurSel(4);
    EXPECT_EQ(box.GetSelectedModule(), 0.0);
    EXPECT_EQ(SelChangeReports(UWM_KORV_COMBO_BOX_SELCHANGE), 0);
}

using ProfileBox = BoxInWindow<CKorvProfileComboBox>;

TEST_F(ProfileBox, SelectsTheFirstProfileOfAnIdAndFallsBackToTheEmptyItem) {
    EXPECT_FALSE(box.SelectProfile(1));
    EXPECT_EQ(box.GetSelectedProfile(), 0);
    // Id 7 appears twice, and SelectProfile takes the first of them, on row 1.
    const std::vector<ProfileListItem> profiles{{7, "Стенд"}, {9, "Объект"}, {7, "Копия"}};
    box.SetProfiles(profiles.data(), 3);
    ASSERT_EQ(box.GetCount(), 4);
    EXPECT_EQ(box.GetLBText(2), "Объект");
    EXPECT_TRUE(box.SelectProfile(7));
    EXPECT_EQ(box.GetCurSel(), 1);
    EXPECT_TRUE(box.SelectProfile(9));
    EXPECT_EQ(box.GetSelectedProfile(), 9);
    // A missing id selects the empty row 0 and reads back as 0.
    EXPECT_FALSE(box.SelectProfile(8));
    EXPECT_EQ(box.GetCurSel(), 0);
    EXPECT_EQ(box.GetSelectedProfile(), 0);

    const std::vector<ProfileListItem> fewer{{3, "Один"}};
    box.SetProfiles(fewer.data(), 1);
    EXPECT_EQ(box.GetCount(), 2) << "the list is cleared first";
    // After refilling, only the new record's id is found.
    EXPECT_TRUE(box.SelectProfile(3));
    EXPECT_FALSE(box.SelectProfile(9)) << "the old array is forgotten";
}

using CalcTypeBox = BoxInWindow<CKorvCalcChannelTypeComboBox>;

TEST_F(CalcTypeBox, MapsCodesToItemsWithOneHundredAndOneForNone) {
    box.InitItems();
    // Row 0 is empty and rows 1 to 13 hold type codes 0 to 12, so row = code + 1.
    ASSERT_EQ(box.GetCount(), 14);
    EXPECT_EQ(box.GetLBText(1), "Копия исходного канала");
    EXPECT_EQ(box.GetLBText(4), "ФНЧ");
    EXPECT_EQ(box.GetLBText(13), "Реактивная мощность");
    EXPECT_EQ(box.GetType(), 101);

    struct Case {
        int type;
        BOOL valid;
        int item;
    };
    // For example, code 5 lands on row 6. Codes 13, -1 and 101 are not listed, so each returns
    // FALSE and selects row 0.
    for (const Case c : {Case{0, TRUE, 1}, Case{12, TRUE, 13}, Case{13, FALSE, 0}, Case{5, TRUE, 6},
                         Case{-1, FALSE, 0}, Case{101, FALSE, 0}}) {
        EXPECT_EQ(box.SetType(c.type), c.valid) << c.type;
        EXPECT_EQ(box.GetCurSel(), c.item) << c.type;
        EXPECT_EQ(box.GetType(), c.valid ? c.type : 101) << c.type;
    }
    box.AddString("extra");
    // An added row 14 carries no code and reads as 101, as does no selection at all.
    box.SetCurSel(14);
    EXPECT_EQ(box.GetType(), 101);
    box.SetCurSel(-1);
    EXPECT_EQ(box.GetType(), 101);
}

class RemovableDriveBox : public BoxInWindow<CKorvRDriveComboBox> {
protected:
    // The fake service is installed after the base set-up and removed before the base tear-down,
    // so no pointer to the destroyed member stays installed.
    void SetUp() override {
        BoxInWindow::SetUp();
        platform::InstallVolumeService(&volumes);
    }
    void TearDown() override {
        platform::InstallVolumeService(nullptr);
        BoxInWindow::TearDown();
    }
    testsupport::FakeVolumeService volumes;
};

TEST_F(RemovableDriveBox, ListsTheRootsOfTheRemovableVolumesInTheServicesOrder) {
    // The service returns two removable volumes; the second has no label and a lower-case mount
    // point, which is used to check how case is matched.
    volumes.SetVolumes({{.mountPoint = "/media/user/CARD_E",
                         .device = "/dev/sdc1",
                         .label = "CARD_E",
                         .fileSystem = "vfat",
                         .space = {}},
                        {.mountPoint = "/media/user/card_g",
                         .device = "/dev/sdb1",
                         .label = "",
                         .fileSystem = "vfat",
                         .space = {}}});
    box.AddString("stale");
    box.InitItems();
    // After an empty first item, each mount point is listed with a trailing slash in the service's
    // order, and the stale row is gone.
    ASSERT_EQ(box.GetCount(), 3);
    EXPECT_EQ(box.GetLBText(0), "");
    EXPECT_EQ(box.GetLBText(1), "/media/user/CARD_E/");
    EXPECT_EQ(box.GetLBText(2), "/media/user/card_g/");
    EXPECT_EQ(box.GetCurSel(), 0);
    EXPECT_EQ(box.GetDrive(), "");

    EXPECT_TRUE(box.SelectDrive("/media/user/CARD_E/"));
    EXPECT_EQ(box.GetDrive(), "/media/user/CARD_E/");
    // A match is a case-insensitive prefix of a listed root, so the upper-case path without its
    // slash finds the lower-case root.
    EXPECT_TRUE(box.SelectDrive("/MEDIA/USER/CARD_G"));
    EXPECT_EQ(box.GetDrive(), "/media/user/card_g/") << "a prefix, ignoring case";
    EXPECT_FALSE(box.SelectDrive("/mnt"));
    EXPECT_EQ(box.GetCurSel(), 2) << "the selection unchanged";
    // Asking for the empty path selects the empty item at row 0.
    EXPECT_TRUE(box.SelectDrive(""));
    EXPECT_EQ(box.GetCurSel(), 0);

    box.SetCurSel(-1);
    EXPECT_EQ(box.GetDrive(), "");
}

TEST_F(RemovableDriveBox, WithoutRemovableVolumesListsOnlyTheEmptyItem) {
    // The fake service holds no volumes, so only the empty item is listed and even the root path
    // is not found.
    box.InitItems();
    EXPECT_EQ(box.GetCount(), 1);
    EXPECT_EQ(box.GetCurSel(), 0);
    EXPECT_FALSE(box.SelectDrive("/"));
}

} // namespace
