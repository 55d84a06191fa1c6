/*
 * A fake volume service that logs every call in order under one lock and answers from a volume
 * list the test sets. A test plans failures for each kind of call, used up oldest first, and a
 * count of busy unmounts. Record is the common path: it logs the call, refuses a volume operated
 * on that is not among the set ones with its not-removable reason, and otherwise hands out the
 * next planned failure. Busy answers are given before Record is reached.
 */
#include "tests/support/FakeVolumeService.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace testsupport {

using platform::EjectResult;
using platform::FreeSpace;
using platform::RemovableVolume;
using platform::UnmountResult;
using platform::VolumeResult;

void FakeVolumeService::SetVolumes(std::vector<RemovableVolume> volumes) {
    const std::lock_guard guard(m_lock);
    m_volumes = std::move(volumes);
}

void FakeVolumeService::PlanFailure(VolumeCall::Kind kind, std::string reason) {
    const std::lock_guard guard(m_lock);
    m_plannedFailures[kind].push_back(std::move(reason));
}

// Busy answers add up: PlanBusy(2) then PlanBusy(1) makes the next three unmounts of a set volume
// busy.
void FakeVolumeService::PlanBusy(int times) {
    const std::lock_guard guard(m_lock);
    m_plannedBusy += times;
}

std::vector<RemovableVolume> FakeVolumeService::RemovableVolumes() {
    if (Record({VolumeCall::RemovableVolumes}))
        return {};
    const std::lock_guard guard(m_lock);
    return m_volumes;
}

std::optional<RemovableVolume> FakeVolumeService::VolumeOf(const std::string& path) {
    if (Record({VolumeCall::VolumeOf, path}))
        return std::nullopt;
    const std::lock_guard guard(m_lock);
    return platform::VolumeHolding(m_volumes, path);
}

VolumeResult<FreeSpace> FakeVolumeService::FreeSpaceOf(const std::string& folder) {
    if (auto failure = Record({VolumeCall::FreeSpaceOf, folder}))
        return VolumeResult<FreeSpace>::Failure(std::move(*failure));
    const std::lock_guard guard(m_lock);
    if (const auto holder = platform::VolumeHolding(m_volumes, folder))
        return holder->space;
    // A folder on no set volume fails even when no failure was planned.
    return VolumeResult<FreeSpace>::Failure("Не удалось определить свободное место в папке " + folder);
}

VolumeResult<std::string> FakeVolumeService::Format(const RemovableVolume& volume,
                                                    const std::optional<std::string>& label) {
    if (auto failure = Record({VolumeCall::Format, volume.device, label}, &volume))
        return VolumeResult<std::string>::Failure(std::move(*failure));
    // On success the answer is the volume's own mount point, whatever label was asked for.
    return volume.mountPoint;
}

UnmountResult FakeVolumeService::Unmount(const RemovableVolume& volume) {
    {
        const std::lock_guard guard(m_lock);
        // This block holds its own lock and releases it before Record locks again. Only a set
        // volume can be busy; any other falls through to Record's not-removable answer.
        const bool isSet =
            std::any_of(m_volumes.begin(), m_volumes.end(),
                        [&volume](const RemovableVolume& set) { return platform::IsSameMount(set, volume); });
        if (isSet && m_plannedBusy > 0) {
            --m_plannedBusy;
            // The busy call is logged here, so it appears once in Calls and uses up no planned
            // Unmount failure.
            m_calls.push_back({VolumeCall::Unmount, volume.device});
            return {UnmountResult::Outcome::Busy,
                    "Не удалось отключить диск " + volume.device + ": target is busy"};
        }
    }
    if (auto failure = Record({VolumeCall::Unmount, volume.device}, &volume))
        return {UnmountResult::Outcome::Failed, std::move(*failure)};
    return {UnmountResult::Outcome::Unmounted, {}};
}

EjectResult FakeVolumeService::Eject(const RemovableVolume& volume) {
    if (auto failure = Record({VolumeCall::Eject, volume.device}, &volume))
        return EjectResult::Failure(std::move(*failure));
    return std::monostate{};
}

std::vector<VolumeCall> FakeVolumeService::Calls() const {
    const std::lock_guard guard(m_lock);
    return m_calls;
}

std::vector<VolumeCall> FakeVolumeService::CallsOf(VolumeCall::Kind kind) const {
    const std::lock_guard guard(m_lock);
    std::vector<VolumeCall> calls;
    // Matching calls keep the order in which they were made.
    std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(calls),
                 [kind](const VolumeCall& call) { return call.kind == kind; });
    return calls;
}

std::optional<std::string> FakeVolumeService::Record(VolumeCall call, const RemovableVolume* operatedOn) {
    const std::lock_guard guard(m_lock);
    const VolumeCall::Kind kind = call.kind;
    m_calls.push_back(std::move(call));
    const auto isSet = [operatedOn](const RemovableVolume& set) {
        return platform::IsSameMount(set, *operatedOn);
    };
    // An unset volume is refused before planned failures are looked at, so a planned failure stays
    // queued for the next call of that kind.
    if (operatedOn && std::none_of(m_volumes.begin(), m_volumes.end(), isSet))
        return platform::NotRemovableReason(*operatedOn);
    // A kind that was never planned gets an empty queue here and so succeeds.
    std::deque<std::string>& planned = m_plannedFailures[kind];
    if (planned.empty())
        return std::nullopt;
    std::string reason = std::move(planned.front());
    planned.pop_front();
    return reason;
}

} // namespace testsupport
