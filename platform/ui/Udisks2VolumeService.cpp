/*
 * Lists mounted removable volumes from udisks2's GetManagedObjects over a D-Bus connection of this
 * service's own, and formats, unmounts and ejects by calling udisks2 methods on the block and
 * drive objects of that fresh listing. Every public operation except FreeSpaceOf starts from List,
 * or for Eject from the remembered unmounted volumes through FindUnmounted, and all method calls
 * go through Call, which blocks until udisks2 answers. Formatting runs mkfs.fat through the
 * injected ProgramRunner, by default RunProgram, which spawns a child with posix_spawn and gathers
 * its error output through a pipe. The state kept between calls is the list of volumes unmounted
 * here, guarded by its mutex.
 */
#include "platform/ui/Udisks2VolumeService.h"

#include <QByteArrayList>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QMap>
#include <QVariantMap>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

// Bus name, root object path and interface names of udisks2, and the standard D-Bus object manager
// through which all its objects are read at once.
const QString kService = QStringLiteral("org.freedesktop.UDisks2");
const QString kManager = QStringLiteral("/org/freedesktop/UDisks2");
const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString kFilesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
const QString kDrive = QStringLiteral("org.freedesktop.UDisks2.Drive");
// What udisks2 answers when a program still holds something on the file system open.
const QString kDeviceBusy = QStringLiteral("org.freedesktop.UDisks2.Error.DeviceBusy");

// An unmount first writes what is pending to the card, and udisks2 may wait for the user to authenticate.
constexpr int kOperationTimeoutMs = 5 * 60 * 1000;

// By its full path: the user's PATH on Debian does not hold the system folders.
const std::string kMkfsFat = "/sbin/mkfs.fat";

using InterfaceProperties = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, InterfaceProperties>;

// udisks2 gives paths as NUL-terminated byte strings.
std::string PathText(const QByteArray& bytes) {
    // indexOf answers -1 when there is no NUL, and the whole array is kept; for "/media/card"
    // followed by a NUL, end is 11 and the result is "/media/card".
    const qsizetype end = bytes.indexOf('\0');
    return bytes.left(end < 0 ? bytes.size() : end).toStdString();
}

// A missing MediaRemovable property reads as false, so an empty drive map, as for a block with no
// drive object, is never removable.
bool HasRemovableMedium(const QVariantMap& drive) {
    return drive.value(QStringLiteral("MediaRemovable")).toBool();
}

// Erases from just after the last non-space character to the end: "device busy" with a trailing
// newline becomes "device busy", and an all-space text becomes empty. The cast to unsigned char
// keeps isspace defined for bytes above 127.
std::string WithoutTrailingSpace(std::string text) {
    text.erase(
        std::find_if(text.rbegin(), text.rend(), [](unsigned char c) { return !std::isspace(c); }).base(),
        text.end());
    return text;
}

// Text for an errno value, used as the reason after the program's name in RunProgram's answers.
std::string SystemMessage(int error) {
    return std::generic_category().message(error);
}

// Closes the descriptor it holds when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return m_fd; }
    void Close() {
        if (m_fd >= 0)
            close(m_fd);
        // Resetting to -1 makes a second Close, and the destructor after an explicit Close, do
        // nothing, so the descriptor is closed once.
        m_fd = -1;
    }

private:
    int m_fd;
};

// Owns a posix_spawn file actions object, initialised on construction and destroyed on leaving
// scope, so every early return in RunProgram releases it.
class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&m_actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&m_actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    posix_spawn_file_actions_t* Get() { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions{};
};

// Counter for connection names, such as "tavik-udisks2-1": Qt shares a named connection among all
// users of the name, and each service's destructor disconnects its own.
std::atomic<int> g_connections{0};

// Reads every udisks2 object with the properties of all its interfaces in one call; an error reply
// or one without arguments gives an empty map, so the listings find nothing and operations refuse
// the volume.
ManagedObjects ReadObjects(const QString& connectionName) {
    const QDBusMessage reply = QDBusConnection(connectionName)
                                   .call(QDBusMessage::createMethodCall(kService, kManager, kObjectManager,
                                                                        QStringLiteral("GetManagedObjects")));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    ManagedObjects objects;
    // The reply's a{oa{sa{sv}}} demarshals into ManagedObjects: object path to interface name to
    // property map.
    reply.arguments().constFirst().value<QDBusArgument>() >> objects;
    return objects;
}

} // namespace

// Answers -1 with a reason for an empty vector, a failed pipe or spawn, a failed wait or a child
// ended by a signal; otherwise the child's own exit status with all it wrote on its error output.
ProgramRun RunProgram(const std::vector<std::string>& arguments) {
    if (arguments.empty())
        return {-1, "no program to run"};
    const std::string& program = arguments.front();
    int pipeEnds[2];
    // Close-on-exec keeps both pipe ends out of the child; only the copy that dup2 puts on
    // descriptor 2 survives the exec.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return {-1, program + ": " + SystemMessage(errno)};
    Descriptor errorRead(pipeEnds[0]);
    Descriptor errorWrite(pipeEnds[1]);

    SpawnActions actions;
    // Reading standard input meets end of file at once instead of waiting, and standard output is
    // discarded.
    posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(actions.Get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(actions.Get(), errorWrite.Get(), STDERR_FILENO);

    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // exec needs a null-terminated vector; its pointers point into arguments, which outlives
    // posix_spawn.
    argv.push_back(nullptr);

    pid_t child = 0;
    // posix_spawn does not look the program up in PATH, so a bare "mkfs.fat" would not be found;
    // the child inherits the parent's environment.
    const int spawnError = posix_spawn(&child, program.c_str(), actions.Get(), nullptr, argv.data(), environ);
    // The parent's write end is closed before reading, or read would never see end of file after
    // the child exits, the parent itself still holding a writer.
    errorWrite.Close();
    if (spawnError != 0)
        return {-1, program + ": " + SystemMessage(spawnError)};

    std::string errorOutput;
    char buffer[4096];
    for (;;) {
        // Reads until end of file; a read interrupted by a signal (-1 with EINTR) is retried, any
        // other error stops reading and keeps what was gathered.
        const ssize_t count = read(errorRead.Get(), buffer, sizeof buffer);
        if (count > 0)
            errorOutput.append(buffer, static_cast<std::size_t>(count));
        else if (count == 0 || errno != EINTR)
            break;
    }

    int status = 0;
    // Retried on EINTR so a signal does not leave the child unreaped; another error keeps the
    // gathered output and appends the reason.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return {-1, errorOutput + program + ": " + SystemMessage(errno)};
    }
    // A child killed by a signal gives -1 with its signal number, for example 9 for SIGKILL, after
    // the error output.
    if (!WIFEXITED(status))
        return {-1, errorOutput + program + ": завершён сигналом " + std::to_string(WTERMSIG(status))};
    return {WEXITSTATUS(status), errorOutput};
}

// A connection of its own to the bus that the environment names when the service is made: the process-wide
// system bus connection, and libdbus's own notion of the system bus, keep the address they met first.
Udisks2VolumeService::Udisks2VolumeService(ProgramRunner runProgram)
    : m_connectionName(QStringLiteral("tavik-udisks2-%1").arg(++g_connections)),
      m_runProgram(std::move(runProgram)) {
    // Read once here: setting the variable later does not move this service's connection.
    const QString address = qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS");
    if (address.isEmpty())
        QDBusConnection::connectToBus(QDBusConnection::SystemBus, m_connectionName);
    else
        QDBusConnection::connectToBus(address, m_connectionName);
}

// Every call reaches the bus through m_connectionName, so none may run after this disconnect.
Udisks2VolumeService::~Udisks2VolumeService() {
    QDBusConnection::disconnectFromBus(m_connectionName);
}

// Keeps objects with both Block and Filesystem interfaces that are mounted but not at "/", sit on
// a drive with MediaRemovable and whose free space can be read; the first mount point names the
// volume.
std::vector<Udisks2VolumeService::ListedVolume> Udisks2VolumeService::List() const {
    const ManagedObjects objects = ReadObjects(m_connectionName);
    std::vector<ListedVolume> listed;
    for (auto object = objects.cbegin(); object != objects.cend(); ++object) {
        const QVariantMap block = object->value(kBlock);
        const QVariantMap filesystem = object->value(kFilesystem);
        if (block.isEmpty() || filesystem.isEmpty())
            continue;
        const auto mountPoints = qdbus_cast<QByteArrayList>(filesystem.value(QStringLiteral("MountPoints")));
        const bool holdsRoot =
            std::any_of(mountPoints.cbegin(), mountPoints.cend(),
                        [](const QByteArray& mountPoint) { return PathText(mountPoint) == "/"; });
        if (mountPoints.isEmpty() || holdsRoot)
            continue;
        const QDBusObjectPath driveObject = qdbus_cast<QDBusObjectPath>(block.value(QStringLiteral("Drive")));
        // A Drive path that is not among the objects, such as "/", gives an empty map, and the
        // block is skipped below.
        const QVariantMap drive = objects.value(driveObject).value(kDrive);
        if (!HasRemovableMedium(drive))
            continue;
        const std::string mountPoint = PathText(mountPoints.constFirst());
        // A volume whose free space cannot be read is left out rather than listed without it.
        const VolumeResult<FreeSpace> space = FolderFreeSpace(mountPoint);
        if (!space.Succeeded())
            continue;
        listed.push_back(
            {{mountPoint, PathText(qdbus_cast<QByteArray>(block.value(QStringLiteral("Device")))),
              block.value(QStringLiteral("IdLabel")).toString().toStdString(),
              block.value(QStringLiteral("IdType")).toString().toStdString(), space.Value()},
             object.key().path(),
             driveObject.path(),
             drive.value(QStringLiteral("Ejectable")).toBool(),
             drive.value(QStringLiteral("CanPowerOff")).toBool()});
    }
    // Ordered by device path as text: "/dev/sdb1" before "/dev/sdc1", but also "/dev/sdb10" before
    // "/dev/sdb2".
    std::sort(listed.begin(), listed.end(),
              [](const ListedVolume& a, const ListedVolume& b) { return a.volume.device < b.volume.device; });
    return listed;
}

std::optional<Udisks2VolumeService::ListedVolume>
Udisks2VolumeService::Find(const RemovableVolume& volume) const {
    // Lists afresh on each call, so a volume unplugged or remounted elsewhere since the caller got
    // it is not found; matching is IsSameMount's.
    for (ListedVolume& listed : List()) {
        if (IsSameMount(listed.volume, volume))
            return std::move(listed);
    }
    return std::nullopt;
}

std::optional<Udisks2VolumeService::ListedVolume>
Udisks2VolumeService::FindUnmounted(const RemovableVolume& volume) const {
    {
        // The lock covers only the check of the remembered list, not the D-Bus read below.
        const std::lock_guard guard(m_unmountedLock);
        if (std::none_of(m_unmounted.begin(), m_unmounted.end(), [&volume](const RemovableVolume& unmounted) {
                return IsSameMount(unmounted, volume);
            }))
            return std::nullopt;
    }
    const ManagedObjects objects = ReadObjects(m_connectionName);
    for (auto object = objects.cbegin(); object != objects.cend(); ++object) {
        const QVariantMap block = object->value(kBlock);
        const QVariantMap filesystem = object->value(kFilesystem);
        // Matched by device path alone, as an unmounted file system has no mount point to compare.
        if (block.isEmpty() || filesystem.isEmpty() ||
            PathText(qdbus_cast<QByteArray>(block.value(QStringLiteral("Device")))) != volume.device)
            continue;
        // The first block with the device decides: mounted again, or no longer on a drive with a
        // removable medium, and it is not found.
        if (!qdbus_cast<QByteArrayList>(filesystem.value(QStringLiteral("MountPoints"))).isEmpty())
            return std::nullopt;
        const QDBusObjectPath driveObject = qdbus_cast<QDBusObjectPath>(block.value(QStringLiteral("Drive")));
        const QVariantMap drive = objects.value(driveObject).value(kDrive);
        if (!HasRemovableMedium(drive))
            return std::nullopt;
        // Keeps the caller's volume, mount point included, and takes only the object paths and
        // drive abilities fresh from udisks2.
        return ListedVolume{volume, object.key().path(), driveObject.path(),
                            drive.value(QStringLiteral("Ejectable")).toBool(),
                            drive.value(QStringLiteral("CanPowerOff")).toBool()};
    }
    return std::nullopt;
}

std::optional<Udisks2VolumeService::CallFailure> Udisks2VolumeService::Call(const QString& object,
                                                                            const QString& interface,
                                                                            const QString& method,
                                                                            std::string* answer) const {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, object, interface, method);
    // The empty map fills the options argument a{sv} that udisks2's Mount, Unmount, Eject and
    // PowerOff all take.
    call << QVariantMap{};
    // Lets udisks2 ask the user through the authentication agent when authorization is needed,
    // instead of refusing at once.
    call.setInteractiveAuthorizationAllowed(true);
    const QDBusMessage reply =
        QDBusConnection(m_connectionName).call(call, QDBus::Block, kOperationTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        // The message falls back to the error name, and when both are empty to a fixed text saying
        // the disk service did not answer.
        const QString message = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
        return CallFailure{reply.errorName(), message.isEmpty() ? std::string("служба дисков не ответила")
                                                                : message.toStdString()};
    }
    // The first reply argument as a string: for Mount, udisks2 answers the mount path; a reply
    // without arguments gives an empty string.
    if (answer)
        *answer = reply.arguments().value(0).toString().toStdString();
    return std::nullopt;
}

std::vector<RemovableVolume> Udisks2VolumeService::RemovableVolumes() {
    std::vector<RemovableVolume> volumes;
    for (ListedVolume& listed : List())
        volumes.push_back(std::move(listed.volume));
    return volumes;
}

std::optional<RemovableVolume> Udisks2VolumeService::VolumeOf(const std::string& path) {
    std::error_code error;
    // A relative path is taken from the current directory; weakly_canonical resolves links and
    // ".." in the part that exists, and when it fails the plain absolute path is matched against a
    // fresh listing.
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        return std::nullopt;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
    return VolumeHolding(RemovableVolumes(), (error ? absolute : resolved).string());
}

// Asks the file system directly, with no udisks2 listing, so any folder works, removable or not.
VolumeResult<FreeSpace> Udisks2VolumeService::FreeSpaceOf(const std::string& folder) {
    return FolderFreeSpace(folder);
}

VolumeResult<std::string> Udisks2VolumeService::Format(const RemovableVolume& volume,
                                                       const std::optional<std::string>& label) {
    using Result = VolumeResult<std::string>;
    // Refused before any udisks2 call when the volume is not in the fresh listing.
    const std::optional<ListedVolume> listed = Find(volume);
    if (!listed)
        return Result::Failure(NotRemovableReason(volume));
    const std::string& device = listed->volume.device;
    // Unmounted first, so the file system is not mounted while mkfs.fat rewrites the device.
    if (const auto failure = Call(listed->blockObject, kFilesystem, QStringLiteral("Unmount")))
        return Result::Failure("Не удалось отключить диск " + device + ": " + failure->message);

    // "-I" lets mkfs.fat take a card without partitions as a whole; "--mbr=n" keeps it without a partition
    // table, so the card keeps its layout either way.
    std::vector<std::string> arguments{kMkfsFat, "-F", "16", "-I", "--mbr=n"};
    // An empty label counts as none, with no -n. With label "CARD" on /dev/sdb1 the vector is
    // /sbin/mkfs.fat -F 16 -I --mbr=n -n CARD /dev/sdb1.
    if (label && !label->empty()) {
        arguments.push_back("-n");
        arguments.push_back(*label);
    }
    arguments.push_back(device);
    const ProgramRun run = m_runProgram(arguments);

    // Mounted again also when mkfs.fat failed: it usually fails before writing, and the card is then back as
    // it was.
    std::string mountPoint;
    // Mount's reply is the new mount point, which becomes the result; a mount failure is reported
    // only when mkfs.fat succeeded.
    const auto mountFailure = Call(listed->blockObject, kFilesystem, QStringLiteral("Mount"), &mountPoint);
    // mkfs.fat's message loses its trailing space; with no message at all, the exit code is
    // reported instead.
    if (run.exitStatus != 0) {
        const std::string reason = WithoutTrailingSpace(run.errorOutput);
        return Result::Failure(
            "Не удалось создать файловую систему FAT16 на диске " + device + ": " +
            (reason.empty() ? "mkfs.fat завершён с кодом " + std::to_string(run.exitStatus) : reason));
    }
    if (mountFailure)
        return Result::Failure("Файловая система FAT16 создана, но диск " + device +
                               " не удалось подключить: " + mountFailure->message);
    return mountPoint;
}

UnmountResult Udisks2VolumeService::Unmount(const RemovableVolume& volume) {
    const std::optional<ListedVolume> listed = Find(volume);
    if (!listed)
        return {UnmountResult::Outcome::Failed, NotRemovableReason(volume)};
    if (const auto failure = Call(listed->blockObject, kFilesystem, QStringLiteral("Unmount"))) {
        // Only the DeviceBusy error name gives Busy; any other error, a timeout included, gives
        // Failed.
        const bool busy = failure->name == kDeviceBusy;
        return {busy ? UnmountResult::Outcome::Busy : UnmountResult::Outcome::Failed,
                "Не удалось отключить диск " + listed->volume.device + ": " + failure->message};
    }
    // Remembered only after udisks2 confirmed the unmount; unmounting the same volume again after
    // a remount adds it twice, and Eject removes both.
    const std::lock_guard guard(m_unmountedLock);
    m_unmounted.push_back(listed->volume);
    return {UnmountResult::Outcome::Unmounted, {}};
}

EjectResult Udisks2VolumeService::Eject(const RemovableVolume& volume) {
    // A mounted volume is found in the listing; otherwise only one this service unmounted, and
    // then the unmount step below is skipped.
    std::optional<ListedVolume> listed = Find(volume);
    const bool mounted = listed.has_value();
    if (!mounted)
        listed = FindUnmounted(volume);
    if (!listed)
        return EjectResult::Failure(NotRemovableReason(volume));
    const std::string& device = listed->volume.device;
    if (mounted) {
        if (const auto failure = Call(listed->blockObject, kFilesystem, QStringLiteral("Unmount")))
            return EjectResult::Failure("Не удалось отключить диск " + device + ": " + failure->message);
    }

    std::optional<CallFailure> failure;
    // An ejectable drive that ejects succeeds; if the eject fails and the drive can power off,
    // PowerOff's answer replaces the failure; a drive that can only power off is powered off; one
    // that can do neither succeeds with the medium just unmounted.
    if (listed->ejectable)
        failure = Call(listed->driveObject, kDrive, QStringLiteral("Eject"));
    if (listed->canPowerOff && (!listed->ejectable || failure))
        failure = Call(listed->driveObject, kDrive, QStringLiteral("PowerOff"));
    if (failure)
        return EjectResult::Failure("Не удалось извлечь диск " + device + ": " + failure->message);
    // Ejected, powered off, or a drive that can do neither: the unmounted medium is as safe to take out as it
    // gets.
    const std::lock_guard guard(m_unmountedLock);
    // Every remembered entry of the volume goes once it is out; a failure above leaves it
    // remembered, so a later Eject still finds it while unmounted.
    std::erase_if(m_unmounted,
                  [&volume](const RemovableVolume& unmounted) { return IsSameMount(unmounted, volume); });
    return std::monostate{};
}

} // namespace platform
