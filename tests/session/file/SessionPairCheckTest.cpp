/*
 * Checks ValidateSessionPair against pairs written from a recipe: each Check call writes a .gv and
 * its .ext into a fresh temporary folder, opens both read-only and validates them for the version
 * asked. Well-formed pairs of every version pass with the expected sizes. Each broken case changes
 * one field of the recipe, or patches bytes of one or both headers at the GV_3X offsets listed
 * below, and compares only the valid flag.
 */
#include "session/file/SessionPairCheck.h"

#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::SessionPairRecipe;

// Copies the bytes of value to offset with memcpy, so unaligned offsets such as 5 or 29 work;
// nothing checks that offset + sizeof value stays inside bytes.
template <typename T>
void Put(std::vector<std::uint8_t>& bytes, std::size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// Closes each descriptor that opened; -1, the result of a failed open, is left alone.
struct OpenPair {
    int gv = -1;
    int ext = -1;
    ~OpenPair() {
        if (gv >= 0)
            close(gv);
        if (ext >= 0)
            close(ext);
    }
};

// A versionAsked of 0 means the recipe's own version. pair is declared after dir, so its
// descriptors are closed only after ValidateSessionPair has returned and before dir is destroyed.
SessionPairCheck Check(const SessionPairRecipe& recipe, int versionAsked = 0) {
    testsupport::TempDir dir;
    const std::string gvPath = dir.File("s.gv");
    testsupport::WriteSessionPair(gvPath, recipe);
    OpenPair pair{open(gvPath.c_str(), O_RDONLY), open(ExtPathOf(gvPath).c_str(), O_RDONLY)};
    return ValidateSessionPair(versionAsked ? versionAsked : recipe.version, pair.gv, pair.ext);
}

SessionPairRecipe Recipe(int version = kGv3x) {
    SessionPairRecipe recipe;
    recipe.version = version;
    recipe.analogCount = 2;
    recipe.digitalCount = 3;
    recipe.sampleCount = 250;
    return recipe;
}

TEST(SessionPairCheckTest, WellFormedPairsOfEveryVersionPass) {
    for (const int version : {kGv1x, kGv2x, kGv3x}) {
        const SessionPairCheck check = Check(Recipe(version));
        EXPECT_TRUE(check.valid) << version;
        EXPECT_EQ(check.record.SampleCount, 250);
        // The .gv size is its header plus 250 records of 4 × 2 + 1 = 9 bytes; the .ext size is its
        // header plus 2 records, one per 100 whole samples, of 8 × 2 + 2 × 3 = 22 bytes.
        EXPECT_EQ(check.gvSize, static_cast<std::uint64_t>(GvHeaderSize(version) + 250 * (4 * 2 + 1)));
        EXPECT_EQ(check.extSize, static_cast<std::uint64_t>(ExtHeaderSize(version) + 2 * (8 * 2 + 2 * 3)));
    }
}

// GV_3X offsets in the .gv: record at 5 (ids 5 and 9, count 13, nA 21, nD 25, start 29, end 37, period 45);
// in the .ext: ids 3 and 7, count 11, nA 19, nD 23.
TEST(SessionPairCheckTest, EachBrokenRuleRefusesThePair) {
    struct Case {
        const char* what;
        std::function<void(SessionPairRecipe&)> change;
        bool valid;
    };
    // gv and ext turn a header patch into a recipe change; both writes the same int32 into the .gv
    // and .ext headers at their own offsets, so the two headers still agree and only the rule on
    // the value itself is tested.
    const auto gv = [](auto patch) { return [patch](SessionPairRecipe& r) { r.patchGvHeader = patch; }; };
    const auto ext = [](auto patch) { return [patch](SessionPairRecipe& r) { r.patchExtHeader = patch; }; };
    const auto both = [](std::size_t gvOffset, std::size_t extOffset, std::int32_t value) {
        return [=](SessionPairRecipe& r) {
            r.patchGvHeader = [=](std::vector<std::uint8_t>& h) { Put(h, gvOffset, value); };
            r.patchExtHeader = [=](std::vector<std::uint8_t>& h) { Put(h, extOffset, value); };
        };
    };
    const std::vector<Case> cases = {
        {"header alone", [](SessionPairRecipe& r) { r.sampleCount = 0; }, false},
        {"fewer than 100 samples: .ext of header size only", [](SessionPairRecipe& r) { r.sampleCount = 50; },
         true},
        {".ext shorter than its header", ext([](auto& h) { h.resize(20); }), false},
        {".ext tag", ext([](auto& h) { h[2] = 'X'; }), false},
        {"session id 0", both(5, 3, 0), false},
        {"device id 0", both(9, 7, 0), false},
        {"stored count 0", [](SessionPairRecipe& r) { r.storedSampleCount = 0; }, false},
        {"stored count differs from the file, same in both headers",
         [](SessionPairRecipe& r) { r.storedSampleCount = 999; }, true},
        {"no channel",
         [both](SessionPairRecipe& r) {
             // A second call of both would replace the first pair of patches, so each new patch
             // captures the one before and calls it first: the analog count and then the digital
             // count become 0 in both headers.
             both(21, 19, 0)(r);
             auto gvPatch = r.patchGvHeader;
             auto extPatch = r.patchExtHeader;
             r.patchGvHeader = [=](auto& h) {
                 gvPatch(h);
                 Put(h, 25, std::int32_t{0});
             };
             r.patchExtHeader = [=](auto& h) {
                 extPatch(h);
                 Put(h, 23, std::int32_t{0});
             };
         },
         false},
        {"digital channels only", [](SessionPairRecipe& r) { r.analogCount = 0; }, true},
        {"33 analog channels", both(21, 19, 33), false},
        {"65 digital channels", both(25, 23, 65), false},
        {"negative analog count", both(21, 19, -1), false},
        {"start time 0", gv([](auto& h) { Put(h, 29, 0.0); }), false},
        {"end time 0", [](SessionPairRecipe& r) { r.storedEndTime = 0; }, false},
        {"end equals start", [](SessionPairRecipe& r) { r.storedEndTime = r.startTime; }, false},
        {"period 0", gv([](auto& h) { Put(h, 45, 0.0); }), false},
        {"tag of another version", gv([](auto& h) { h[3] = '2'; }), false},
        {".ext session id", ext([](auto& h) { Put(h, 3, std::int32_t{8}); }), false},
        {".ext device id", ext([](auto& h) { Put(h, 7, std::int32_t{12}); }), false},
        {".ext count off by one", ext([](auto& h) { Put(h, 11, std::int64_t{251}); }), false},
        {".ext analog count", ext([](auto& h) { Put(h, 19, std::int32_t{3}); }), false},
        {".ext digital count", ext([](auto& h) { Put(h, 23, std::int32_t{4}); }), false},
    };
    // Each case starts from a fresh default recipe, so changes never add up from one case to the
    // next.
    for (const Case& c : cases) {
        SessionPairRecipe recipe = Recipe();
        c.change(recipe);
        EXPECT_EQ(Check(recipe).valid, c.valid) << c.what;
    }
}

TEST(SessionPairCheckTest, AskingForAnotherVersionThanTheFileHoldsFails) {
    // The file holds GV_3X; asking for GV_2X, or for 4, which is none of the three versions used
    // here, refuses the pair.
    EXPECT_FALSE(Check(Recipe(kGv3x), kGv2x).valid);
    EXPECT_FALSE(Check(Recipe(kGv3x), 4).valid);
}

} // namespace
