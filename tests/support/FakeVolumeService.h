#pragma once

// Volumes for tests: the removable volumes are the ones the test sets, every call is recorded, and a test
// plans failures by kind of call, each answering one call. Like the real service it refuses to format or
// eject a volume that is not set (same device and mount point), which takes no planned failure, and finds the
// volume of a path by its mount point alone. Formatting leaves the volume where it is mounted and answers
// that mount point; unmounting leaves the volume set, so that it can still be ejected; the free space of a
// folder is the space of the set volume that holds it. A planned failure of Unmount answers a failure other
// than busy; planned busy answers come before it. Any thread may call.

#include "platform/core/VolumeService.h"

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct VolumeCall {
    enum Kind { RemovableVolumes, VolumeOf, FreeSpaceOf, Format, Unmount, Eject } kind;
    std::string argument{};             // the path or folder asked about, or the device operated on
    std::optional<std::string> label{}; // Format only
    bool operator==(const VolumeCall&) const = default;
};

class FakeVolumeService : public platform::VolumeService {
public:
    void SetVolumes(std::vector<platform::RemovableVolume> volumes);
    // The next call of kind not answered by a planned failure yet fails with reason.
    void PlanFailure(VolumeCall::Kind kind, std::string reason);
    // The next times calls of Unmount not answered busy yet answer that the volume is busy.
    void PlanBusy(int times);

    std::vector<platform::RemovableVolume> RemovableVolumes() override;
    std::optional<platform::RemovableVolume> VolumeOf(const std::string& path) override;
    platform::VolumeResult<platform::FreeSpace> FreeSpaceOf(const std::string& folder) override;
    platform::VolumeResult<std::string> Format(const platform::RemovableVolume& volume,
                                               const std::optional<std::string>& label) override;
    platform::UnmountResult Unmount(const platform::RemovableVolume& volume) override;
    platform::EjectResult Eject(const platform::RemovableVolume& volume) override;

    std::vector<VolumeCall> Calls() const;
    // The calls of kind alone.
    std::vector<VolumeCall> CallsOf(VolumeCall::Kind kind) const;

private:
    // Records call; answers the refusal when operatedOn is not set, else the failure planned for its kind, if
    // any.
    std::optional<std::string> Record(VolumeCall call, const platform::RemovableVolume* operatedOn = nullptr);

    mutable std::mutex m_lock;
    std::vector<platform::RemovableVolume> m_volumes;
    std::map<VolumeCall::Kind, std::deque<std::string>> m_plannedFailures;
    int m_plannedBusy = 0;
    std::vector<VolumeCall> m_calls;
};

} // namespace testsupport
