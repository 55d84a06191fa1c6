/*
 * Drives the main firmware-card window through its named child controls and checks what it shows,
 * writes and reports. The fixture points settings at a temporary folder and installs a fake volume
 * service. It builds the form lazily, so each test can first write the device list, image and card
 * files the form reads. Every message box is caught by a recorder, not shown, so tests assert on
 * its text, type and caption. Resetting the form ends one run and stores its settings, and the
 * next Find or Form call starts a new run. The card file is reopened from disk to count records.
 */
#include "fwcard/FormMain.h"
#include "fwcard/CardFileWriter.h"
#include "fwcard/FormFormat.h"
#include "fwcard/RgdFile.h"
#include "fwcard/ShowMsg.h"
#include "fwcard/StringGrid.h"
#include "tests/support/FakeVolumeService.h"
#include "tests/support/HexFileText.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace fwcard;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testsupport::HexImageAt;
using testsupport::kHexEndOfFile;
using testsupport::VolumeCall;
using Bytes = std::vector<std::uint8_t>;

// Expected text of the refusal shown by info and write when no device is chosen, compared whole
// against the recorded message.
const char* const kNoDevice = "Не указано устройство/процессор";

// A program of two instructions at 0 (a jump to 0x000104), one EEPROM word and one configuration word.
std::string FirmwareHex() {
    // Each HexImageAt call places its bytes at one address, and the three pieces are joined before
    // the end record, so the image reaches three memory areas.
    return HexImageAt(0, {0x04, 0x01, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00}) +
           HexImageAt(0x7FF000, {0x34, 0x12, 0x00, 0x00}) + HexImageAt(0xF80000, {0xCF, 0x00, 0x00, 0x00}) +
           kHexEndOfFile;
}

// Records the boxes instead of showing them, answering each with answer.
class MessageRecorder {
public:
    // The hook replaces every message box for as long as the recorder lives; the lambda captures
    // this, so the recorder must outlive anything that can show a message.
    MessageRecorder() {
        // Every shown message is appended in order, and the caller gets answer back as if the user
        // had pressed that button.
        SetMessageHook([this](const ShownMessage& message) {
            m_shown.push_back(message);
            return answer;
        });
    }
    // An empty hook is installed on destruction so later code no longer calls into a destroyed
    // recorder.
    ~MessageRecorder() { SetMessageHook({}); }

    // Only the message texts, in the order shown, so tests can compare them to a plain list with
    // ElementsAre.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const ShownMessage& message : m_shown)
            texts.push_back(message.text);
        return texts;
    }
    const std::vector<ShownMessage>& Shown() const { return m_shown; }
    // Tests clear before the step they check, so messages from earlier setup steps do not count.
    void Clear() { m_shown.clear(); }

    // Returned from every hooked box; IDOK unless a test sets another value.
    int answer = IDOK;

private:
    std::vector<ShownMessage> m_shown;
};

// Each test runs against its own temporary folder; the form is only built on the first Form or
// Find call.
class FormMainTest : public testing::Test {
protected:
    // The current folder is saved first, because the form may change it (the eject test checks
    // where it ends up).
    FormMainTest() : m_savedFolder(std::filesystem::current_path()) {
        // Settings of both formats are sent to the temporary folder so test runs neither read nor
        // overwrite the user's real settings.
        const QString settingsFolder = QString::fromStdString(m_dir.File("settings"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder);
        // From here on the form's volume queries and eject requests reach m_volumes, which tests
        // preload and inspect.
        platform::InstallVolumeService(&m_volumes);
    }
    ~FormMainTest() override {
        // The form is destroyed before the volume service is removed and the folder restored,
        // because destroying it stores settings and may show a message.
        m_form.reset();
        platform::InstallVolumeService(nullptr);
        std::filesystem::current_path(m_savedFolder);
    }

    void WriteFile(const std::string& name, const std::string& text) {
        // Binary mode keeps the text byte for byte, so HEX lines and device lists reach the form
        // unchanged.
        std::ofstream(m_dir.File(name), std::ios::binary) << text;
    }

    // A fresh card file with room for records in its extended section.
    std::string WriteCardFile(const std::string& folder) {
        // The folder is made first because the writer is handed a path inside it.
        std::filesystem::create_directories(folder);
        const std::string path = folder + "/data.rgd";
        // Passed to the writer as its stop flag; it stays false, so the write always runs to the
        // end.
        const std::atomic<bool> noStop = false;
        // The request's figures are fixed for every test; the empty last argument goes along with
        // the stop flag.
        CardFileWriter(CardFileRequest{2, std::uint64_t{1} << 30, 50, 1}).Write(path, noStop, {});
        return path;
    }

    TFormMain& Form() {
        // Built lazily with the temporary folder, so files written before this call are what the
        // new form reads when it starts.
        if (!m_form)
            m_form = std::make_unique<TFormMain>(m_dir.Path());
        return *m_form;
    }

    template <typename T>
    T& Find(const char* name) {
        // findChild searches all descendants by object name, so a control nested in layouts or
        // group boxes is still found.
        T* child = Form().findChild<T*>(QString::fromLatin1(name));
        // A missing control throws, which gtest reports as a failure of the running test.
        if (!child)
            throw std::logic_error(std::string("no control ") + name);
        return *child;
    }
    // The named widget holds the line edit; the first QLineEdit below it is returned, with no
    // check that one exists.
    QLineEdit& FileField(const char* name) { return *Find<QWidget>(name).findChild<QLineEdit*>(); }
    void Click(const char* name) { Find<QPushButton>(name).click(); }
    // GridCell reads the text at row and column, with row 0 being the heading row in the grids
    // checked here.
    QString Cell(const char* grid, int row, int column) {
        return GridCell(Find<QTableWidget>(grid), row, column);
    }

    // The form with a device, a HEX file and a card file ready for writing.
    void PrepareWrite(const std::string& devices, const std::string& hex) {
        // Only files are written here; the form must be built afterwards (by the FileField calls)
        // to read DEV_LIST.dat.
        WriteFile("DEV_LIST.dat", devices);
        WriteFile("image.hex", hex);
        // Full paths are set, so the form finds the image no matter what the current folder is.
        FileField("EFnamehex").setText(QString::fromStdString(m_dir.File("image.hex")));
        FileField("EFnamedest").setText(QString::fromStdString(WriteCardFile(m_dir.File("card"))));
    }

    // Each call opens the card file anew, so the count reflects what is on disk, not what the form
    // shows.
    std::size_t RecordsOnCard() {
        TRgdFile card(m_dir.File("card/data.rgd"));
        return card.Count();
    }

    testsupport::TempDir m_dir;
    // Declared before m_form and so destroyed after it; the destructor also resets the form before
    // removing the service.
    testsupport::FakeVolumeService m_volumes;
    // Built before any form, so even messages shown while the form starts up are recorded.
    MessageRecorder m_messages;
    std::filesystem::path m_savedFolder;
    // Null until Form() is first called; tests reset it to end a run and start the next.
    std::unique_ptr<TFormMain> m_form;
};

// The form's width is fixed, since least and greatest width are equal, and the two hardware spin
// boxes only show values.
TEST_F(FormMainTest, HasTheWindowTitleAndSize) {
    EXPECT_EQ(QStringLiteral("Firmware Updater v.1.0"), Form().windowTitle());
    EXPECT_EQ(Form().minimumWidth(), Form().maximumWidth());
    EXPECT_LE(550, Form().minimumWidth());
    EXPECT_LE(450, Form().minimumHeight());
    EXPECT_EQ(16, Find<QLineEdit>("Ename").maxLength());
    EXPECT_EQ(255, Find<QSpinBox>("ESVER").maximum());
    EXPECT_EQ(65535, Find<QSpinBox>("ESREL").maximum());
    EXPECT_FALSE(Find<QSpinBox>("EHCLASS").isEnabled());
    EXPECT_FALSE(Find<QSpinBox>("EHREL").isEnabled());
}

// What of the form's controls cannot be read whole: a caption cut, a field or button squashed below the least
// size it needs, a control reaching out of the form, a table that hides rows or columns behind its edges.
std::vector<std::string> UnreadableControls(const QWidget& form) {
    // One entry per problem, in the form "name: what", so a failing assertion lists every fault
    // found.
    std::vector<std::string> faults;
    const auto fault = [&faults](const QWidget& control, const char* what) {
        // Controls without an object name are reported by their class name instead.
        const QString name = control.objectName().isEmpty()
                                 ? QString::fromLatin1(control.metaObject()->className())
                                 : control.objectName();
        faults.push_back(name.toStdString() + ": " + what);
    };
    // findChildren is recursive, so controls inside layouts and group boxes are checked too.
    for (const QWidget* control : form.findChildren<QWidget*>()) {
        // The parts Qt builds its controls from are sized by their control.
        if (!control->isVisibleTo(&form) || control->objectName().startsWith(QStringLiteral("qt_")))
            continue;
        // The control's own rectangle is mapped into form coordinates; any part lying outside the
        // form's rectangle counts as a fault.
        if (!form.rect().contains(QRect(control->mapTo(&form, QPoint(0, 0)), control->size())))
            fault(*control, "out of the form");
        if (const auto* label = qobject_cast<const QLabel*>(control)) {
            // size with flags 0 measures the whole text, including several lines, in the label's
            // own font.
            const QSize text = label->fontMetrics().size(0, label->text());
            if (label->contentsRect().width() < text.width() ||
                label->contentsRect().height() < text.height())
                fault(*control, ("caption cut: " + label->text().toStdString()).c_str());
        }
        if (qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QAbstractSpinBox*>(control) ||
            qobject_cast<const QLineEdit*>(control) || qobject_cast<const QComboBox*>(control)) {
            // Every listed kind must reach its hinted height; a lower control would clip its text.
            if (control->height() < control->sizeHint().height())
                fault(*control, "lower than it needs");
            // Line edits and combo boxes are left out of the width check, so they may be narrower
            // than their least hint.
            if (!qobject_cast<const QLineEdit*>(control) && !qobject_cast<const QComboBox*>(control) &&
                control->width() < control->minimumSizeHint().width())
                fault(*control, "narrower than it needs");
        }
        // GridrgdInfo is left out of the hidden rows and columns check.
        if (const auto* grid = qobject_cast<const QTableWidget*>(control);
            grid && grid->objectName() != QStringLiteral("GridrgdInfo")) {
            // A header longer than the viewport means some columns or rows can only be seen by
            // scrolling.
            if (grid->viewport()->width() < grid->horizontalHeader()->length())
                fault(*control, "hides columns");
            if (grid->viewport()->height() < grid->verticalHeader()->length())
                fault(*control, "hides rows");
        }
    }
    return faults;
}

// The application's font for the life of a test.
class ApplicationFont {
public:
    // The current font is saved before the new one is applied and restored in the destructor, so
    // one test's font does not reach the next.
    explicit ApplicationFont(const QFont& font) : m_saved(QApplication::font()) {
        QApplication::setFont(font);
    }
    ~ApplicationFont() { QApplication::setFont(m_saved); }

private:
    QFont m_saved;
};

// Each font scale gets a new form built after the font is applied, so the layout is worked out at
// that font.
TEST_F(FormMainTest, EveryControlCanBeReadWholeAtTheFormsFirstAndLeastSize) {
    const double pointSize = QApplication::font().pointSizeF();
    struct Case {
        const char* what;
        double scale;
    };
    // Scales of the starting point size: 1.5 of a 10 pt font gives 15 pt, 0.7 gives 7 pt.
    const Case cases[] = {{"the desktop's font", 1.0}, {"a larger font", 1.5}, {"a smaller font", 0.7}};
    for (const Case& c : cases) {
        QFont font = QApplication::font();
        font.setPointSizeF(pointSize * c.scale);
        const ApplicationFont applied(font);
        // Drops the form of the previous scale, so PrepareWrite's FileField call builds one at the
        // new font.
        m_form.reset();
        PrepareWrite("[DEVICE_1]\nNAME=a\n", FirmwareHex());
        Form().show();
        // Lets show's pending layout and resize events run before geometry is measured.
        QApplication::processEvents();
        EXPECT_THAT(UnreadableControls(Form()), ElementsAre()) << c.what << ", first size";

        // The image's table fills the rows kept free for it and widens the form where it needs to.
        const int hexInfoHeight = Find<QTableWidget>("GridHexInfo").height();
        Click("btnhexinfo");
        // ASSERT stops the test if the image was refused, since the table heights below would then
        // mean nothing.
        ASSERT_THAT(m_messages.Texts(), ElementsAre()) << c.what;
        QApplication::processEvents();
        EXPECT_EQ(hexInfoHeight, Find<QTableWidget>("GridHexInfo").height()) << c.what;

        // Shrinks to the least size the form allows; the next check confirms the window accepted
        // it exactly.
        Form().resize(Form().minimumSize());
        QApplication::processEvents();
        EXPECT_EQ(Form().minimumSize(), Form().size()) << c.what;
        EXPECT_THAT(UnreadableControls(Form()), ElementsAre()) << c.what << ", least size";
    }
}

// At half the font the controls need less than 550 pixels, and the width stays at 550, the floor
// checked in the title test.
TEST_F(FormMainTest, KeepsItsWidthWhereTheControlsFitInIt) {
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * 0.5);
    const ApplicationFont applied(font);
    WriteFile("DEV_LIST.dat", "[DEVICE_1]\nNAME=a\n");
    EXPECT_EQ(550, Form().minimumWidth());
    EXPECT_EQ(550, Form().maximumWidth());
}

// DEVICE_101 is not listed, while DEVICE_3 is even with no DEVICE_2 before it.
TEST_F(FormMainTest, ListsTheNumberedDevicesAndShowsTheMemoriesOfTheFirst) {
    WriteFile("DEV_LIST.dat", "[DEVICE_1]\nNAME=alpha\nHREL=2\nSVER=7\n[DEVICE_3]\nNAME=gamma\nHCLASS=9\n"
                              "[DEVICE_101]\nNAME=never\n");
    const QComboBox& devices = Find<QComboBox>("CBProc");
    // Two entries, alpha and gamma, so the list keeps file order.
    ASSERT_EQ(2, devices.count());
    // Absent keys take defaults, as gamma's text shows: HClass 0, HRel 1 and Sver 1.
    EXPECT_EQ(QStringLiteral("alpha HClass=0 HRel=2 Sver=7"), devices.itemText(0));
    EXPECT_EQ(QStringLiteral("gamma HClass=9 HRel=1 Sver=1"), devices.itemText(1));
    EXPECT_EQ(0, devices.currentIndex());

    // One heading row and five memory rows for the chosen device.
    EXPECT_EQ(6, Find<QTableWidget>("GridMemInfo").rowCount());
    EXPECT_EQ(QStringLiteral("Size hex(dec) in addr units"), Cell("GridMemInfo", 0, 3));
    EXPECT_EQ(QStringLiteral("Всего программной памяти"), Cell("GridMemInfo", 1, 0));
    EXPECT_EQ(QStringLiteral("0x000000"), Cell("GridMemInfo", 1, 1));
    EXPECT_EQ(QStringLiteral("0x017FFE"), Cell("GridMemInfo", 1, 2));
    // The size is end − start + 1 in address units: 0x017FFE − 0 + 1 = 0x017FFF, which is 98303.
    EXPECT_EQ(QStringLiteral("0x017FFF (98303)"), Cell("GridMemInfo", 1, 3));
    EXPECT_EQ(QStringLiteral("0xF8000E"), Cell("GridMemInfo", 5, 2));
    // Device class 0 stays 0 rather than the spin box's least value.
    EXPECT_EQ(0, Find<QSpinBox>("EHCLASS").value());
    EXPECT_EQ(2, Find<QSpinBox>("EHREL").value());
    EXPECT_EQ(7, Find<QSpinBox>("ESVER").value());

    // Changing the selection refills the version spin boxes from the newly chosen device.
    Find<QComboBox>("CBProc").setCurrentIndex(1);
    EXPECT_EQ(9, Find<QSpinBox>("EHCLASS").value());
    EXPECT_EQ(1, Find<QSpinBox>("ESVER").value());
}

// FLASH_END of DEVICE_2 ends in a non-hex character, so reading stops there and only alpha reaches
// the list.
TEST_F(FormMainTest, AMalformedDeviceListIsReportedAndKeepsTheDevicesBeforeTheFault) {
    WriteFile("DEV_LIST.dat", "[DEVICE_1]\nNAME=alpha\n[DEVICE_2]\nNAME=beta\nFLASH_END=0x17FFEZ\n");
    EXPECT_EQ(1, Find<QComboBox>("CBProc").count());
    ASSERT_EQ(1u, m_messages.Shown().size());
    // The error names both the section and the key where reading failed.
    EXPECT_THAT(m_messages.Shown()[0].text, AllOf(HasSubstr("DEVICE_2"), HasSubstr("FLASH_END")));
    EXPECT_EQ(MB_OK | MB_ICONERROR, m_messages.Shown()[0].type);
    EXPECT_EQ("Korvel Ltd Firmware Updater", m_messages.Shown()[0].caption);
}

// Every case builds a new form with its own inputs, clicks write once and expects exactly one
// informational refusal.
TEST_F(FormMainTest, WriteRefusesWhatIsMissingBeforeTouchingTheCard) {
    WriteFile("image.hex", FirmwareHex());
    const std::string card = WriteCardFile(m_dir.File("card"));
    const std::string hex = m_dir.File("image.hex");
    struct Case {
        const char* devices;
        std::string hexName;
        std::string cardName;
        const char* message;
    };
    // A null devices entry means no DEV_LIST.dat at all, which leaves the device list empty.
    const Case cases[] = {
        {"[DEVICE_1]\nNAME=a\n", "", card, "Не указан файл для загрузки или файл отсутствует"},
        {"[DEVICE_1]\nNAME=a\n", m_dir.File("missing.hex"), card,
         "Не указан файл для загрузки или файл отсутствует"},
        {nullptr, hex, card, kNoDevice},
        {"[DEVICE_1]\nNAME=a\n", hex, "", "Не указан файл ММС для записи или файл отсутствует"},
        {"[DEVICE_1]\nNAME=a\n", hex, m_dir.File("none.rgd"),
         "Не указан файл ММС для записи или файл отсутствует"},
    };
    for (const Case& c : cases) {
        // The list is removed first so a case without devices does not see the previous case's
        // file.
        std::filesystem::remove(m_dir.File("DEV_LIST.dat"));
        if (c.devices)
            WriteFile("DEV_LIST.dat", c.devices);
        // A new form is needed because the device list is only read when the form starts.
        m_form.reset();
        FileField("EFnamehex").setText(QString::fromStdString(c.hexName));
        FileField("EFnamedest").setText(QString::fromStdString(c.cardName));
        m_messages.Clear();
        Click("BtnProcess");
        ASSERT_EQ(1u, m_messages.Shown().size()) << c.message;
        EXPECT_EQ(c.message, m_messages.Shown()[0].text);
        EXPECT_EQ(MB_OK | MB_ICONINFORMATION, m_messages.Shown()[0].type);
    }
    // After all five refusals the card still has no records, so each check happens before the card
    // is touched.
    EXPECT_EQ(0u, RecordsOnCard());
}

// Row 0 of GridrgdInfo is its heading, so record n sits in row n.
TEST_F(FormMainTest, AWriteAddsOneRecordWithTheNextIdAndTheDevicesIdentity) {
    PrepareWrite("[DEVICE_1]\nNAME=board\nHCLASS=0\nHREL=3\nSVER=4\n", FirmwareHex());
    Find<QLineEdit>("Ename").setText(QStringLiteral("Прошивка"));
    Find<QSpinBox>("ESREL").setValue(513);

    Click("BtnProcess");
    ASSERT_THAT(m_messages.Texts(), ElementsAre());
    // One heading row plus the single written record.
    EXPECT_EQ(2, Find<QTableWidget>("GridrgdInfo").rowCount());
    EXPECT_EQ(QStringLiteral("ID"), Cell("GridrgdInfo", 0, 3));
    // The first record on a fresh card gets ID 1 and the second gets 2, one above the last.
    EXPECT_EQ(QStringLiteral("1"), Cell("GridrgdInfo", 1, 3));

    Click("BtnProcess");
    EXPECT_EQ(3, Find<QTableWidget>("GridrgdInfo").rowCount());
    EXPECT_EQ(QStringLiteral("2"), Cell("GridrgdInfo", 2, 3));

    TRgdFile card(m_dir.File("card/data.rgd"));
    ASSERT_EQ(2u, card.Count());
    // Index 1 is the second record, written by the second click with the same settings.
    const RgdRecordInfo record = card.GetEntry(1);
    EXPECT_EQ(0, record.HClass);
    EXPECT_EQ(3, record.HRel);
    EXPECT_EQ(4, record.SVer);
    EXPECT_EQ(513, record.SRel);
    EXPECT_THAT(record.Name, HasSubstr("Прошивка"));
}

// Both cases expect a single error naming the FLASH section and no record on the card.
TEST_F(FormMainTest, ProgramDataOutsideTheFlashWindowStopsTheWriteNamingFlash) {
    const std::pair<const char*, std::string> cases[] = {
        // Past the end of the application's part of flash.
        {"[DEVICE_1]\nNAME=a\nFLASH_APP_END=0xFE\n", HexImageAt(0x100, {1, 2, 3, 0}) + kHexEndOfFile},
        // Past the end of flash, where the processor has no memory before the EEPROM.
        {"[DEVICE_1]\nNAME=a\n", HexImageAt(0x18000, {1, 2, 3, 0}) + kHexEndOfFile},
    };
    // PrepareWrite follows the reset so that the device list of this case is read.
    for (const auto& [devices, hex] : cases) {
        m_form.reset();
        PrepareWrite(devices, hex);
        m_messages.Clear();
        Click("BtnProcess");
        ASSERT_EQ(1u, m_messages.Shown().size()) << devices;
        EXPECT_THAT(m_messages.Shown()[0].text, HasSubstr("Секция FLASH"));
        EXPECT_EQ(MB_OK | MB_ICONERROR, m_messages.Shown()[0].type);
        EXPECT_EQ(0u, RecordsOnCard());
    }
}

// The flash row spans 0x000000 to 0x000003, size 4, for eight bytes of data; the expectations show
// two bytes per address unit.
TEST_F(FormMainTest, HexInfoShowsTheImageInTheDevicesMemories) {
    PrepareWrite("[DEVICE_1]\nNAME=a\n", FirmwareHex());
    Click("btnhexinfo");
    EXPECT_THAT(m_messages.Texts(), ElementsAre());
    // A heading row and four rows, one for each filled range of the image.
    EXPECT_EQ(5, Find<QTableWidget>("GridHexInfo").rowCount());
    const std::vector<QString> flash = {Cell("GridHexInfo", 1, 0), Cell("GridHexInfo", 1, 1),
                                        Cell("GridHexInfo", 1, 2), Cell("GridHexInfo", 1, 3)};
    EXPECT_THAT(flash, ElementsAre("Flash", "0x000000", "0x000003", "0x000004 (4)"));
    // Row 2 starts at the jump target named in FirmwareHex's comment.
    EXPECT_EQ(QStringLiteral("0x000104"), Cell("GridHexInfo", 2, 1));
    EXPECT_EQ(QStringLiteral("0x7FF000"), Cell("GridHexInfo", 3, 1));
    EXPECT_EQ(QStringLiteral("Config"), Cell("GridHexInfo", 4, 0));
}

// Info, unlike write, accepts program data past the end of flash; the flash row runs from the
// lowest to the highest program address.
TEST_F(FormMainTest, HexInfoShowsProgramDataPastTheEndOfFlash) {
    struct Case {
        std::string hex;
        std::vector<QString> flashRow;
    };
    // First case: four bytes at 0 and four at 0x18000 give 0x000000 to 0x018001, so size 0x018001
    // − 0 + 1 = 0x018002 = 98306. Second case: eight bytes at 0x18000 give 0x018000 to 0x018003,
    // size 4.
    const Case cases[] = {
        {HexImageAt(0, {1, 2, 3, 0}) + HexImageAt(0x18000, {1, 2, 3, 0}) + kHexEndOfFile,
         {"Flash", "0x000000", "0x018001", "0x018002 (98306)"}},
        {HexImageAt(0x18000, {1, 2, 3, 0, 4, 5, 6, 0}) + kHexEndOfFile,
         {"Flash", "0x018000", "0x018003", "0x000004 (4)"}},
    };
    for (const Case& c : cases) {
        m_form.reset();
        PrepareWrite("[DEVICE_1]\nNAME=a\n", c.hex);
        m_messages.Clear();
        Click("btnhexinfo");
        EXPECT_THAT(m_messages.Texts(), ElementsAre());
        const std::vector<QString> flash = {Cell("GridHexInfo", 1, 0), Cell("GridHexInfo", 1, 1),
                                            Cell("GridHexInfo", 1, 2), Cell("GridHexInfo", 1, 3)};
        EXPECT_EQ(c.flashRow, flash);
    }
}

// Write and info each load the image on their own, so a bad file gives two errors with the same
// message part.
TEST_F(FormMainTest, AnImageThatCannotBeLoadedWholeIsRefusedByWriteAndInfo) {
    const std::string firmware = FirmwareHex();
    struct Case {
        const char* what;
        std::string hex;
        std::string message; // a part of the message
    };
    // The expected text is a part of the message and names either the HEX line where loading
    // failed or the file that gave no data.
    const Case cases[] = {
        {"cut before its end record", firmware.substr(0, firmware.size() - kHexEndOfFile.size()),
         "Ошибка в строке 6 файла HEX"},
        {"data record inside a word",
         HexImageAt(0, {}) + testsupport::HexLine(0x00, 0x0002, {4, 1, 4, 0, 0, 0, 0, 0}) + kHexEndOfFile,
         "Ошибка в строке 2 файла HEX"},
        // Between the data EEPROM and the configuration memory, and past the configuration memory.
        {"data in none of the memories", HexImageAt(0x800000, {1, 2, 3, 0}) + kHexEndOfFile,
         "Файл HEX «" + m_dir.File("image.hex") + "» не содержит данных"},
        {"data past the configuration", HexImageAt(0xF80010, {1, 2, 0, 0}) + kHexEndOfFile,
         "Файл HEX «" + m_dir.File("image.hex") + "» не содержит данных"},
    };
    // Each case starts a new form so the previous case's image and messages cannot leak into it.
    for (const Case& c : cases) {
        m_form.reset();
        PrepareWrite("[DEVICE_1]\nNAME=a\n", c.hex);
        m_messages.Clear();
        Click("BtnProcess");
        Click("btnhexinfo");
        // Exactly two messages are expected, one from write and one from info.
        EXPECT_EQ(2u, m_messages.Shown().size()) << c.what;
        for (const ShownMessage& shown : m_messages.Shown()) {
            EXPECT_THAT(shown.text, HasSubstr(c.message)) << c.what;
            EXPECT_EQ(MB_OK | MB_ICONERROR, shown.type) << c.what;
        }
        EXPECT_EQ(0u, RecordsOnCard()) << c.what;
    }
}

// A file refused while it loads hands the form no image: the table shows none, not the figures of the image
// shown before it.
TEST_F(FormMainTest, AnImageRefusedByInfoLeavesTheTableWithoutTheImageShownBefore) {
    // The table is first filled from a good image, and then the same file is replaced by a refused
    // one.
    const std::string firmware = FirmwareHex();
    const std::pair<const char*, std::string> refused[] = {
        {"cut before its end record", firmware.substr(0, firmware.size() - kHexEndOfFile.size())},
        {"data in none of the memories", HexImageAt(0x800000, {1, 2, 3, 0}) + kHexEndOfFile},
    };
    for (const auto& [what, hex] : refused) {
        m_form.reset();
        // The good firmware comes first; the file is overwritten later under the same name the
        // field points to.
        PrepareWrite("[DEVICE_1]\nNAME=a\n", firmware);
        Click("btnhexinfo");
        const QTableWidget& table = Find<QTableWidget>("GridHexInfo");
        ASSERT_EQ(5, table.rowCount()) << what;
        const int height = table.height();
        WriteFile("image.hex", hex);
        m_messages.Clear();
        // A second info click reloads the file from disk, which now holds the refused image.
        Click("btnhexinfo");
        EXPECT_EQ(1u, m_messages.Shown().size()) << what;
        // The grid is emptied to no rows and no columns instead of keeping the previous image's
        // figures.
        EXPECT_EQ(0, table.rowCount()) << what;
        EXPECT_EQ(0, table.columnCount()) << what;
        // Room is kept for the rows of the next image, as at the start.
        EXPECT_EQ(height, table.height()) << what;
    }
}

// No DEV_LIST.dat was written, so the device list is empty and both commands refuse with the same
// message.
TEST_F(FormMainTest, WithoutDevicesHexInfoAndWriteRefuseForWantOfADevice) {
    WriteFile("image.hex", FirmwareHex());
    FileField("EFnamehex").setText(QString::fromStdString(m_dir.File("image.hex")));
    EXPECT_EQ(0, Find<QComboBox>("CBProc").count());
    Click("btnhexinfo");
    Click("BtnProcess");
    EXPECT_THAT(m_messages.Texts(), ElementsAre(kNoDevice, kNoDevice));
}

// After two writes the grid is emptied by hand, so only opening the card can fill it again.
TEST_F(FormMainTest, OpeningTheCardListsItsRecordsAndSelectsTheLast) {
    PrepareWrite("[DEVICE_1]\nNAME=a\n", FirmwareHex());
    Click("BtnProcess");
    Click("BtnProcess");
    Find<QTableWidget>("GridrgdInfo").setRowCount(0);
    Click("BtnOpenRgd");
    // One heading row and the two records.
    EXPECT_EQ(3, Find<QTableWidget>("GridrgdInfo").rowCount());
    // The last record, in row 2, is made current.
    EXPECT_EQ(2, Find<QTableWidget>("GridrgdInfo").currentRow());
}

// A removable volume is mounted at the card folder, and the destination field points at the card
// file inside it.
class FormMainEjectTest : public FormMainTest {
protected:
    FormMainEjectTest() {
        // The fields are mount folder, device, label, file system and sizes; the sizes are left
        // empty here.
        m_volumes.SetVolumes(
            {platform::RemovableVolume{m_dir.File("card"), "/dev/sdz1", "CARD", "vfat", {}}});
        FileField("EFnamedest").setText(QString::fromStdString(m_dir.File("card/data.rgd")));
    }
};

// Eject gets the volume's device, not its folder, and the message names the mount folder.
TEST_F(FormMainEjectTest, EjectsTheVolumeHoldingTheCardFile) {
    Click("BtnEject");
    EXPECT_THAT(m_volumes.CallsOf(VolumeCall::Eject),
                ElementsAre(VolumeCall{VolumeCall::Eject, "/dev/sdz1"}));
    EXPECT_THAT(m_messages.Texts(),
                ElementsAre("Диск " + m_dir.File("card") + " может быть безопасно извлечен"));
    // After ejecting, the working folder is the form's own folder, which the fixture destructor
    // then restores.
    EXPECT_EQ(std::filesystem::path(m_dir.Path()), std::filesystem::current_path());
}

// The planned failure reason reaches the user's message along with the folder.
TEST_F(FormMainEjectTest, AFailedEjectNamesTheVolumeAndTheReason) {
    m_volumes.PlanFailure(VolumeCall::Eject, "target is busy");
    Click("BtnEject");
    ASSERT_EQ(1u, m_messages.Shown().size());
    // The message has the folder followed by a line break, further text, and the reason reported
    // by the service.
    EXPECT_THAT(m_messages.Shown()[0].text,
                AllOf(HasSubstr("Ошибка при попытке извлечения диска " + m_dir.File("card") + "\n"),
                      HasSubstr("другой диск."), HasSubstr("target is busy")));
    EXPECT_EQ(MB_OK | MB_ICONERROR, m_messages.Shown()[0].type);
}

// The first file lies in the temporary folder, outside the mounted card folder, and the second
// click has an empty field; neither ejects or shows anything.
TEST_F(FormMainEjectTest, AFileOnNoRemovableVolumeIsNotEjected) {
    FileField("EFnamedest").setText(QString::fromStdString(m_dir.File("data.rgd")));
    Click("BtnEject");
    FileField("EFnamedest").clear();
    Click("BtnEject");
    EXPECT_TRUE(m_volumes.CallsOf(VolumeCall::Eject).empty());
    EXPECT_THAT(m_messages.Texts(), ElementsAre());
}

// Values set in one run are stored when the form is destroyed and read back by the next form.
TEST_F(FormMainTest, SettingsAreKeptFromOneRunToTheNext) {
    WriteFile("DEV_LIST.dat", "[DEVICE_1]\nNAME=a\n[DEVICE_2]\nNAME=b\nHCLASS=6\nHREL=8\nSVER=9\n");
    Find<QComboBox>("CBProc").setCurrentIndex(1);
    FileField("EFnamehex").setText(QStringLiteral("/fw/image.hex"));
    Find<QSpinBox>("ESVER").setValue(12);
    Find<QSpinBox>("ESREL").setValue(3456);
    Find<QLineEdit>("Ename").setText(QStringLiteral("Весна"));
    FileField("EFnamedest").setText(QStringLiteral("/media/card/data.rgd"));
    Find<QCheckBox>("ChBcoded").setChecked(true);
    // Destroying the form stores its settings; the next Find builds a new form that reads them.
    m_form.reset();

    // Opened with the same organisation and application names as the form, in the same redirected
    // folder.
    QSettings settings(QStringLiteral("Korvel"), QStringLiteral("CardFlash"));
    settings.beginGroup(QStringLiteral("1.0"));
    EXPECT_EQ(1, settings.value("ProcInd").toInt());
    EXPECT_EQ(6, settings.value("HCLASS").toInt());
    EXPECT_EQ(8, settings.value("HREL").toInt());
    EXPECT_EQ(12, settings.value("SVER").toInt());

    // The new form is built by this Find call and reads the stored values.
    EXPECT_EQ(1, Find<QComboBox>("CBProc").currentIndex());
    EXPECT_EQ(QStringLiteral("/fw/image.hex"), FileField("EFnamehex").text());
    EXPECT_EQ(3456, Find<QSpinBox>("ESREL").value());
    EXPECT_EQ(QStringLiteral("Весна"), Find<QLineEdit>("Ename").text());
    EXPECT_EQ(QStringLiteral("/media/card/data.rgd"), FileField("EFnamedest").text());
    EXPECT_TRUE(Find<QCheckBox>("ChBcoded").isChecked());
    // The chosen device's version replaces the kept one; without devices the kept one stays.
    EXPECT_EQ(9, Find<QSpinBox>("ESVER").value());
    // Ends the second run, which stores ESVER 9, and removes the device list before the third.
    m_form.reset();
    std::filesystem::remove(m_dir.File("DEV_LIST.dat"));
    // Without devices nothing is selected, so the index is -1.
    EXPECT_EQ(-1, Find<QComboBox>("CBProc").currentIndex());
    EXPECT_EQ(9, Find<QSpinBox>("ESVER").value());
    // The index kept by that run is no device: the first one is chosen.
    m_form.reset();
    // The third run stored index -1; with devices back the form falls back to the first entry.
    WriteFile("DEV_LIST.dat", "[DEVICE_1]\nNAME=a\n[DEVICE_2]\nNAME=b\n");
    EXPECT_EQ(0, Find<QComboBox>("CBProc").currentIndex());
}

// Settings the system will not take (here their folder cannot be made) are not lost without a word.
TEST_F(FormMainTest, SettingsThatCannotBeWrittenAreReported) {
    // A plain file sits at the path that should be the settings folder, so the folder cannot be
    // made.
    const QString blocked = QString::fromStdString(m_dir.File("a file, not a folder"));
    WriteFile("a file, not a folder", "");
    // Only the native format is redirected here; the QSettings below uses the native format too,
    // so its file name is the one the form failed to write.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, blocked);
    FileField("EFnamehex").setText(QStringLiteral("/fw/image.hex"));
    m_messages.Clear();
    // Destroying the form tries to store settings; the failure must show exactly one error.
    m_form.reset();

    // The file name is asked for after the failure, from a QSettings built with the same names as
    // the form's.
    const std::string settingsFile =
        QSettings(QStringLiteral("Korvel"), QStringLiteral("CardFlash")).fileName().toStdString();
    ASSERT_EQ(1u, m_messages.Shown().size());
    EXPECT_EQ("Ошибка записи в файл " + settingsFile, m_messages.Shown()[0].text);
    EXPECT_EQ(MB_OK | MB_ICONERROR, m_messages.Shown()[0].type);
}

// With no stored settings the fields show the form's built-in starting values.
TEST_F(FormMainTest, FirstRunTakesTheDefaults) {
    EXPECT_EQ(QStringLiteral("Update"), Find<QLineEdit>("Ename").text());
    EXPECT_EQ(QStringLiteral("data.rgd"), FileField("EFnamedest").text());
    EXPECT_EQ(1, Find<QSpinBox>("ESVER").value());
    EXPECT_EQ(0, Find<QSpinBox>("ESREL").value());
    EXPECT_FALSE(Find<QCheckBox>("ChBcoded").isChecked());
}

// Each key is found among the form's own actions, so a shortcut that is missing or bound elsewhere
// fails the test.
TEST_F(FormMainTest, ShortcutsRunTheirCommands) {
    PrepareWrite("[DEVICE_1]\nNAME=a\n", FirmwareHex());
    m_volumes.SetVolumes({platform::RemovableVolume{m_dir.File("card"), "/dev/sdz1", "CARD", "vfat", {}}});
    // Shortcuts are matched through QKeySequence, so the text is read the same way as the action's
    // own shortcut.
    const auto trigger = [this](const char* keys) {
        for (QAction* action : Form().actions())
            if (action->shortcut() == QKeySequence(QString::fromLatin1(keys))) {
                action->trigger();
                return;
            }
        ADD_FAILURE() << "no shortcut " << keys;
    };
    // Ctrl+H fills the image table, Ctrl+W writes, Ctrl+F reopens the card and Ctrl+J ejects; each
    // check reads the state the previous key left.
    trigger("Ctrl+H");
    EXPECT_EQ(QStringLiteral("Flash"), Cell("GridHexInfo", 1, 0));
    trigger("Ctrl+W");
    EXPECT_EQ(1u, RecordsOnCard());
    Find<QTableWidget>("GridrgdInfo").setRowCount(0);
    // The grid was emptied by hand, so two rows (heading and one record) prove Ctrl+F reread the
    // card.
    trigger("Ctrl+F");
    EXPECT_EQ(2, Find<QTableWidget>("GridrgdInfo").rowCount());
    trigger("Ctrl+J");
    EXPECT_EQ(1u, m_volumes.CallsOf(VolumeCall::Eject).size());
}

// Button2 opens the format dialog; the recorded message shows it found no card.
TEST_F(FormMainTest, TheFormatButtonOpensTheFormatDialogModally) {
    Click("Button2");
    // No card: the dialog says so and closes itself, which ends its modal loop.
    EXPECT_THAT(m_messages.Texts(), ElementsAre("Нет установленых карт ММС или считыватель не подключен."));
    // The dialog is hidden again and the click has returned, so the modal loop has ended.
    EXPECT_FALSE(Form().FormatForm()->isVisible());
    EXPECT_EQ(QDialog::Rejected, Form().FormatForm()->result());
    EXPECT_EQ(QStringLiteral("data.rgd"), FileField("EFnamedest").text());
}

// The volume is empty, so formatting can make a fresh card file there and point the destination
// field at it.
TEST_F(FormMainTest, AfterFormattingTheWriteGoesToTheFreshCardFile) {
    PrepareWrite("[DEVICE_1]\nNAME=board\n", FirmwareHex());
    FileField("EFnamedest").setText(QStringLiteral("data.rgd"));
    // An empty card of 4 MB, written without a format.
    m_volumes.SetVolumes({platform::RemovableVolume{
        m_dir.File("card"), "/dev/sdz1", "CARD", "vfat", {4 << 20, 4 << 20, 4 << 20}}});
    // A zero-time single shot runs only once the dialog's modal loop handles events, so it can
    // fill the dialog and press its button while the click below is still waiting.
    QTimer::singleShot(0, [this] {
        TFormFormat& format = *Form().FormatForm();
        format.findChild<QSpinBox*>(QStringLiteral("EExtSize"))->setValue(1);
        format.findChild<QPushButton*>(QStringLiteral("BtnF"))->click();
    });
    // Click does not return until the dialog closes, which the timed callback causes by pressing
    // BtnF.
    Click("Button2");
    ASSERT_EQ(QDialog::Accepted, Form().FormatForm()->result());
    // The destination becomes the full path of the card file just made in the card folder.
    EXPECT_EQ(QString::fromStdString(m_dir.File("card/data.rgd")), FileField("EFnamedest").text());

    m_messages.Clear();
    Click("BtnProcess");
    EXPECT_THAT(m_messages.Texts(), ElementsAre());
    EXPECT_EQ(1u, RecordsOnCard());
}

} // namespace
