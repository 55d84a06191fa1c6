// "Форматирование карты памяти" offscreen over a scripted volume service whose card is a temporary folder:
// the drive list and the sizes, the steps that refuse to start, the format question, a whole run that writes
// data.rgd into the card folder, a stop during the zero fill, and the eject.

#include "card/ui/MMCFormatDialog.h"

#include "card/CreateDataFile.h"
#include "card/format/RgdHeader.h"
#include "platform/core/ShellServices.h"
#include "platform/ui/QtMessageDelivery.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/ListCtrl.h"
#include "platform/ui/controls/ProgressCtrl.h"
#include "resources/dialogs/DialogIds.h"
#include "resources/dialogs/ProgramTemplates.h"
#include "tests/support/DialogItems.h"
#include "tests/support/FakeVolumeService.h"
#include "tests/support/ProcessEvents.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testsupport::Item;
using testsupport::VolumeCall;

// A box as the user saw it: its text and its buttons and icon.
using Box = std::pair<std::string, UINT>;

constexpr std::uint64_t kMegabyte = 1024 * 1024;
// A card a little larger than 4 MB, most of it free: the dialog offers a file of 4 MB, 7,791 ring pages.
constexpr std::uint64_t kCardBytes = 4 * kMegabyte + 64 * 1024;
// The drive list's size column shows kCardBytes, 4,194,304 + 65,536 = 4,259,840. Its free column
// shows this value, 4,194,304 + 32,768 = 4,227,072.
constexpr std::uint64_t kCardFreeBytes = 4 * kMegabyte + 32 * 1024;
constexpr const char* kQuestionStart = "Все данные на карте памяти ";

// The log of a run in which every step succeeds: each step's line is followed by Ok, in the order
// format, file, header, section.
const std::vector<std::string> kWholeRunLog = {"Format...",        "Ok", "Create File...",    "Ok",
                                               "Create Header...", "Ok", "Create Section...", "Ok"};

// Records whether the program's busy cursor is up while the card is unmounted.
class CursorWatchingVolumes : public testsupport::FakeVolumeService {
public:
    // The cursor is read before handing over to the fake, so the flag is set even when the fake is
    // planned to refuse the unmount.
    platform::UnmountResult Unmount(const platform::RemovableVolume& volume) override {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        // Having no override cursor at all counts as not busy.
        BusyWhileUnmounting = cursor && cursor->shape() == Qt::WaitCursor;
        return FakeVolumeService::Unmount(volume);
    }

    bool BusyWhileUnmounting = false;
};

// Each test gets a fresh temporary folder with a card subfolder, plus the recording shell and the
// cursor-watching volumes installed as global services. Tests that need other volumes install
// their own and put m_volumes back before theirs go out of scope.
class MMCFormatDialogTest : public testing::Test {
protected:
    // Message delivery and the dialog templates are set up once for the suite, before any dialog
    // is created.
    static void SetUpTestSuite() {
        platform::InstallQtMessageDelivery();
        RegisterProgramTemplates();
    }

    // m_dir is built before this body runs, so CardFolder is ready. The folder must exist because
    // the volume list names it and the data file is written into it.
    MMCFormatDialogTest() {
        std::filesystem::create_directories(CardFolder());
        platform::InstallShellServices(&m_shell);
        UseVolumes(m_volumes);
    }

    // The services are uninstalled here, before the members they point to are destroyed.
    // g_bStopFormat is cleared so that a stop left set by one test cannot end the next test's run.
    ~MMCFormatDialogTest() override {
        platform::InstallVolumeService(nullptr);
        platform::InstallShellServices(nullptr);
        g_bStopFormat = 0;
    }

    std::string CardFolder() const { return m_dir.File("card"); }
    // Installs volumes with the card folder as their one card.
    void UseVolumes(testsupport::FakeVolumeService& volumes) const {
        // The device /dev/sdb1 given here is the one a whole run expects Format to receive.
        volumes.SetVolumes(
            {{CardFolder(), "/dev/sdb1", "", "vfat", {kCardFreeBytes, kCardFreeBytes, kCardBytes}}});
        platform::InstallVolumeService(&volumes);
    }
    std::string CardFile() const { return m_dir.File("card/data.rgd"); }

    // The dialog as the user sees it when it opens, without a modal run.
    static std::unique_ptr<MMCFormatDialog> Show() {
        // Created from the template and shown without a modal loop, so the test drives clicks and
        // events itself.
        auto dialog = std::make_unique<MMCFormatDialog>();
        EXPECT_TRUE(dialog->Create(IDD_MMC_FORMAT_DIALOG));
        dialog->show();
        return dialog;
    }

    // Until the worker's end is handled: "Начать" is back and "Закрыть" enabled.
    static void WaitUntilIdle(CDialog& dialog) {
        // The result of ProcessEventsUntil is checked, so a run whose end never comes fails here
        // instead of leaving later checks to read a busy dialog.
        EXPECT_TRUE(testsupport::ProcessEventsUntil([&] {
            return dialog.GetDlgItemText(IDC_FORMAT_START) == "Начать" &&
                   dialog.GetDlgItem(IDC_FORMAT_CLOSE)->IsWindowEnabled();
        }));
    }

    static void Click(CDialog& dialog, int id) { Item<CButton>(dialog, id).click(); }
    // The user types the text over the field's.
    static void Type(CDialog& dialog, int id, const std::string& text) { dialog.SetDlgItemText(id, text); }
    static std::string Field(CDialog& dialog, int id) { return dialog.GetDlgItemText(id); }

    static std::vector<std::string> LogLines(CDialog& dialog) {
        auto& log = Item<CListBox>(dialog, IDC_FORMAT_LOG);
        // The vector is sized first so GetText can fill each row in place.
        std::vector<std::string> lines(static_cast<std::size_t>(log.GetCount()));
        for (int row = 0; row < log.GetCount(); ++row)
            log.GetText(row, lines[static_cast<std::size_t>(row)]);
        return lines;
    }

    // Every message box the recording shell has seen since its last Clear, as text and type.
    std::vector<Box> Boxes() const {
        std::vector<Box> boxes;
        for (const testsupport::ShellCall& call : m_shell.MessageBoxes())
            boxes.emplace_back(call.text, call.type);
        return boxes;
    }
    // The format question for the card folder must come first. It is dropped so the tests compare
    // only what followed. With no boxes at all, a failure is recorded and an empty list returned.
    std::vector<Box> BoxesAfterTheQuestion() const {
        std::vector<Box> boxes = Boxes();
        EXPECT_FALSE(boxes.empty());
        if (!boxes.empty()) {
            EXPECT_EQ(boxes.front(), Box("Все данные на карте памяти " + CardFolder() +
                                             " будут уничтожены. Форматировать карту?",
                                         MB_YESNO | MB_ICONQUESTION));
            boxes.erase(boxes.begin());
        }
        return boxes;
    }

    testsupport::TempDir m_dir;
    testsupport::RecordingShell m_shell;
    CursorWatchingVolumes m_volumes;
};

Box ErrorBox(const char* text) {
    return {text, MB_OK | MB_ICONERROR};
}

// The one drive row shows the card folder, its size and its free bytes, and it starts selected.
// The 4 MB file gives 7791 ring pages with the default 100 sessions. The BAT and EXT size fields
// and spins stay disabled while their boxes are unchecked.
TEST_F(MMCFormatDialogTest, ListsTheCardWithItsSpaceAndOffersAFileOfItsSize) {
    auto dialog = Show();
    const auto& drives = Item<CListCtrl>(*dialog, IDC_FORMAT_DRIVES);

    ASSERT_EQ(drives.GetItemCount(), 1);
    EXPECT_EQ(drives.GetItemText(0, 0), CardFolder());
    EXPECT_EQ(drives.GetItemText(0, 1), "4259840");
    EXPECT_EQ(drives.GetItemText(0, 2), "4227072");
    EXPECT_EQ(drives.GetNextItem(-1, LVNI_SELECTED), 0);
    // Each column must be at least as wide as its text drawn in the list's font.
    for (int column = 0; column < 3; ++column)
        EXPECT_GE(drives.GetColumnWidth(column), drives.fontMetrics().horizontalAdvance(
                                                     QString::fromStdString(drives.GetItemText(0, column))))
            << "column " << column << " shows its longest text";
    EXPECT_EQ(Field(*dialog, IDC_FORMAT_FILE_SIZE), "4");
    EXPECT_EQ(Field(*dialog, IDC_FORMAT_DAT_SIZE), "7791");
    EXPECT_EQ(Item<CButton>(*dialog, IDC_FORMAT_SESSIONS_100).GetCheck(), BST_CHECKED);
    for (const int id :
         {IDC_FORMAT_BAT_SIZE, IDC_FORMAT_BAT_SIZE_SPIN, IDC_FORMAT_EXT_SIZE, IDC_FORMAT_EXT_SIZE_SPIN})
        EXPECT_FALSE(dialog->GetDlgItem(id)->IsWindowEnabled()) << id;
    EXPECT_THAT(Boxes(), IsEmpty());
}

// With no volume, both size fields read 0, and start and eject each stop at the same error box
// without calling the volume service.
TEST_F(MMCFormatDialogTest, WithoutADriveStartAndEjectAskForOne) {
    m_volumes.SetVolumes({});
    auto dialog = Show();
    EXPECT_EQ(Field(*dialog, IDC_FORMAT_FILE_SIZE), "0");
    EXPECT_EQ(Field(*dialog, IDC_FORMAT_DAT_SIZE), "0");

    Click(*dialog, IDC_FORMAT_START);
    Click(*dialog, IDC_FORMAT_EJECT);

    EXPECT_THAT(Boxes(), ElementsAre(ErrorBox("Укажите устройство"), ErrorBox("Укажите устройство")));
    EXPECT_THAT(m_volumes.CallsOf(VolumeCall::Format), IsEmpty());
    EXPECT_THAT(m_volumes.CallsOf(VolumeCall::Unmount), IsEmpty());
}

TEST_F(MMCFormatDialogTest, TheDataRingFollowsTheSectionsAndAFileLargerThanTheCardIsCut) {
    auto dialog = Show();

    // A size over the card's 4 MB brings one warning box and is cut back, leaving the ring as it
    // was.
    Type(*dialog, IDC_FORMAT_FILE_SIZE, "9");
    EXPECT_THAT(Boxes(),
                ElementsAre(Box("Максимальный возможный размер файла 4 MB", MB_OK | MB_ICONWARNING)));
    EXPECT_EQ(Field(*dialog, IDC_FORMAT_FILE_SIZE), "4");
    EXPECT_EQ(Field(*dialog, IDC_FORMAT_DAT_SIZE), "7791");

    // Each step takes its pages from the ring; a box unchecked and checked again starts its size at 0.
    const struct Step {
        const char* name;
        int control;
        const char* typed;
        const char* dataPages;
    } steps[] = {
        {"BAT checked", IDC_FORMAT_BAT_ENABLE, nullptr, "7791"},
        {"BAT of 100 pages", IDC_FORMAT_BAT_SIZE, "100", "7691"},
        {"EXT checked", IDC_FORMAT_EXT_ENABLE, nullptr, "7691"},
        {"EXT of 1000 pages", IDC_FORMAT_EXT_SIZE, "1000", "6691"},
        {"1000 sessions", IDC_FORMAT_SESSIONS_1000, nullptr, "3091"},
        {"BAT unchecked", IDC_FORMAT_BAT_ENABLE, nullptr, "3191"},
        {"500 sessions", IDC_FORMAT_SESSIONS_500, nullptr, "5191"},
        {"BAT checked again", IDC_FORMAT_BAT_ENABLE, nullptr, "5191"},
    };
    // 100 BAT pages take the ring from 7791 to 7691, and 1000 EXT pages take it to 6691. Going
    // from 100 to 1000 sessions costs 3600 pages, 4 a session, giving 3091. Unchecking BAT returns
    // its 100 pages, giving 3191. 500 sessions return 2000, giving 5191. Checking BAT again adds
    // nothing, because its size restarts at 0.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.typed)
            Type(*dialog, step.control, step.typed);
        else
            Click(*dialog, step.control);
        EXPECT_EQ(Field(*dialog, IDC_FORMAT_DAT_SIZE), step.dataPages);
    }
    // The BAT size is 0 and editable, the 1000-session radio gave way to the 500 one, and the only
    // box is the size warning.
    EXPECT_EQ(Field(*dialog, IDC_FORMAT_BAT_SIZE), "0");
    EXPECT_TRUE(dialog->GetDlgItem(IDC_FORMAT_BAT_SIZE)->IsWindowEnabled());
    EXPECT_EQ(Item<CButton>(*dialog, IDC_FORMAT_SESSIONS_1000).GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(Boxes().size(), 1u);
}

// What stops "Начать" before the card is touched: sections that leave the ring no page, and a card that
// refuses the data file (here a folder in its place, which refuses root as well as a user).
TEST_F(MMCFormatDialogTest, SectionsLargerThanTheFileOrACardThatRefusesTheFileAreNotFormatted) {
    {
        auto dialog = Show();
        Click(*dialog, IDC_FORMAT_EXT_ENABLE);
        // 9000 EXT pages exceed the whole file, so the ring shows 0 and start refuses before
        // anything is logged.
        Type(*dialog, IDC_FORMAT_EXT_SIZE, "9000");
        EXPECT_EQ(Field(*dialog, IDC_FORMAT_DAT_SIZE), "0");
        Click(*dialog, IDC_FORMAT_START);
        EXPECT_THAT(Boxes(), ElementsAre(ErrorBox("Неверно заданы размеры секций")));
        EXPECT_THAT(LogLines(*dialog), IsEmpty());
    }
    // Boxes are cleared so the second dialog's list starts empty.
    m_shell.Clear();
    {
        std::filesystem::create_directory(CardFile());
        auto dialog = Show();
        Click(*dialog, IDC_FORMAT_START);
        EXPECT_THAT(Boxes(), ElementsAre(ErrorBox("Нет доступа к устройству. Снимите защиту от записи.")));
        EXPECT_THAT(LogLines(*dialog), IsEmpty());
    }
    // Neither refusal reached Format.
    EXPECT_THAT(m_volumes.CallsOf(VolumeCall::Format), IsEmpty());
}

// Either way the run logs the format step and then the abort, and ends with the stopped box. A
// failing format first shows the service's own error text.
TEST_F(MMCFormatDialogTest, ACardNotFormattedEndsAsStoppedByTheUser) {
    const struct Case {
        const char* name;
        int answer;
        bool formatFails;
        std::size_t formats;
        std::vector<Box> boxes;
    } cases[] = {
        {"the question answered No", IDNO, false, 0, {ErrorBox("Прервано пользователем")}},
        {"the format failing, which tells why",
         IDYES,
         true,
         1,
         {ErrorBox("mkfs.fat: Device busy"), ErrorBox("Прервано пользователем")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_shell.Clear();
        // A fresh fake per case keeps planned failures and recorded calls from carrying over.
        testsupport::FakeVolumeService volumes;
        UseVolumes(volumes);
        if (c.formatFails)
            volumes.PlanFailure(VolumeCall::Format, "mkfs.fat: Device busy");
        // The planned answer goes to the format question.
        m_shell.PlanAnswers({c.answer});
        auto dialog = Show();

        Click(*dialog, IDC_FORMAT_START);

        EXPECT_EQ(BoxesAfterTheQuestion(), c.boxes);
        EXPECT_THAT(LogLines(*dialog), ElementsAre("Format...", "Abort..."));
        EXPECT_EQ(volumes.CallsOf(VolumeCall::Format).size(), c.formats);
        EXPECT_FALSE(std::filesystem::exists(CardFile())) << "the write-access test leaves nothing";
        EXPECT_EQ(Field(*dialog, IDC_FORMAT_START), "Начать");
        // m_volumes is put back before this iteration's fake is destroyed, so the installed
        // service never points at a dead object.
        UseVolumes(m_volumes);
    }
}

// After the question comes only the completion box. The file is 4 MB, and its header reads 8192
// pages with 400 section pages, then a ring that starts at page 400 with 7791 pages, matching what
// the dialog showed.
TEST_F(MMCFormatDialogTest, AWholeRunFormatsTheCardAndWritesTheDataFileOnIt) {
    m_shell.PlanAnswers({IDYES});
    auto dialog = Show();

    Click(*dialog, IDC_FORMAT_START);
    WaitUntilIdle(*dialog);

    EXPECT_THAT(BoxesAfterTheQuestion(), ElementsAre(Box("форматирование завершено", MB_OK)));
    EXPECT_EQ(LogLines(*dialog), kWholeRunLog);
    EXPECT_THAT(m_volumes.CallsOf(VolumeCall::Format),
                ElementsAre(VolumeCall{VolumeCall::Format, "/dev/sdb1", std::nullopt}));
    ASSERT_EQ(std::filesystem::file_size(CardFile()), 4 * kMegabyte);
    // Only the first page is read, since the header is decoded from it alone.
    RgdPage page{};
    std::ifstream(CardFile(), std::ios::binary).read(reinterpret_cast<char*>(page.data()), page.size());
    const std::optional<RgdHeader> header = DecodeRgdHeader(page.data());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->PageCount, 8'192u);
    EXPECT_EQ(header->ShtPages, 400u);
    EXPECT_EQ(header->DatStart, 400u);
    EXPECT_EQ(header->DatPages, 7'791u);
    // The controls locked during the run are enabled again.
    for (const int id : {IDC_FORMAT_DRIVES, IDC_FORMAT_FILE_SIZE, IDC_FORMAT_SESSIONS_100, IDC_FORMAT_EJECT,
                         IDC_FORMAT_REFRESH, IDC_FORMAT_BAT_ENABLE})
        EXPECT_TRUE(dialog->GetDlgItem(id)->IsWindowEnabled()) << id;

    // The picture of the dialog after a run, to look at it as a user would.
    if (const char* png = std::getenv("TAVIK_FORMAT_DIALOG_PNG")) {
        EXPECT_TRUE(dialog->grab().save(QString::fromUtf8(png)));
    }
}

// Once the first thousand zero pages are written, the user tries to close the dialog and then stops the run.
TEST_F(MMCFormatDialogTest, StopDuringTheZeroFillEndsTheRunAndClosingWaitsForIt) {
    m_shell.PlanAnswers({IDYES});
    auto dialog = Show();
    bool stopped = false;
    // The stop comes from the progress signal so that it lands while the worker is filling. It
    // fires once, at a value of 1000 or more, and only while the section step is the last log
    // line, so progress from earlier steps is ignored.
    QObject::connect(
        &Item<CProgressCtrl>(*dialog, IDC_FORMAT_PROGRESS), &QProgressBar::valueChanged, [&](int value) {
            const std::vector<std::string> log = LogLines(*dialog);
            if (stopped || value < 1000 || log.back() != "Create Section...")
                return;
            stopped = true;
            // While running, the start button reads as a stop button, and the other controls,
            // close included, are disabled.
            EXPECT_EQ(Field(*dialog, IDC_FORMAT_START), "Остановить");
            for (const int id :
                 {IDC_FORMAT_DRIVES, IDC_FORMAT_FILE_SIZE, IDC_FORMAT_SESSIONS_500, IDC_FORMAT_CLOSE,
                  IDC_FORMAT_EJECT, IDC_FORMAT_REFRESH, IDC_FORMAT_BAT_ENABLE, IDC_FORMAT_EXT_ENABLE})
                EXPECT_FALSE(dialog->GetDlgItem(id)->IsWindowEnabled()) << id;
            // Closing mid-run keeps the dialog open and shows the busy box, which is the first box
            // after the question. Clicking start then requests the stop.
            dialog->close();
            EXPECT_TRUE(dialog->isVisible());
            Click(*dialog, IDC_FORMAT_START);
        });

    Click(*dialog, IDC_FORMAT_START);
    WaitUntilIdle(*dialog);

    ASSERT_TRUE(stopped);
    EXPECT_THAT(BoxesAfterTheQuestion(),
                ElementsAre(Box("Выполняется форматирование", MB_OK), ErrorBox("Прервано пользователем")));
    EXPECT_EQ(LogLines(*dialog).back(), "Abort...");
    // The partial file stays: it is larger than one page, so it holds the header and some zero
    // pages, yet it falls short of 4 MB.
    const std::uintmax_t written = std::filesystem::file_size(CardFile());
    EXPECT_GT(written, kRgdPageSize) << "the header and the pages written stay";
    EXPECT_LT(written, 4 * kMegabyte);

    // Once the run is idle, close hides the dialog.
    Click(*dialog, IDC_FORMAT_CLOSE);
    EXPECT_FALSE(dialog->isVisible());
}

// In both cases the busy cursor is up during the unmount and gone afterwards. Only a card that was
// released is ejected; a refused unmount shows the try-later error instead.
TEST_F(MMCFormatDialogTest, EjectReleasesTheCardUnderTheBusyCursorOrSaysItCannot) {
    const struct Case {
        const char* name;
        bool unmountFails;
        Box box;
        std::size_t ejects;
    } cases[] = {
        {"released", false, {"Устройство может быть безопасно извлечено", MB_OK}, 1},
        {"refused", true,
         ErrorBox("Устройство не может быть безопасно извлечено. Попробуйте через некоторое время."), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_shell.Clear();
        CursorWatchingVolumes volumes;
        UseVolumes(volumes);
        if (c.unmountFails)
            volumes.PlanFailure(VolumeCall::Unmount, "permission denied");
        auto dialog = Show();

        Click(*dialog, IDC_FORMAT_EJECT);

        EXPECT_THAT(Boxes(), ElementsAre(c.box));
        EXPECT_TRUE(volumes.BusyWhileUnmounting);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(volumes.CallsOf(VolumeCall::Eject).size(), c.ejects);
        // Restored before this iteration's fake goes out of scope, as in the case loop above.
        UseVolumes(m_volumes);
    }
}

} // namespace
