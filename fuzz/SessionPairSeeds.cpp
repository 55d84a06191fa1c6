// Seeds of the session pair target: pairs of each version from the tests' pair writer, with few and many
// channels, lengths around the 100 samples of a summary record, and the faults the open checks meet.

#include "fuzz/FuzzInput.h"
#include "fuzz/SeedFolder.h"
#include "tests/support/SessionPairWriter.h"

#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>

namespace fuzz {

namespace {

// One seed: its file name, the pair's version, the channel and sample counts, and a function that
// changes the recipe further.
struct Seed {
    const char* name;
    int version;
    int analogCount;
    int digitalCount;
    std::int64_t sampleCount;
    void (*vary)(testsupport::SessionPairRecipe&);
};

void Plain(testsupport::SessionPairRecipe&) {}

// Channel settings at the edges of their types: scales and offsets huge, zero, not numbers and infinite,
// line widths and types out of range.
void ExtremeSettings(testsupport::SessionPairRecipe& recipe) {
    // Starts from the default settings and then overwrites the fields the loops reach, so every
    // other field keeps a valid value.
    recipe.settings = [](AnalogSettingsBlock& analog, DigitalSettingsBlock& digital) {
        testsupport::DefaultSettings(analog, digital);
        constexpr double kHuge = std::numeric_limits<double>::max();
        const double odd[] = {kHuge, 0, std::numeric_limits<double>::quiet_NaN(),
                              -std::numeric_limits<double>::infinity()};
        for (int i = 0; i < kAnalogSlots; ++i) {
            // The index offsets rotate the four odd values so the fields of one slot differ: slot
            // 0 gets KY huge, KSeek 0, Nominal NaN and Gain minus infinity, and slot 1 moves each
            // field one step on; Offset follows KY's pattern.
            analog.KY[i] = odd[i % 4];
            analog.KSeek[i] = odd[(i + 1) % 4];
            analog.Nominal[i] = odd[(i + 2) % 4];
            analog.Gain[i] = odd[(i + 3) % 4];
            analog.Offset[i] = odd[i % 4];
            // Widths count down from the largest int32, so slot 0 gets 2147483647 and slot 1 gets
            // 2147483646; line types go 0, -1, -2 and so on.
            analog.LineWidth[i] = std::numeric_limits<std::int32_t>::max() - i;
            analog.LineType[i] = -i;
        }
        for (int j = 0; j < kDigitalSlots; ++j) {
            digital.KY[j] = odd[j % 4];
            digital.KSeek[j] = odd[(j + 2) % 4];
            // Digital widths count up from the smallest int32, one step per slot.
            digital.LineWidth[j] = std::numeric_limits<std::int32_t>::min() + j;
        }
    };
}

} // namespace

void WriteSeeds(const SeedFolder& seeds) {
    const Seed kSeeds[] = {
        {"v3-two-analog-three-digital", kGv3x, 2, 3, 1000, Plain},
        {"v2-two-analog-three-digital", kGv2x, 2, 3, 1000, Plain},
        {"v1-two-analog-three-digital", kGv1x, 2, 3, 1000, Plain},
        {"v3-digital-only", kGv3x, 0, 5, 250, Plain},
        {"v3-analog-only-short", kGv3x, 1, 0, 12, Plain},
        {"v3-every-slot", kGv3x, 32, 64, 120, Plain},
        {"v1-every-slot", kGv1x, 32, 64, 101, Plain},
        {"v3-fast-samples", kGv3x, 3, 1, 2000,
         [](testsupport::SessionPairRecipe& r) { r.samplePeriod = 0.5; }},
        {"v3-short-ext", kGv3x, 2, 2, 700, [](testsupport::SessionPairRecipe& r) { r.extRecordCount = 3; }},
        {"v2-trailing-bytes", kGv2x, 2, 2, 300,
         [](testsupport::SessionPairRecipe& r) { r.trailingBytes = 5; }},
        {"v3-count-claims-more", kGv3x, 2, 1, 400,
         [](testsupport::SessionPairRecipe& r) { r.storedSampleCount = 4000; }},
        {"v3-extreme-settings", kGv3x, 4, 2, 300, ExtremeSettings},
        {"v3-extreme-codes", kGv3x, 3, 1, 300,
         [](testsupport::SessionPairRecipe& r) {
             // The code cycles through the four extremes by channel plus sample: channel 0 at
             // sample 0 gets the int32 minimum, and channel 1 at sample 0 gets the maximum.
             r.code = [](int channel, std::int64_t sample) {
                 const std::int32_t extremes[] = {std::numeric_limits<std::int32_t>::min(),
                                                  std::numeric_limits<std::int32_t>::max(), 0, -1};
                 return extremes[(channel + sample) % 4];
             };
         }},
        {"v2-extreme-times", kGv2x, 1, 1, 150,
         [](testsupport::SessionPairRecipe& r) {
             // Start time and sample period both near the top of the double range.
             r.startTime = 1e300;
             r.samplePeriod = 1e299;
         }},
    };
    // Each recipe is written as a real pair on disk, then read back, so the seed holds exactly
    // what the tests' pair writer produces.
    for (const Seed& seed : kSeeds) {
        testsupport::SessionPairRecipe recipe;
        recipe.version = seed.version;
        recipe.analogCount = seed.analogCount;
        recipe.digitalCount = seed.digitalCount;
        recipe.sampleCount = seed.sampleCount;
        seed.vary(recipe);
        // Every seed reuses the one scratch name. The files are removed after each seed, and main
        // clears any that are left.
        const std::string gv = seeds.Scratch("pair.gv");
        testsupport::WriteSessionPair(gv, recipe);
        // The .gv comes first and the .ext second, in the order that the pair target's SplitFiles
        // hands back as files[0] and files[1].
        seeds.Add(seed.name, JoinFiles({ReadWholeFile(gv), ReadWholeFile(ExtPathOf(gv))}));
        std::filesystem::remove(gv);
        std::filesystem::remove(ExtPathOf(gv));
    }
}

} // namespace fuzz
