// The udisks2 client against a mock udisks2 (tests/support/mock_udisks2.py) on a private bus. The mock's
// machine has a USB card reader whose card holds a mounted vfat file system, a fixed internal disk with the
// root and a data file system, a USB hard disk (a drive that can be unplugged, its medium fixed), a USB flash
// stick, a USB stick the system runs from and an unmounted card; the mounted file systems are mounted at
// temporary folders, so that their space can be read.

#include "platform/ui/Udisks2VolumeService.h"
#include "card/CardVolumeFormat.h"
#include "card/VolumeEject.h"
#include "tests/support/FakeVolumeService.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <sys/statvfs.h>

namespace {

using platform::EjectResult;
using platform::FreeSpace;
using platform::ProgramRun;
using platform::RemovableVolume;
using platform::Udisks2VolumeService;
using platform::UnmountResult;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The bus name the mock takes; StartMock polls for it to learn when the mock is ready.
const QString kUdisks2 = QStringLiteral("org.freedesktop.UDisks2");
// The object paths of the card's partition and of its reader, as the mock reports them in
// Actions().
const std::string kCardObject = "/org/freedesktop/UDisks2/block_devices/sdb1";
const std::string kReaderObject = "/org/freedesktop/UDisks2/drives/Card_Reader";
// The test's own named connection to the private bus, used to poll for the mock and to read its
// recorded calls; TearDown drops it by this name.
const QString kControlConnection = QStringLiteral("volume-test-control");

// A udisks2 method called on an object: (object path, method).
using Action = std::pair<std::string, std::string>;

// What identifies a listed volume: device, mount point, label, file system.
using Identity = std::tuple<std::string, std::string, std::string, std::string>;

// The four fields are packed in one tuple, so ElementsAre compares each listed volume as a whole
// and prints all of it on a mismatch.
Identity IdentityOf(const RemovableVolume& volume) {
    return {volume.device, volume.mountPoint, volume.label, volume.fileSystem};
}

// Other programs write to the same disk meanwhile, so free space is compared within a margin: far below the
// blocks an ext4 file system keeps for the superuser, which tell free-for-the-user from total free.
constexpr double kFreeSpaceMargin = 256.0 * 1024 * 1024;

// Compares a reported space with statvfs taken now. The total must match exactly, while both free
// figures may differ by the margin. Sizes are block counts times f_frsize; for example, 1000
// blocks of 4096 bytes give a total of 4096000.
void ExpectSpaceOf(const std::string& folder, const FreeSpace& space) {
    struct statvfs now {};
    ASSERT_EQ(statvfs(folder.c_str(), &now), 0) << folder;
    const std::uint64_t unit = now.f_frsize;
    EXPECT_EQ(space.total, now.f_blocks * unit) << folder;
    EXPECT_NEAR(static_cast<double>(space.freeForUser), static_cast<double>(now.f_bavail * unit),
                kFreeSpaceMargin)
        << folder;
    EXPECT_NEAR(static_cast<double>(space.totalFree), static_cast<double>(now.f_bfree * unit),
                kFreeSpaceMargin)
        << folder;
}

void CreateFolder(const std::string& path) {
    std::filesystem::create_directories(path);
}

// Each test starts a private bus, names it as the system bus of the process, and starts the mock on it; the
// service made afterwards talks to it. Without dbus-daemon or python3-dbusmock the tests fail.
class Udisks2VolumeServiceTest : public testing::Test {
protected:
    // The mount folders must exist before the mock starts, since the listed volumes' space is read
    // from them.
    void SetUp() override {
        for (const std::string& folder : {m_cardFolder, m_fixedFolder, m_usbDiskFolder, m_stickFolder})
            CreateFolder(folder);
    }

    // The mock is stopped and the control connection dropped before the bus is killed. Unsetting
    // the address keeps a later test from reaching this dead bus.
    void TearDown() override {
        StopMock();
        QDBusConnection::disconnectFromBus(kControlConnection);
        if (m_bus.state() != QProcess::NotRunning) {
            m_bus.kill();
            m_bus.waitForFinished();
        }
        unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    }

    void StartBus() {
        // --print-address writes the new bus's address on stdout, where it is read below.
        m_bus.start(QStringLiteral("/usr/bin/dbus-daemon"), {"--session", "--nofork", "--print-address"});
        ASSERT_TRUE(m_bus.waitForStarted())
            << "dbus-daemon (package dbus): " << m_bus.errorString().toStdString();
        // Waits up to 10 s per read for a whole line; the loop ends once a line is ready or a wait
        // times out.
        while (!m_bus.canReadLine() && m_bus.waitForReadyRead(10000)) {
        }
        ASSERT_TRUE(m_bus.canReadLine()) << "dbus-daemon gave no address";
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
        setenv("DBUS_SYSTEM_BUS_ADDRESS", m_address.toUtf8().constData(), 1);
        // The control connection is separate from the service's own connection, so polling and
        // reading actions do not go through the code under test.
        ASSERT_TRUE(QDBusConnection::connectToBus(m_address, kControlConnection).isConnected());
    }

    // Starts the bus when it is not running yet, then the mock with the test's mount points and parameters.
    void StartMock(const QJsonObject& parameters = {}) {
        // A test that restarts the mock reuses the bus already running; StopMock leaves the bus
        // up.
        if (m_bus.state() == QProcess::NotRunning) {
            ASSERT_NO_FATAL_FAILURE(StartBus());
        }
        // The four mount points are always passed; the test's parameters are merged over them, so
        // a key such as card_device is added and a key of the same name replaces the default.
        QJsonObject all{{"card_mount_point", QString::fromStdString(m_cardFolder)},
                        {"fixed_mount_point", QString::fromStdString(m_fixedFolder)},
                        {"usb_disk_mount_point", QString::fromStdString(m_usbDiskFolder)},
                        {"stick_mount_point", QString::fromStdString(m_stickFolder)}};
        for (auto parameter = parameters.begin(); parameter != parameters.end(); ++parameter)
            all.insert(parameter.key(), parameter.value());
        // The mock's stdout is discarded; its stderr is kept for the message shown if it ends
        // early.
        m_mock.setStandardOutputFile(QProcess::nullDevice());
        // All parameters go to the mock as one compact JSON string after -p.
        m_mock.start(QStringLiteral("/usr/bin/python3"),
                     {"-m", "dbusmock", "--template", TAVIK_MOCK_UDISKS2, "-p",
                      QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact))});
        ASSERT_TRUE(m_mock.waitForStarted()) << "python3: " << m_mock.errorString().toStdString();

        // Ready once it holds its name on the bus.
        const QDeadlineTimer deadline(std::chrono::seconds(30));
        // Each round waits 20 ms for the mock to exit; an exit means it failed, and its stderr is
        // reported. Otherwise the loop gives up after 30 s.
        while (!QDBusConnection(kControlConnection).interface()->isServiceRegistered(kUdisks2)) {
            ASSERT_FALSE(m_mock.waitForFinished(20)) << "mock udisks2 (package python3-dbusmock) ended: "
                                                     << m_mock.readAllStandardError().toStdString();
            ASSERT_FALSE(deadline.hasExpired()) << "mock udisks2 did not appear on the bus";
        }
    }

    // waitForFinished reaps the killed process, so a following StartMock can start m_mock again.
    void StopMock() {
        if (m_mock.state() == QProcess::NotRunning)
            return;
        m_mock.kill();
        m_mock.waitForFinished();
    }

    // The udisks2 methods the mock was called with, in order.
    std::vector<Action> Actions() const {
        // GetActions of the mock interface returns the calls the mock has recorded; only the first
        // two fields of each structure, the object path and the method, are read.
        const QDBusMessage reply =
            QDBusConnection(kControlConnection)
                .call(QDBusMessage::createMethodCall(kUdisks2, "/org/freedesktop/UDisks2",
                                                     "org.freedesktop.DBus.Mock", "GetActions"));
        // A failed call is reported but does not stop the method.
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        std::vector<Action> actions;
        const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QString object;
            QString method;
            list.beginStructure();
            list >> object >> method;
            list.endStructure();
            actions.emplace_back(object.toStdString(), method.toStdString());
        }
        list.endArray();
        return actions;
    }

    // The card as the service lists it.
    static std::optional<RemovableVolume> ListedCard(Udisks2VolumeService& service,
                                                     const std::string& device) {
        // Looks the device up in a fresh listing, so a volume the service no longer lists gives
        // nullopt.
        for (const RemovableVolume& volume : service.RemovableVolumes()) {
            if (volume.device == device)
                return volume;
        }
        return std::nullopt;
    }

    // Members are built in declaration order, so the scratch folder exists before the folder paths
    // below are taken from it.
    testsupport::TempDir m_scratch;
    const std::string m_cardFolder = m_scratch.File("card");
    const std::string m_fixedFolder = m_scratch.File("data");
    const std::string m_usbDiskFolder = m_scratch.File("usb-disk");
    const std::string m_stickFolder = m_scratch.File("stick");
    QProcess m_bus;
    QProcess m_mock;
    QString m_address;
};

TEST_F(Udisks2VolumeServiceTest, ListsTheMountedFileSystemsOfRemovableDrivesWithTheirSpace) {
    ASSERT_NO_FATAL_FAILURE(StartMock());
    Udisks2VolumeService service;

    const std::vector<RemovableVolume> volumes = service.RemovableVolumes();

    // Not listed: the whole card without a file system, the unmounted card, the fixed disk's file systems
    // (the root and the data one, although its folder can be read), the USB hard disk (its drive can be
    // unplugged, its medium cannot be taken out) and the USB stick holding the root.
    std::vector<Identity> identities;
    for (const RemovableVolume& volume : volumes)
        identities.push_back(IdentityOf(volume));
    // Only the card in the reader and the flash stick qualify, and in this order.
    EXPECT_THAT(identities, ElementsAre(Identity{"/dev/sdb1", m_cardFolder, "CARD", "vfat"},
                                        Identity{"/dev/sdf1", m_stickFolder, "STICK", "vfat"}));
    // Each listed space must agree with the real file system at its mount point.
    for (const RemovableVolume& volume : volumes)
        ExpectSpaceOf(volume.mountPoint, volume.space);
}

TEST_F(Udisks2VolumeServiceTest, VolumeOfAPathIsTheRemovableVolumeWhoseMountPointHoldsIt) {
    ASSERT_NO_FATAL_FAILURE(StartMock());
    Udisks2VolumeService service;
    const struct Case {
        std::string path;
        std::optional<std::string> device;
    } cases[] = {
        {m_cardFolder, "/dev/sdb1"},
        {m_cardFolder + "/", "/dev/sdb1"},
        {m_cardFolder + "/sessions/data.rgd", "/dev/sdb1"}, // need not exist
        {m_cardFolder + "/../stick/copy.rgd", "/dev/sdf1"},
        {m_usbDiskFolder + "/data.rgd", std::nullopt},
        {m_scratch.File("card-other/data.rgd"), std::nullopt}, // starts like the card's mount point
        {m_fixedFolder + "/data.rgd", std::nullopt},
        {"/", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::optional<RemovableVolume> volume = service.VolumeOf(c.path);
        // Only the device is compared; a nullopt on either side must be matched by a nullopt on
        // the other.
        EXPECT_EQ(volume ? std::optional(volume->device) : std::nullopt, c.device);
    }
}

TEST_F(Udisks2VolumeServiceTest, FreeSpaceOfAFolderIsTheSpaceOfItsFileSystem) {
    // Only the bus is started, with no mock: FreeSpaceOf reads the file system and needs no
    // udisks2 listing.
    ASSERT_NO_FATAL_FAILURE(StartBus());
    Udisks2VolumeService service;

    const auto space = service.FreeSpaceOf(m_cardFolder);
    ASSERT_TRUE(space.Succeeded()) << space.Error();
    ExpectSpaceOf(m_cardFolder, space.Value());

    const std::string missing = m_scratch.File("missing");
    const auto none = service.FreeSpaceOf(missing);
    EXPECT_FALSE(none.Succeeded());
    // A failure names the path it was asked about.
    EXPECT_THAT(none.Error(), HasSubstr(missing));
}

TEST_F(Udisks2VolumeServiceTest, EjectUnmountsTheCardThenEjectsItFromItsReader) {
    ASSERT_NO_FATAL_FAILURE(StartMock());
    Udisks2VolumeService service;
    const auto card = ListedCard(service, "/dev/sdb1");
    ASSERT_TRUE(card);

    const EjectResult ejected = service.Eject(*card);

    EXPECT_TRUE(ejected.Succeeded()) << ejected.Error();
    // Unmount goes to the partition, then Eject to its drive, and nothing else is called.
    EXPECT_THAT(Actions(), ElementsAre(Action{kCardObject, "Unmount"}, Action{kReaderObject, "Eject"}));
}

TEST_F(Udisks2VolumeServiceTest, EjectPowersTheReaderOffWhereItCannotEjectAndStopsAtAFailedUnmount) {
    // Each case restarts the mock with chosen methods failing with the given message. A failed
    // eject that is followed by a successful power-off still counts as success. A failed unmount
    // stops before the reader is touched. An empty reason matches any error.
    const struct Case {
        const char* name;
        QJsonObject failures;
        bool succeeds;
        std::string reason; // part of the error
        std::vector<Action> actions;
    } cases[] = {
        {"eject fails",
         {{"Eject", "no eject mechanism"}},
         true,
         "",
         {{kCardObject, "Unmount"}, {kReaderObject, "Eject"}, {kReaderObject, "PowerOff"}}},
        {"eject and power off fail",
         {{"Eject", "no eject mechanism"}, {"PowerOff", "port cannot be switched off"}},
         false,
         "port cannot be switched off",
         {{kCardObject, "Unmount"}, {kReaderObject, "Eject"}, {kReaderObject, "PowerOff"}}},
        {"unmount fails",
         {{"Unmount", "target is busy"}},
         false,
         "target is busy",
         {{kCardObject, "Unmount"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(StartMock({{"failures", c.failures}}));
        Udisks2VolumeService service;
        const auto card = ListedCard(service, "/dev/sdb1");
        ASSERT_TRUE(card);

        const EjectResult ejected = service.Eject(*card);

        EXPECT_EQ(ejected.Succeeded(), c.succeeds) << ejected.Error();
        EXPECT_THAT(ejected.Error(), HasSubstr(c.reason));
        EXPECT_EQ(Actions(), c.actions);
        // Stopping the mock after each case lets the next StartMock begin with no recorded calls
        // and only that case's failures, on the same bus.
        StopMock();
    }
}

TEST_F(Udisks2VolumeServiceTest, UnmountTellsABusyCardFromOtherFailures) {
    const struct Case {
        const char* name;
        QJsonObject parameters;
        UnmountResult::Outcome outcome;
        std::string reason; // part of the error
    } cases[] = {
        {"free", {}, UnmountResult::Outcome::Unmounted, ""},
        {"busy", {{"busy", QJsonObject{{"Unmount", 1}}}}, UnmountResult::Outcome::Busy, "target is busy"},
        {"refused",
         {{"failures", QJsonObject{{"Unmount", "not authorized"}}}},
         UnmountResult::Outcome::Failed,
         "not authorized"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(StartMock(c.parameters));
        Udisks2VolumeService service;
        const auto card = ListedCard(service, "/dev/sdb1");
        ASSERT_TRUE(card);

        const UnmountResult unmounted = service.Unmount(*card);

        EXPECT_EQ(unmounted.outcome, c.outcome) << unmounted.error;
        EXPECT_THAT(unmounted.error, HasSubstr(c.reason));
        // One Unmount call in each case: Unmount does not retry a busy card itself.
        EXPECT_THAT(Actions(), ElementsAre(Action{kCardObject, "Unmount"}));
        StopMock();
    }
}

TEST_F(Udisks2VolumeServiceTest, ACardUnmountedByTheServiceIsStillFoundByItsDeviceAndEjected) {
    ASSERT_NO_FATAL_FAILURE(StartMock());
    Udisks2VolumeService service;
    const auto card = ListedCard(service, "/dev/sdb1");
    ASSERT_TRUE(card);

    // After the unmount the card drops out of the listing, yet Eject with the volume kept from
    // before still reaches the reader, and issues no second Unmount.
    ASSERT_EQ(service.Unmount(*card).outcome, UnmountResult::Outcome::Unmounted);
    EXPECT_FALSE(ListedCard(service, "/dev/sdb1"));
    const EjectResult ejected = service.Eject(*card);

    EXPECT_TRUE(ejected.Succeeded()) << ejected.Error();
    EXPECT_THAT(Actions(), ElementsAre(Action{kCardObject, "Unmount"}, Action{kReaderObject, "Eject"}));
}

TEST_F(Udisks2VolumeServiceTest, ReleasingABusyCardTriesTheUnmountAgainThenEjectsIt) {
    // Worked through: unmount calls 1 to 3 are busy, each followed by a wait, and call 4 succeeds;
    // then the reader is ejected. That gives four Unmount calls, three waits and a result of 1.
    ASSERT_NO_FATAL_FAILURE(StartMock({{"busy", QJsonObject{{"Unmount", 3}}}}));
    Udisks2VolumeService service;
    int waits = 0;

    const int released =
        EjectRemovableVolume(service, m_cardFolder + "/", [&waits](std::chrono::milliseconds) { ++waits; });

    EXPECT_EQ(released, 1);
    EXPECT_EQ(waits, 3);
    EXPECT_THAT(Actions(), ElementsAre(Action{kCardObject, "Unmount"}, Action{kCardObject, "Unmount"},
                                       Action{kCardObject, "Unmount"}, Action{kCardObject, "Unmount"},
                                       Action{kReaderObject, "Eject"}));
}

TEST_F(Udisks2VolumeServiceTest, AVolumeThatIsNotListedIsRefusedBeforeAnythingIsAskedOfUdisks2) {
    ASSERT_NO_FATAL_FAILURE(StartMock());
    int mkfsRuns = 0;
    // The injected mkfs runner only counts runs and reports exit 0, so any run would show up in
    // mkfsRuns.
    Udisks2VolumeService service([&mkfsRuns](const std::vector<std::string>&) {
        ++mkfsRuns;
        return ProgramRun{0, ""};
    });
    // A volume must match a listed one in both device and mount point; each of these fails
    // somewhere. Format, Eject and Unmount refuse each, naming the device, before any udisks2
    // method or mkfs runs.
    const RemovableVolume notListed[] = {
        {m_fixedFolder, "/dev/sda3", "DATA", "ext4", {}},        // a fixed disk, its folder readable
        {m_usbDiskFolder, "/dev/sdc1", "BACKUP", "exfat", {}},   // a USB hard disk
        {"/", "/dev/sda2", "", "ext4", {}},                      // the root
        {"/", "/dev/sdd1", "", "ext4", {}},                      // the root on a removable stick
        {m_scratch.File("slot-2"), "/dev/sde1", "", "vfat", {}}, // a card that is not mounted
        {m_stickFolder, "/dev/sdb1", "CARD", "vfat", {}},        // the card, but mounted elsewhere
        {m_cardFolder, "/dev/sdz1", "CARD", "vfat", {}},         // a device udisks2 does not know
    };
    for (const RemovableVolume& volume : notListed) {
        SCOPED_TRACE(volume.device + " at " + volume.mountPoint);
        const auto formatted = service.Format(volume, "TAVIK");
        EXPECT_FALSE(formatted.Succeeded());
        EXPECT_THAT(formatted.Error(), HasSubstr(volume.device));
        const EjectResult ejected = service.Eject(volume);
        EXPECT_FALSE(ejected.Succeeded());
        EXPECT_THAT(ejected.Error(), HasSubstr(volume.device));
        const UnmountResult unmounted = service.Unmount(volume);
        EXPECT_EQ(unmounted.outcome, UnmountResult::Outcome::Failed);
        EXPECT_THAT(unmounted.error, HasSubstr(volume.device));
    }
    EXPECT_THAT(Actions(), IsEmpty());
    EXPECT_EQ(mkfsRuns, 0);
}

TEST_F(Udisks2VolumeServiceTest, FormatMakesAFat16FileSystemOnTheCardDeviceAndMountsItAgain) {
    // The card's device is an image file in a folder whose name a shell would take apart.
    const std::string imageFolder = m_scratch.File("a card; echo $(reboot) > x");
    const std::string image = imageFolder + "/card.img";
    const std::string remountFolder = m_scratch.File("card-formatted");
    CreateFolder(imageFolder);
    CreateFolder(remountFolder);
    // An empty file resized to 32 MiB serves as the card's device; the mock exposes it through
    // card_device.
    std::ofstream(image, std::ios::binary).close();
    std::filesystem::resize_file(image, 32 * 1024 * 1024);
    // card_remount_point is the folder the mock reports after Mount, which Format returns as the
    // card's new mount point.
    ASSERT_NO_FATAL_FAILURE(StartMock({{"card_device", QString::fromStdString(image)},
                                       {"card_remount_point", QString::fromStdString(remountFolder)}}));
    Udisks2VolumeService service;
    const auto card = ListedCard(service, image);
    ASSERT_TRUE(card);

    const auto formatted = service.Format(*card, "TAVIK");

    ASSERT_TRUE(formatted.Succeeded()) << formatted.Error();
    EXPECT_EQ(formatted.Value(), remountFolder);
    // The same partition is unmounted, formatted and mounted again; no eject happens.
    EXPECT_THAT(Actions(), ElementsAre(Action{kCardObject, "Unmount"}, Action{kCardObject, "Mount"}));
    std::array<char, 512> bootSector{};
    std::ifstream(image, std::ios::binary).read(bootSector.data(), bootSector.size());
    // The label is padded with spaces to eleven characters: "TAVIK" followed by six spaces.
    EXPECT_EQ(std::string(bootSector.data() + 43, 11), "TAVIK      "); // volume label
    EXPECT_EQ(std::string(bootSector.data() + 54, 8), "FAT16   ");     // file system type
}

// What a system tool answered: its exit code (-1 when it did not end normally) and its output and errors.
struct ToolRun {
    // -1 also covers a tool that could not start or did not end within the time limit.
    int exitCode = -1;
    std::string output;
};

// Runs the program directly with the given arguments, with no shell. It waits up to 30 s; a
// timeout or crash yields -1 with QProcess's error text. Otherwise stdout and stderr are joined,
// stdout first.
ToolRun RunTool(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    QProcess process;
    process.start(QString::fromStdString(program), list);
    if (!process.waitForFinished(30'000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, program + " did not end: " + process.errorString().toStdString()};
    return {process.exitCode(),
            (process.readAllStandardOutput() + process.readAllStandardError()).toStdString()};
}

// The card format dialog's step, held to readers other than our own: the file-system checker finds nothing to
// mend, and the file type reader names the file system.
TEST_F(Udisks2VolumeServiceTest, TheCardFormatStepLeavesAFat16FileSystemThatOtherReadersAccept) {
    const std::string image = m_scratch.File("card.img");
    const std::string remountFolder = m_scratch.File("card-formatted");
    CreateFolder(remountFolder);
    std::ofstream(image, std::ios::binary).close();
    // This time the image is 64 MiB.
    std::filesystem::resize_file(image, 64 * 1024 * 1024);
    ASSERT_NO_FATAL_FAILURE(StartMock({{"card_device", QString::fromStdString(image)},
                                       {"card_remount_point", QString::fromStdString(remountFolder)}}));
    Udisks2VolumeService service;

    // FormatCardVolume is given the card's current mount folder and returns the remounted volume
    // with its device.
    const auto formatted = FormatCardVolume(service, m_cardFolder);

    ASSERT_TRUE(formatted.Succeeded()) << formatted.Error();
    EXPECT_EQ(formatted.Value().mountPoint, remountFolder);
    EXPECT_EQ(formatted.Value().device, image);
    // -n makes fsck.fat check without changing anything, so exit 0 means it found nothing to
    // repair.
    const ToolRun fsck = RunTool("/sbin/fsck.fat", {"-n", image});
    EXPECT_EQ(fsck.exitCode, 0) << fsck.output;
    const ToolRun file = RunTool("/usr/bin/file", {"-s", image});
    EXPECT_EQ(file.exitCode, 0) << file.output;
    EXPECT_THAT(file.output, HasSubstr("FAT (16 bit)"));
}

TEST_F(Udisks2VolumeServiceTest, AFailedMkfsIsReportedWithItsMessageAndTheCardIsMountedAgain) {
    ASSERT_NO_FATAL_FAILURE(StartMock());
    std::vector<std::vector<std::string>> runs;
    // The runner records each argument vector and fails with an mkfs.fat message.
    Udisks2VolumeService service([&runs](const std::vector<std::string>& arguments) {
        runs.push_back(arguments);
        return ProgramRun{1, "mkfs.fat: Too many clusters for filesystem - try more sectors per cluster\n"};
    });
    const auto card = ListedCard(service, "/dev/sdb1");
    ASSERT_TRUE(card);

    // With no label given, the argument vector carries no label option.
    const auto formatted = service.Format(*card, std::nullopt);

    EXPECT_FALSE(formatted.Succeeded());
    EXPECT_THAT(formatted.Error(), HasSubstr("Too many clusters for filesystem"));
    // Exactly one mkfs run: FAT size 16, the listed options, and the partition's device last.
    EXPECT_THAT(runs, ElementsAre(ElementsAre("/sbin/mkfs.fat", "-F", "16", "-I", "--mbr=n", "/dev/sdb1")));
    // Mount is still called after mkfs fails, so the card is left mounted.
    EXPECT_THAT(Actions(), ElementsAre(Action{kCardObject, "Unmount"}, Action{kCardObject, "Mount"}));
}

TEST_F(Udisks2VolumeServiceTest, FormatRunsNoMkfsOnACardItCannotUnmount) {
    // The mock refuses every unmount.
    ASSERT_NO_FATAL_FAILURE(StartMock({{"failures", QJsonObject{{"Unmount", "target is busy"}}}}));
    int mkfsRuns = 0;
    Udisks2VolumeService service([&mkfsRuns](const std::vector<std::string>&) {
        ++mkfsRuns;
        return ProgramRun{0, ""};
    });
    const auto card = ListedCard(service, "/dev/sdb1");
    ASSERT_TRUE(card);

    const auto formatted = service.Format(*card, "TAVIK");

    EXPECT_FALSE(formatted.Succeeded());
    EXPECT_THAT(formatted.Error(), HasSubstr("target is busy"));
    EXPECT_EQ(mkfsRuns, 0);
    EXPECT_THAT(Actions(), ElementsAre(Action{kCardObject, "Unmount"}));
}

TEST_F(Udisks2VolumeServiceTest, WithoutUdisks2OnTheBusNothingIsListedAndEveryOperationRefused) {
    ASSERT_NO_FATAL_FAILURE(StartBus());
    Udisks2VolumeService service;
    // Although this volume matches the mock's card, there is no udisks2 on the bus to confirm it,
    // so each call is refused.
    const RemovableVolume card{m_cardFolder, "/dev/sdb1", "CARD", "vfat", {}};

    EXPECT_THAT(service.RemovableVolumes(), IsEmpty());
    EXPECT_FALSE(service.VolumeOf(m_cardFolder));
    EXPECT_FALSE(service.Eject(card).Succeeded());
    EXPECT_FALSE(service.Format(card, std::nullopt).Succeeded());
}

TEST(RunProgram, RunsTheArgumentVectorAsGivenAndCollectsTheErrorOutput) {
    const struct Case {
        std::vector<std::string> arguments;
        int exitStatus;
        std::string errorPart;
    } cases[] = {
        {{"/usr/bin/true", "; false"}, 0, ""},
        {{"/usr/bin/ls", "/nonexistent folder; true"}, 2, "/nonexistent folder; true"},
        {{"/nonexistent/program"}, -1, "/nonexistent/program"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const ProgramRun run = platform::RunProgram(c.arguments);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << run.errorOutput;
        EXPECT_THAT(run.errorOutput, HasSubstr(c.errorPart));
    }
}

TEST(InstalledVolumeService, WithoutOneNothingIsListedAndEveryOperationRefused) {
    // With no service installed, Volumes() lists nothing and refuses every operation.
    platform::InstallVolumeService(nullptr);
    const RemovableVolume card{"/media/card", "/dev/sdb1", "CARD", "vfat", {}};

    EXPECT_THAT(platform::Volumes().RemovableVolumes(), IsEmpty());
    EXPECT_FALSE(platform::Volumes().VolumeOf("/media/card/data.rgd"));
    EXPECT_FALSE(platform::Volumes().Format(card, "TAVIK").Succeeded());
    EXPECT_FALSE(platform::Volumes().Eject(card).Succeeded());
    EXPECT_EQ(platform::Volumes().Unmount(card).outcome, UnmountResult::Outcome::Failed);

    testsupport::FakeVolumeService fake;
    fake.SetVolumes({card});
    // Once installed, the fake receives the calls made through Volumes(); it is removed again
    // before the fake is destroyed, so no later test reaches a dead object.
    platform::InstallVolumeService(&fake);
    EXPECT_TRUE(platform::Volumes().Eject(card).Succeeded());
    platform::InstallVolumeService(nullptr);
    EXPECT_THAT(fake.Calls(),
                ElementsAre(testsupport::VolumeCall{testsupport::VolumeCall::Eject, "/dev/sdb1"}));
}

} // namespace
