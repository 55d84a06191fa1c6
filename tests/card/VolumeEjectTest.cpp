// Releasing the card over a scripted volume service: the unmount tried again while the card is busy, the
// eject's outcome not changing the answer.

#include "card/VolumeEject.h"
#include "tests/support/FakeVolumeService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using testing::Each;
using testing::IsEmpty;
using testsupport::VolumeCall;

// The one volume the fake service lists: a root given to the eject is matched against its mount
// root "/media/user/CARD", and every unmount must name its device "/dev/sdb1" rather than the
// root.
const platform::RemovableVolume kCard{"/media/user/CARD", "/dev/sdb1", "CARD", "vfat", {}};

TEST(EjectRemovableVolume, UnmountsWhileBusyUpToTwentyTimesAndAnswersWhetherTheUnmountSucceeded) {
    // busyTimes is how many unmount tries the fake answers busy before one goes through; result is
    // 1 when the unmount succeeded and 0 otherwise, and unmounts and ejects are the call counts
    // expected.
    const struct Case {
        const char* name;
        std::string root;
        int busyTimes;
        bool unmountFails;
        bool ejectRefused;
        int result;
        std::size_t unmounts;
        std::size_t ejects;
    } cases[] = {
        {"free at once", "/media/user/CARD", 0, false, false, 1, 1, 1},
        {"root with a closing separator", "/media/user/CARD/", 0, false, false, 1, 1, 1},
        {"busy 3 times, then free", "/media/user/CARD", 3, false, false, 1, 4, 1},
        {"busy every time", "/media/user/CARD", 20, false, false, 0, 20, 0},
        {"unmount fails otherwise", "/media/user/CARD", 0, true, false, 0, 1, 0},
        {"eject refused", "/media/user/CARD", 0, false, true, 1, 1, 1},
    };
    // Example "busy 3 times, then free": 3 busy tries and a fourth that succeeds give 4 unmounts,
    // 3 waits and 1 eject. "busy every time" uses up all 20 tries, so nothing is ejected.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::FakeVolumeService volumes;
        volumes.SetVolumes({kCard});
        volumes.PlanBusy(c.busyTimes);
        // An unmount failure other than busy ends at once with 0: no retry, no wait and no eject.
        if (c.unmountFails)
            volumes.PlanFailure(VolumeCall::Unmount, "permission denied");
        // A refused eject still answers 1, because only the unmount decides the result.
        if (c.ejectRefused)
            volumes.PlanFailure(VolumeCall::Eject, "no eject mechanism");
        // Each delay the eject asks for is recorded rather than slept, so the busy cases run at
        // once.
        std::vector<std::chrono::milliseconds> waits;

        const int result = EjectRemovableVolume(
            volumes, c.root, [&waits](std::chrono::milliseconds wait) { waits.push_back(wait); });

        EXPECT_EQ(result, c.result);
        EXPECT_EQ(volumes.CallsOf(VolumeCall::Unmount).size(), c.unmounts);
        EXPECT_THAT(volumes.CallsOf(VolumeCall::Unmount), Each(VolumeCall{VolumeCall::Unmount, "/dev/sdb1"}));
        EXPECT_EQ(volumes.CallsOf(VolumeCall::Eject).size(), c.ejects);
        // A wait between two tries of a busy card, none after the last.
        EXPECT_EQ(waits.size(), std::min<std::size_t>(c.busyTimes, kUnmountTries - 1));
        EXPECT_THAT(waits, Each(kUnmountRetryDelay));
    }
}

// Roots that are not exactly a listed volume's root are left alone: a parent folder, a folder
// inside the card, "/" and the empty string. Each answers 0 with no calls and no waits.
TEST(EjectRemovableVolume, ARootThatIsNoListedRemovableVolumeIsLeftAlone) {
    testsupport::FakeVolumeService volumes;
    volumes.SetVolumes({kCard});
    int waits = 0;

    for (const std::string root : {"/media/user", "/media/user/CARD/sessions", "/", ""}) {
        SCOPED_TRACE(root);
        EXPECT_EQ(EjectRemovableVolume(volumes, root, [&waits](std::chrono::milliseconds) { ++waits; }), 0);
    }

    EXPECT_THAT(volumes.CallsOf(VolumeCall::Unmount), IsEmpty());
    EXPECT_THAT(volumes.CallsOf(VolumeCall::Eject), IsEmpty());
    EXPECT_EQ(waits, 0);
}

} // namespace
