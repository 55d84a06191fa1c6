/*
 * Tests the card format dialog TFormFormat against a fake volume service, with a message hook
 * standing in for message boxes. The fixture installs both in its constructor, removes them in its
 * destructor and restores the current folder; controls are reached by object name. Showing the
 * form lists the volumes and proposes the file and extended-section sizes. The format button
 * checks the layout, asks for confirmation and formats the volume through the service unless it is
 * empty. It then measures the free space, writes data.rgd with CardFileWriter, reports, and
 * accepts the dialog. Other tests cover refusals before the card is touched, stopping by button or
 * Escape, failures, and having no card.
 */
#include "fwcard/FormFormat.h"
#include "card/format/RgdHeader.h"
#include "fwcard/ShowMsg.h"
#include "tests/support/FakeVolumeService.h"
#include "tests/support/ProcessEvents.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QWindow>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace fwcard;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testsupport::VolumeCall;

// The same card as in the writer's example: 128,000,000 bytes make 122 whole megabytes and
// 127,000,000 free bytes make 121.
constexpr std::uint64_t kExampleTotal = 128'000'000;
constexpr std::uint64_t kExampleFree = 127'000'000;
constexpr std::uint64_t kMegabyte = 1024 * 1024;

// The texts a label shows, in the order it paints them, each one once while it stays.
class PaintedTexts : public QObject {
public:
    // The filter runs on the label's own events. A text set and replaced again before any paint is
    // never recorded, so the recorded list shows only what actually reached the screen.
    explicit PaintedTexts(QLabel& label) : m_label(label) { label.installEventFilter(this); }

    const std::vector<std::string>& Texts() const { return m_texts; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const std::string text = m_label.text().toStdString();
        // Repeated paints of the same text are collapsed, so the list holds each shown step once.
        if (event->type() == QEvent::Paint && !text.empty() && (m_texts.empty() || m_texts.back() != text))
            m_texts.push_back(text);
        // Returning false lets the label handle the event and paint as usual.
        return false;
    }

private:
    QLabel& m_label;
    std::vector<std::string> m_texts;
};

class FormFormatTest : public testing::Test {
protected:
    // The current folder is saved because showing the form changes it, as the test on the
    // program's folder shows.
    FormFormatTest() : m_savedFolder(QDir::currentPath()) {
        // Each message is recorded and m_answer is returned as the button pressed, so a test sets
        // m_answer before clicking.
        SetMessageHook([this](const ShownMessage& message) {
            m_shown.push_back(message);
            return m_answer;
        });
        platform::InstallVolumeService(&m_volumes);
    }
    // The fake is uninstalled before the fixture's members, itself included, are destroyed.
    ~FormFormatTest() override {
        platform::InstallVolumeService(nullptr);
        SetMessageHook({});
        QDir::setCurrent(m_savedFolder);
    }

    // The card's volume, mounted at a folder of the test.
    platform::RemovableVolume Card(std::uint64_t total, std::uint64_t totalFree,
                                   const std::string& name = "card") {
        // The mount folder must exist on disk because the form writes data.rgd into it.
        std::filesystem::create_directories(m_dir.File(name));
        return platform::RemovableVolume{m_dir.File(name), "/dev/" + name, "CARD", "vfat",
                                         platform::FreeSpace{totalFree, totalFree, total}};
    }

    template <typename T>
    T& Find(const char* name) {
        // Throwing instead of returning null turns a renamed control into a failure that names it.
        T* child = m_form.findChild<T*>(QString::fromLatin1(name));
        if (!child)
            throw std::logic_error(std::string("no control ") + name);
        return *child;
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const ShownMessage& message : m_shown)
            texts.push_back(message.text);
        return texts;
    }

    // This is the state the form returns to after a write ends, stops or is refused: format
    // caption, Close enabled, bar hidden, progress label empty.
    void ExpectIdle() {
        EXPECT_FALSE(m_form.IsWriting());
        EXPECT_EQ(QStringLiteral("Форматировать"), Find<QPushButton>("BtnF").text());
        EXPECT_TRUE(Find<QPushButton>("BtnClose").isEnabled());
        EXPECT_TRUE(Find<QProgressBar>("Progress").isHidden());
        EXPECT_TRUE(Find<QLabel>("LProgress").text().isEmpty());
    }

    // Only the first page is read, into a zeroed page, so a shorter file leaves zeros in the tail.
    RgdPage HeaderPage(const std::string& path) {
        RgdPage page{};
        std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(page.data()), page.size());
        return page;
    }

    QString m_savedFolder;
    testsupport::TempDir m_dir;
    testsupport::FakeVolumeService m_volumes;
    std::vector<ShownMessage> m_shown;
    int m_answer = IDOK;
    // Declared last, the form is constructed after the state its hooks use and destroyed before
    // it.
    TFormFormat m_form;
};

// With 122 MB proposed, the extended-section maximum is half the file (61) and its value a tenth
// (12.2, rounded to 12). Setting 64 MB gives a maximum of 32 and a value of 6. Session item 1 is
// 100 sessions, so the header matches the writer's example layout.
TEST_F(FormFormatTest, FormatsTheExampleCardAndWritesItsCardFile) {
    m_volumes.SetVolumes({Card(kExampleTotal, kExampleFree)});
    m_form.show();
    EXPECT_EQ(122, Find<QSpinBox>("Esize").maximum());
    EXPECT_EQ(122, Find<QSpinBox>("Esize").value());
    EXPECT_EQ(61, Find<QSpinBox>("EExtSize").maximum());
    EXPECT_EQ(12, Find<QSpinBox>("EExtSize").value());
    EXPECT_EQ(QStringLiteral("%1  Метка:CARD (vfat)  Размер: 122M  Свободно: 121M")
                  .arg(QString::fromStdString(m_dir.File("card"))),
              Find<QComboBox>("CBDrives").itemText(0));

    Find<QSpinBox>("Esize").setValue(64);
    EXPECT_EQ(32, Find<QSpinBox>("EExtSize").maximum());
    EXPECT_EQ(6, Find<QSpinBox>("EExtSize").value());
    Find<QComboBox>("CBSes").setCurrentIndex(1);
    m_answer = IDYES;
    Find<QPushButton>("BtnF").click();

    ASSERT_EQ(2u, m_shown.size());
    EXPECT_EQ(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, m_shown[0].type);
    EXPECT_EQ("Выбраный диск для правильного использования \n"
              "в системе \"ТАВИК-3\" ДОЛЖЕН быть отформатирован.\n"
              "При этом ВСЯ информация на этом диске будет УДАЛЕНА!\n"
              "Выполнить форматирование?\n"
              "После ответа \"Да\" ,будет открыт диалог форматирования.\n"
              "ВНИМАНИЕ! Форматирование необходимо выполнить для системы FAT.\n"
              "систему FAT32 НЕ ИСПОЛЬЗОВАТЬ!",
              m_shown[0].text);
    // 67,108,864 bytes are the 64 MB asked for; the free space is measured once, on the mount
    // folder, after formatting.
    const std::string path = m_dir.File("card") + "/data.rgd";
    EXPECT_EQ("Форматирование завершено. Создан файл " + path +
                  " ,\nразмером 67108864 байт, содержащий 131071 страниц данных",
              m_shown[1].text);
    EXPECT_THAT(m_volumes.CallsOf(VolumeCall::Format),
                ElementsAre(VolumeCall{VolumeCall::Format, "/dev/card", std::nullopt}));
    EXPECT_THAT(m_volumes.CallsOf(VolumeCall::FreeSpaceOf),
                ElementsAre(VolumeCall{VolumeCall::FreeSpaceOf, m_dir.File("card")}));

    EXPECT_EQ(67'108'864u, std::filesystem::file_size(path));
    const RgdHeader header = DecodeRgdHeaderFields(HeaderPage(path));
    EXPECT_EQ(131'071u, header.PageCount);
    EXPECT_EQ(400u, header.ShtPages);
    EXPECT_EQ(400u, header.ExtStart);
    EXPECT_EQ(12'288u, header.ExtPages);
    EXPECT_EQ(12'688u, header.DatStart);
    EXPECT_EQ(118'383u, header.DatPages);
    EXPECT_EQ(QDialog::Accepted, m_form.result());
    EXPECT_EQ(path, m_form.CreatedFile());
    EXPECT_FALSE(m_form.isVisible());
    ExpectIdle();
}

// The maximum is the card's total in whole megabytes, but the proposal stops at 4095 because the
// writer refuses a file of 4 GiB. A total of 4095 MB plus 4,000 bytes still yields 4095.
TEST_F(FormFormatTest, ProposesTheLargestFileTheWriterAccepts) {
    struct Case {
        std::uint64_t total;
        int maximum;
        int proposed;
    };
    const Case cases[] = {
        {kExampleTotal, 122, 122},
        {4095 * kMegabyte + 4000, 4095, 4095},
        {4096 * kMegabyte, 4096, 4095},
        {8192 * kMegabyte, 8192, 4095},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        m_volumes.SetVolumes({Card(c.total, c.total / 2)});
        m_form.show();
        EXPECT_EQ(c.maximum, Find<QSpinBox>("Esize").maximum());
        ASSERT_EQ(c.proposed, Find<QSpinBox>("Esize").value());
        // The card freshly formatted offers at most all of it.
        const auto extMegabytes = static_cast<std::uint64_t>(Find<QSpinBox>("EExtSize").value());
        EXPECT_NO_THROW(
            CardFileWriter({static_cast<std::uint64_t>(c.proposed), c.total, 1000, extMegabytes}));
        m_form.hide();
    }
}

// Each case fails the layout: 1 MB cannot hold 1,000 sessions, and 4096 and 8192 MB reach 4 GiB.
// Only the error box appears, without the confirmation question, so the layout is checked before
// asking and the card is neither formatted nor written.
TEST_F(FormFormatTest, ALayoutThatCannotBeWrittenIsRefusedBeforeTheCardIsTouched) {
    struct Case {
        const char* what;
        std::uint64_t total;
        int fileMegabytes;
        int sessionItem;
    };
    const Case cases[] = {
        {"1 MB with 1,000 sessions", kMegabyte, 1, 3},
        {"a file of 4 GiB", 8192 * kMegabyte, 4096, 0},
        {"all of a card of 8 GiB", 8192 * kMegabyte, 8192, 0},
    };
    m_answer = IDYES;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_shown.clear();
        m_volumes.SetVolumes({Card(c.total, c.total / 2)});
        m_form.show();
        Find<QSpinBox>("Esize").setValue(c.fileMegabytes);
        Find<QComboBox>("CBSes").setCurrentIndex(c.sessionItem);
        Find<QPushButton>("BtnF").click();

        ASSERT_EQ(1u, m_shown.size());
        EXPECT_EQ(MB_OK | MB_ICONERROR, m_shown[0].type) << m_shown[0].text;
        EXPECT_TRUE(m_volumes.CallsOf(VolumeCall::Format).empty());
        EXPECT_FALSE(std::filesystem::exists(m_dir.File("card") + "/data.rgd"));
        EXPECT_TRUE(m_form.isVisible());
        ExpectIdle();
        m_form.hide();
    }
}

// The test waits until the window is exposed so the status label really paints. The hook is then
// replaced to capture the bar at the moment the completion message shows. An 8 MB card has 8 ×
// 2048 = 16,384 pages, of which 16,383 follow the header.
TEST_F(FormFormatTest, TheStatusNamesEachStepAndTheBarEndsAtTheTotal) {
    m_volumes.SetVolumes({Card(8 * kMegabyte, 8 * kMegabyte)});
    m_form.show();
    // As on the desktop, where the user clicks a dialog that is already on the screen.
    ASSERT_TRUE(testsupport::ProcessEventsUntil(
        [this] { return m_form.windowHandle() && m_form.windowHandle()->isExposed(); }));
    const PaintedTexts status(Find<QLabel>("LStatus"));
    std::pair<int, int> barAtTheEnd;
    SetMessageHook([&](const ShownMessage&) {
        barAtTheEnd = {Find<QProgressBar>("Progress").value(), Find<QProgressBar>("Progress").maximum()};
        return IDOK;
    });
    Find<QPushButton>("BtnF").click();

    EXPECT_THAT(status.Texts(),
                ElementsAre("Запись заголовка", "Запись служебной информации в 16383 страниц"));
    EXPECT_EQ(std::make_pair(16'383, 16'383), barAtTheEnd);
    EXPECT_EQ(QDialog::Accepted, m_form.result());
}

TEST_F(FormFormatTest, TheProgramsFolderBecomesCurrentWhenTheFormShows) {
    // Started from a folder on the card, the program would keep the card busy.
    m_volumes.SetVolumes({Card(kExampleTotal, kExampleFree)});
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(m_dir.File("card"))));
    m_form.show();
    // Canonical paths are compared, so different spellings of the same folder still match.
    EXPECT_EQ(QDir(QCoreApplication::applicationDirPath()).canonicalPath(), QDir::current().canonicalPath());
}

// The planned failure is used up by the first eject, so the second succeeds. The volume "other" is
// not in the service's list, and its eject fails with an error naming its device, although the
// call still reaches the service.
TEST_F(FormFormatTest, EjectDriveReleasesAListedVolumeOnly) {
    const platform::RemovableVolume card = Card(kExampleTotal, kExampleFree);
    const platform::RemovableVolume other = Card(kExampleTotal, kExampleFree, "other");
    m_volumes.SetVolumes({card});
    m_volumes.PlanFailure(VolumeCall::Eject, "target is busy");

    EXPECT_EQ("target is busy", EjectDrive(card).Error());
    EXPECT_TRUE(EjectDrive(card).Succeeded());
    const platform::EjectResult refused = EjectDrive(other);
    EXPECT_FALSE(refused.Succeeded());
    EXPECT_THAT(refused.Error(), HasSubstr("/dev/other"));
    EXPECT_THAT(m_volumes.CallsOf(VolumeCall::Eject),
                ElementsAre(VolumeCall{VolumeCall::Eject, "/dev/card"},
                            VolumeCall{VolumeCall::Eject, "/dev/card"},
                            VolumeCall{VolumeCall::Eject, "/dev/other"}));
}

// The maximum is half the file rounded down (125 gives 62, 1 gives 0). The value is a tenth
// rounded half to even: 12.5 gives 12, 13.5 gives 14, 0.5 gives 0, 1.5 gives 2 and 102.4 gives
// 102.
TEST_F(FormFormatTest, TheExtendedSectionProposesATenthRoundedHalfToEven) {
    m_volumes.SetVolumes({Card(1024 * kMegabyte, 1024 * kMegabyte)});
    m_form.show();
    const std::tuple<int, int, int> cases[] = {
        // file MB, EXT maximum, EXT value
        {125, 62, 12}, {135, 67, 14}, {5, 2, 0}, {15, 7, 2}, {64, 32, 6}, {1, 0, 0}, {1024, 512, 102},
    };
    for (const auto& [size, maximum, value] : cases) {
        Find<QSpinBox>("Esize").setValue(size);
        EXPECT_EQ(maximum, Find<QSpinBox>("EExtSize").maximum()) << size;
        EXPECT_EQ(value, Find<QSpinBox>("EExtSize").value()) << size;
    }
}

// The second volume has no free space, yet its maximum and proposal still follow its 300 MB total;
// the session box starts at its first item, 50.
TEST_F(FormFormatTest, ListsEveryVolumeAndSizesForTheChosenOne) {
    m_volumes.SetVolumes({Card(64 * kMegabyte, 10 * kMegabyte, "a"), Card(300 * kMegabyte, 0, "b")});
    m_form.show();
    const QComboBox& drives = Find<QComboBox>("CBDrives");
    EXPECT_EQ(2, drives.count());
    EXPECT_TRUE(drives.isEnabled());
    EXPECT_EQ(64, Find<QSpinBox>("Esize").value());
    Find<QComboBox>("CBDrives").setCurrentIndex(1);
    EXPECT_EQ(300, Find<QSpinBox>("Esize").maximum());
    EXPECT_EQ(300, Find<QSpinBox>("Esize").value());
    EXPECT_EQ(30, Find<QSpinBox>("EExtSize").value());
    EXPECT_EQ(QStringLiteral("50"), Find<QComboBox>("CBSes").currentText());
    EXPECT_EQ(QStringLiteral("Максимальное число сессий"), Find<QComboBox>("CBSes").itemText(4));
}

// A volume whose free space equals its total is treated as empty, so neither the question nor the
// format call occurs. Its 4 MB file holds 8,192 pages, 8,191 of them after the header.
TEST_F(FormFormatTest, AnEmptyVolumeIsNotFormattedAgain) {
    m_volumes.SetVolumes({Card(4 * kMegabyte, 4 * kMegabyte)});
    m_form.show();
    Find<QPushButton>("BtnF").click();
    EXPECT_TRUE(m_volumes.CallsOf(VolumeCall::Format).empty());
    // The size reaches the free megabytes: the file takes all the free bytes.
    EXPECT_THAT(Texts(), ElementsAre(HasSubstr("размером 4194304 байт, содержащий 8191 страниц")));
    EXPECT_EQ(4 * kMegabyte, std::filesystem::file_size(m_dir.File("card") + "/data.rgd"));
}

// Answering no ends before formatting. A failed format shows the failure in the status and the
// service's error in the progress label, never measures free space and leaves the form open.
TEST_F(FormFormatTest, DecliningOrAFailedFormatWritesNothing) {
    m_volumes.SetVolumes({Card(kExampleTotal, kExampleFree)});
    m_form.show();
    m_answer = IDNO;
    Find<QPushButton>("BtnF").click();
    EXPECT_TRUE(m_volumes.CallsOf(VolumeCall::Format).empty());

    m_answer = IDYES;
    m_volumes.PlanFailure(VolumeCall::Format, "mkfs.fat failed");
    Find<QPushButton>("BtnF").click();
    EXPECT_EQ(1u, m_volumes.CallsOf(VolumeCall::Format).size());
    EXPECT_EQ(QStringLiteral("Форматирование НЕ выполнено!"), Find<QLabel>("LStatus").text());
    EXPECT_EQ(QStringLiteral("mkfs.fat failed"), Find<QLabel>("LProgress").text());
    EXPECT_TRUE(m_volumes.CallsOf(VolumeCall::FreeSpaceOf).empty());
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("card") + "/data.rgd"));
    EXPECT_TRUE(m_form.isVisible());
}

// A zero-interval timer fires while the write runs, as long as the form keeps processing events.
// It clicks the button once its caption changes to the stop text, and first records whether Close
// was disabled and the bar shown.
TEST_F(FormFormatTest, AStopWhileWritingDeletesTheFileAndReturnsToIdle) {
    m_volumes.SetVolumes({Card(8 * kMegabyte, 8 * kMegabyte)});
    m_form.show();
    bool sawRunningState = false;
    QTimer presser;
    QObject::connect(&presser, &QTimer::timeout, [&] {
        QPushButton& button = Find<QPushButton>("BtnF");
        if (button.text() == QStringLiteral("Прервать")) {
            sawRunningState =
                !Find<QPushButton>("BtnClose").isEnabled() && Find<QProgressBar>("Progress").isVisible();
            presser.stop();
            button.click();
        }
    });
    presser.start(0);
    Find<QPushButton>("BtnF").click();

    EXPECT_TRUE(sawRunningState);
    EXPECT_THAT(Texts(), ElementsAre("Форматирование прервано пользователем"));
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("card") + "/data.rgd"));
    EXPECT_TRUE(m_form.isVisible());
    ExpectIdle();
}

// Rejecting the dialog, as Escape does, during a write acts as a stop: the form reports the stop
// and stays visible.
TEST_F(FormFormatTest, EscapeWhileWritingStopsInsteadOfClosing) {
    m_volumes.SetVolumes({Card(8 * kMegabyte, 8 * kMegabyte)});
    m_form.show();
    QTimer escaper;
    QObject::connect(&escaper, &QTimer::timeout, [&] {
        if (m_form.IsWriting()) {
            escaper.stop();
            m_form.reject();
        }
    });
    escaper.start(0);
    Find<QPushButton>("BtnF").click();
    EXPECT_THAT(Texts(), ElementsAre("Форматирование прервано пользователем"));
    EXPECT_TRUE(m_form.isVisible());
}

// A 1 MB card with the largest session count (item 4, 1,000 sessions) leaves no data page, so an
// error asking for fewer sessions is shown and nothing is written.
TEST_F(FormFormatTest, ALayoutWithoutDataPagesIsReportedAndWritesNothing) {
    m_volumes.SetVolumes({Card(kMegabyte, kMegabyte)});
    m_form.show();
    Find<QComboBox>("CBSes").setCurrentIndex(4);
    Find<QPushButton>("BtnF").click();
    ASSERT_EQ(1u, m_shown.size());
    EXPECT_EQ(MB_OK | MB_ICONERROR, m_shown[0].type);
    EXPECT_THAT(m_shown[0].text, HasSubstr("Уменьшите число сессий"));
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("card") + "/data.rgd"));
    ExpectIdle();
}

// With no volume, one message is shown, no drive is selected and the form hides itself later
// through the event loop. A click afterwards does not reach the free-space query.
TEST_F(FormFormatTest, WithoutACardItSaysSoAndClosesItself) {
    m_form.show();
    EXPECT_THAT(Texts(), ElementsAre("Нет установленых карт ММС или считыватель не подключен."));
    EXPECT_EQ(-1, Find<QComboBox>("CBDrives").currentIndex());
    EXPECT_TRUE(testsupport::ProcessEventsUntil([this] { return !m_form.isVisible(); }));
    Find<QPushButton>("BtnF").click();
    EXPECT_TRUE(m_volumes.CallsOf(VolumeCall::FreeSpaceOf).empty());
}

} // namespace
