// The user settings dialog offscreen: the tree shows one page at a time, and every page writes the user's
// choices straight into the caller's record, never into the settings file.

#include "tools/UserSettingDialog.h"

#include "card/ProfileDatabase.h"
#include "controls/KorvLineStyleComboBox.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Edit.h"
#include "resources/dialogs/DialogIds.h"
#include "resources/dialogs/ProgramTemplates.h"
#include "session/settings/ProgramGlobals.h"
#include "session/settings/UserSettings.h"
#include "tests/support/DialogItems.h"
#include "tests/support/FakeVolumeService.h"
#include "tests/support/ModalUser.h"
#include "tests/support/ProfileDatabase.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/TempDir.h"
#include "tests/support/WidgetEvents.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::Item;

// Looks only at the dialog's direct children and returns the first of the requested type. A page
// held deeper, or no such page at all, ends in logic_error.
template <class Page>
Page& PageOf(CDialog& dialog) {
    for (QObject* child : dialog.children())
        if (auto* page = dynamic_cast<Page*>(child))
            return *page;
    throw std::logic_error("no page");
}

// Which of the three pages are visible.
std::array<bool, 3> Shown(CDialog& dialog) {
    // In tree order: pages 1, 2 and 3 answer tree items 0, 1 and 2.
    return {PageOf<CUserSettingPage1>(dialog).isVisible(), PageOf<CUserSettingPage2>(dialog).isVisible(),
            PageOf<CUserSettingPage3>(dialog).isVisible()};
}

// visualItemRect gives viewport coordinates, so both events go to the viewport at the row's
// centre. The press is sent with the left button down and the release with no button still held,
// as a real click arrives.
void ClickTreeItem(QTreeWidget& tree, int index) {
    const QRect row = tree.visualItemRect(tree.topLevelItem(index));
    testsupport::SendMouse(*tree.viewport(), QEvent::MouseButtonPress, row.center(), Qt::LeftButton,
                           Qt::LeftButton);
    testsupport::SendMouse(*tree.viewport(), QEvent::MouseButtonRelease, row.center(), Qt::LeftButton,
                           Qt::NoButton);
}

class UserSettingDialogTest : public testing::Test {
protected:
    static void SetUpTestSuite() { RegisterProgramTemplates(); }

    UserSettingDialogTest() {
        // Two profiles, Фидер added first and Двигатель second, whose ids the tests compare the
        // record against.
        g_strDatabasePath = dir.File("profiles.mdb");
        testsupport::MakeProfileDatabase(g_strDatabasePath);
        ProfileRecord profile;
        GetDefaultProfileRecord("", &profile);
        profile.ProfileName = "Фидер";
        feederId = AddProfile(g_strDatabasePath, profile);
        profile.ProfileName = "Двигатель";
        motorId = AddProfile(g_strDatabasePath, profile);
        // Two FAT volumes, which the drive combo lists after its empty item.
        volumes.SetVolumes(
            {{"/media/card1", "/dev/sdb1", "", "vfat", {}}, {"/media/card2", "/dev/sdc1", "", "vfat", {}}});
        platform::InstallVolumeService(&volumes);

        // A drive that is not among the volumes, so the combo cannot select it.
        settings.FlashCardDriveName = "/media/gone/";
        // The temporary folder with one trailing slash, the form the tests expect stored folders
        // to take.
        settings.DefaultDataFilePath = dir.Path() + "/";
        settings.DefaultProfileID = motorId;
        // Starting values that the second test expects to change: scale style 2 and BlackPrint 0.
        settings.ScaleStyle = 2;
        settings.BlackPrint = 0;
    }
    // Uninstalls the volume service and clears the database path before dir removes the database
    // file.
    ~UserSettingDialogTest() override {
        platform::InstallVolumeService(nullptr);
        g_strDatabasePath.clear();
    }

    // dir is declared first, so it is destroyed last, after everything that might read the
    // database.
    testsupport::TempDir dir;
    testsupport::FakeVolumeService volumes;
    std::int32_t feederId = 0;
    std::int32_t motorId = 0;
    UserSettings settings;
};

TEST_F(UserSettingDialogTest, TheTreeShowsOnePageAtATimeAndPagesIgnoreEnterAndEscape) {
    CUserSettingDialog dialog(&settings);
    testsupport::ModalUser user;
    user.Then<CUserSettingDialog>([&](CUserSettingDialog& shown) {
        auto& tree = Item<CTreeCtrl>(shown, IDC_USER_SETTING_TREE);
        // ASSERT leaves the lambda if the tree lacks three items, before items 1 and 2 are read.
        ASSERT_EQ(tree.topLevelItemCount(), 3);
        EXPECT_EQ(tree.topLevelItem(0)->text(0).toStdString(), "Стандартные пути");
        EXPECT_EQ(tree.topLevelItem(1)->text(0).toStdString(), "Используемый профиль");
        EXPECT_EQ(tree.topLevelItem(2)->text(0).toStdString(), "Настройки интерфейса");
        // The paths page is the one shown on opening.
        EXPECT_EQ(Shown(shown), (std::array{true, false, false}));
        ClickTreeItem(tree, 2);
        EXPECT_EQ(Shown(shown), (std::array{false, false, true}));
        // Focus goes to the tree first, as when a user steers with the arrow keys. Up moves the
        // current item from 2 to 1 and brings up the second page.
        tree.setFocus();
        testsupport::PressKey(tree, Qt::Key_Up);
        EXPECT_EQ(Shown(shown), (std::array{false, true, false}));

        // Back on the paths page, Return and Escape pressed in the folder edit neither close the
        // dialog nor change the page.
        ClickTreeItem(tree, 0);
        auto& folder = Item<CEdit>(PageOf<CUserSettingPage1>(shown), IDC_USER_SETTING_DATA_FOLDER);
        for (const int key : {Qt::Key_Return, Qt::Key_Escape})
            testsupport::PressKey(folder, key);
        EXPECT_TRUE(shown.isVisible());
        EXPECT_EQ(Shown(shown), (std::array{true, false, false}));
        // Cancel closes the dialog, so DoModal returns IDCANCEL.
        Item<QPushButton>(shown, IDC_USER_SETTING_CANCEL).click();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(UserSettingDialogTest, EveryChoiceGoesStraightIntoTheRecord) {
    CUserSettingDialog dialog(&settings);
    testsupport::ModalUser user;
    user.Then<CUserSettingDialog>([&](CUserSettingDialog& shown) {
        auto& drive = Item<CComboBox>(PageOf<CUserSettingPage1>(shown), IDC_USER_SETTING_CARD_DRIVE);
        // A drive the record names that is not listed leaves the empty item, and the record as it is.
        EXPECT_EQ(drive.currentIndex(), 0);
        // Merely showing the dialog does not rewrite the record's drive.
        EXPECT_EQ(settings.FlashCardDriveName, "/media/gone/");
        EXPECT_EQ(Item<CEdit>(PageOf<CUserSettingPage1>(shown), IDC_USER_SETTING_DATA_FOLDER).GetWindowText(),
                  dir.Path() + "/");
        // Down from the empty item selects the first volume, which the record then holds as
        // "/media/card1/", the mount point with a slash added.
        testsupport::PressKey(drive, Qt::Key_Down);

        auto& profile = Item<CComboBox>(PageOf<CUserSettingPage2>(shown), IDC_USER_SETTING_PROFILE);
        // Three items: the two profiles and one more. The current one is Двигатель because
        // DefaultProfileID names motorId, and Up moves to Фидер, whose id the record ends with.
        ASSERT_EQ(profile.count(), 3);
        EXPECT_EQ(profile.currentText().toStdString(), "Двигатель");
        testsupport::PressKey(profile, Qt::Key_Up);

        CDialog& page3 = PageOf<CUserSettingPage3>(shown);
        // One click each: BlackPrint goes from 0 to 1, and DrawScale ends at 1.
        Item<QPushButton>(page3, IDC_USER_SETTING_BLACK_PRINT).click();
        Item<QPushButton>(page3, IDC_USER_SETTING_DRAW_SCALE).click();
        auto& style = Item<CKorvLineStyleComboBox>(page3, IDC_USER_SETTING_SCALE_STYLE);
        // The style combo opens on the record's style 2, and Down moves it off that value.
        EXPECT_EQ(style.GetLineStyle(), 2);
        testsupport::PressKey(style, Qt::Key_Down);
        // Apply closes with IDOK, and the record already holds every choice made above.
        Item<QPushButton>(shown, IDC_USER_SETTING_APPLY).click();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(settings.FlashCardDriveName, "/media/card1/");
    EXPECT_EQ(settings.DefaultProfileID, feederId);
    EXPECT_EQ(settings.BlackPrint, 1);
    EXPECT_EQ(settings.DrawScale, 1);
    EXPECT_NE(settings.ScaleStyle, 2);
}

// The chosen folder is stored with one "/" at its end, whether the chooser gave one or not.
TEST_F(UserSettingDialogTest, AChosenFolderEndsWithOneSlash) {
    const std::string data = dir.File("Данные");
    // The folder must exist for the chooser to accept it. Its name is Cyrillic, so non-ASCII paths
    // pass through the chooser and the edit.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(data)));
    const struct {
        std::string chosen;
        std::string stored;
    } cases[] = {{data, data + "/"}, {"/", "/"}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.chosen);
        CUserSettingDialog dialog(&settings);
        std::string shown;
        testsupport::ModalUser user;
        // ModalUser runs each step on the next window shown: the browse click opens the chooser,
        // the chooser's Open returns to the settings dialog, and that dialog's edit is then read.
        user.Then<CUserSettingDialog>([](CUserSettingDialog& settingsDialog) {
                Item<QPushButton>(PageOf<CUserSettingPage1>(settingsDialog), IDC_USER_SETTING_BROWSE).click();
            })
            .Then<QFileDialog>([&](QFileDialog& chooser) {
                // fileNameEdit is the object name of the file-name field in Qt's own file dialog,
                // so the path is entered where a user would type it.
                chooser.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                    ->setText(QString::fromStdString(test.chosen));
                chooser.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->click();
            })
            .Then<CUserSettingDialog>([&](CUserSettingDialog& settingsDialog) {
                shown = Item<CEdit>(PageOf<CUserSettingPage1>(settingsDialog), IDC_USER_SETTING_DATA_FOLDER)
                            .GetWindowText();
                // The dialog is cancelled, yet the checks below expect the chosen folder in the
                // record: the browse step writes into the record at once, and Cancel does not undo
                // it.
                Item<QPushButton>(settingsDialog, IDC_USER_SETTING_CANCEL).click();
            });
        // DoModal's result is not checked; user.Done shows that all three steps ran.
        dialog.DoModal();
        EXPECT_TRUE(user.Done());
        EXPECT_EQ(settings.DefaultDataFilePath, test.stored);
        EXPECT_EQ(shown, test.stored);
    }
}

// The user types a folder over the edit's text, character by character.
void TypeFolder(CDialog& settingsDialog, const std::string& folder) {
    // The edit is focused and its whole text selected and deleted. Each character is then sent
    // with Key_unknown and the character as its text, so the edit inserts text instead of acting
    // on a key code.
    auto& edit = Item<CEdit>(PageOf<CUserSettingPage1>(settingsDialog), IDC_USER_SETTING_DATA_FOLDER);
    edit.setFocus();
    edit.selectAll();
    testsupport::PressKey(edit, Qt::Key_Delete);
    for (const QChar character : QString::fromStdString(folder))
        testsupport::PressKey(edit, Qt::Key_unknown, Qt::NoModifier, QString(character));
}

// A typed folder is taken on "Применить" with one "/" at its end, as a chosen one. One that does not exist
// is refused with a message: the dialog stays on the paths page, where the user types another folder or
// cancels, and the record keeps its folder.
TEST_F(UserSettingDialogTest, ATypedFolderIsStoredWhenItExistsAndRefusedWhenItDoesNot) {
    const std::string data = dir.File("Данные");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(data)));
    const std::string missing = dir.File("нет такой");
    const std::string refusal = "Папка \"" + missing + "\" не существует. Укажите существующую папку";
    // The folder every case starts from, and what a refused case must leave in the record.
    const std::string kept = dir.Path() + "/";
    struct Case {
        std::string typed;
        // Typed after the refusal and applied; nothing: the dialog is cancelled.
        std::optional<std::string> typedAfterRefusal;
        int result;
        std::string stored;
        std::vector<std::string> boxes;
    };
    // The four cases are: an existing folder without a slash, the same folder with a slash, a
    // missing folder followed by Cancel, and a missing folder followed by an existing one.
    const Case cases[] = {
        {data, std::nullopt, IDOK, data + "/", {}},
        {data + "/", std::nullopt, IDOK, data + "/", {}},
        {missing, std::nullopt, IDCANCEL, kept, {refusal}},
        {missing, data, IDOK, data + "/", {refusal}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed + " then " + c.typedAfterRefusal.value_or("cancel"));
        // Reset on each pass, since an accepted case changes the record.
        settings.DefaultDataFilePath = kept;
        // A fresh shell per case, so each case's message boxes are counted alone. It is
        // uninstalled after DoModal, before it goes out of scope.
        testsupport::RecordingShell shell;
        platform::InstallShellServices(&shell);
        CUserSettingDialog dialog(&settings);
        testsupport::ModalUser user;
        user.Then<CUserSettingDialog>([&](CUserSettingDialog& shown) {
            auto& tree = Item<CTreeCtrl>(shown, IDC_USER_SETTING_TREE);
            TypeFolder(shown, c.typed);
            // Switching to the third page before Apply is what lets a refusal be seen bringing
            // back the paths page.
            ClickTreeItem(tree, 2);
            Item<QPushButton>(shown, IDC_USER_SETTING_APPLY).click();
            // With no refusal expected, Apply took the folder and closed the dialog, so this step
            // has nothing left to do.
            if (c.boxes.empty())
                return;
            EXPECT_TRUE(shown.isVisible());
            EXPECT_EQ(Shown(shown), (std::array{true, false, false}));
            EXPECT_EQ(settings.DefaultDataFilePath, kept);
            // With no second folder to type, the user cancels, and DoModal returns IDCANCEL with
            // the record unchanged.
            if (!c.typedAfterRefusal) {
                Item<QPushButton>(shown, IDC_USER_SETTING_CANCEL).click();
                return;
            }
            // An existing folder typed over the refused one is accepted by the second Apply and
            // stored with a trailing slash.
            TypeFolder(shown, *c.typedAfterRefusal);
            Item<QPushButton>(shown, IDC_USER_SETTING_APPLY).click();
        });
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_TRUE(user.Done());
        platform::InstallShellServices(nullptr);
        EXPECT_EQ(settings.DefaultDataFilePath, c.stored);
        std::vector<std::string> boxes;
        for (const testsupport::ShellCall& box : shell.MessageBoxes()) {
            // Every message box in these cases must be an OK box with an exclamation icon.
            EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
            boxes.push_back(box.text);
        }
        EXPECT_EQ(boxes, c.boxes);
    }
}

} // namespace
