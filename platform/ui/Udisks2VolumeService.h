#pragma once

// The removable volumes through udisks2, the system's disk service, on the system bus
// (DBUS_SYSTEM_BUS_ADDRESS, when set, names another bus, as tests do).
//
// A volume is removable when the medium can be taken out of its drive: udisks2 says MediaRemovable of card
// readers (and of the sticks that report their medium removable). Removable alone only says that the drive
// can be unplugged, which a USB hard disk says too, and such a disk must never be offered for formatting in
// place of the card. A file system mounted at "/" is never listed. Before any operation the volumes are
// listed afresh, and a volume that is not among them is refused before anything is asked of udisks2; the
// operation then works on the objects of the fresh listing only.
//
// Formatting: udisks2 up to 2.9 has mkfs.fat choose the FAT size itself, FAT32 on every card from 512 MiB,
// and takes no extra mkfs arguments. So udisks2 unmounts the file system, mkfs.fat is run directly with "-F
// 16" from an argument vector (never through a shell) on the device that the listing gave, and udisks2 mounts
// the fresh file system. mkfs.fat runs as the user, who therefore needs write access to the device.
//
// Unmounting: udisks2's DeviceBusy error says that a program still holds something on the volume open; every
// other error is a failure. The service remembers the volumes it has unmounted, so that Eject still finds
// such a volume's drive by its device, among file systems that are not mounted; a volume unmounted otherwise
// is refused as before.
//
// Ejecting: after the unmount, the drive ejects the medium when it can; where it cannot, or the eject fails
// (card readers without an eject mechanism), the drive is powered off when it can be. A drive that can do
// neither leaves the medium unmounted, which is enough to take it out safely.
//
// Calls wait for udisks2 (an unmount first writes what is pending to the card) and may ask the user through
// the desktop's authentication agent.

#include "platform/core/VolumeService.h"

#include <QString>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A program that ran to its end: its exit status (-1 when it could not start or did not exit by itself) and
// what it wrote on its error output, or why it could not start.
struct ProgramRun {
    int exitStatus = -1;
    std::string errorOutput;
};

// Runs arguments[0], an absolute path, with the arguments as they are (never through a shell) and waits for
// it.
using ProgramRunner = std::function<ProgramRun(const std::vector<std::string>& arguments)>;

// The runner on posix_spawn: no input, the output discarded, the error output collected.
ProgramRun RunProgram(const std::vector<std::string>& arguments);

class Udisks2VolumeService final : public VolumeService {
public:
    // Connects to the system bus; runs mkfs.fat through runProgram.
    explicit Udisks2VolumeService(ProgramRunner runProgram = RunProgram);
    ~Udisks2VolumeService() override;
    Udisks2VolumeService(const Udisks2VolumeService&) = delete;
    Udisks2VolumeService& operator=(const Udisks2VolumeService&) = delete;

    std::vector<RemovableVolume> RemovableVolumes() override;
    std::optional<RemovableVolume> VolumeOf(const std::string& path) override;
    VolumeResult<FreeSpace> FreeSpaceOf(const std::string& folder) override;
    VolumeResult<std::string> Format(const RemovableVolume& volume,
                                     const std::optional<std::string>& label) override;
    UnmountResult Unmount(const RemovableVolume& volume) override;
    EjectResult Eject(const RemovableVolume& volume) override;

private:
    // A listed volume with the udisks2 objects of its file system and drive.
    struct ListedVolume {
        RemovableVolume volume;
        QString blockObject;
        QString driveObject;
        bool ejectable = false;
        bool canPowerOff = false;
    };

    // An error that udisks2 answered: its D-Bus name and its message.
    struct CallFailure {
        QString name;
        std::string message;
    };

    std::vector<ListedVolume> List() const;
    std::optional<ListedVolume> Find(const RemovableVolume& volume) const;
    // The volume that this service unmounted, found by its device among the file systems that are not mounted
    // now; none when it was not unmounted here or has been mounted again.
    std::optional<ListedVolume> FindUnmounted(const RemovableVolume& volume) const;
    // Calls method of interface on object with no options; answers udisks2's error, or none on success, when
    // the reply's string goes to answer if asked for.
    std::optional<CallFailure> Call(const QString& object, const QString& interface, const QString& method,
                                    std::string* answer = nullptr) const;

    QString m_connectionName;
    ProgramRunner m_runProgram;
    mutable std::mutex m_unmountedLock;
    std::vector<RemovableVolume> m_unmounted; // by Unmount, not ejected since
};

} // namespace platform
