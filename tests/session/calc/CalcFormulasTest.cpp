/*
 * Checks the numerical result of each calc channel type against values worked out by hand, on
 * small session pairs of four analog channels whose codes come from a function of channel and
 * sample. RunTo drives a channel as a producer does: the direct form ComputeValue at the first
 * sample, then the sequential form ComputeNextValue fed the result before it. Beyond the reference
 * table the tests compare the sequential mean and RMS with the direct form at every sample, read
 * the preview cache through BuildCache and GetCode, check that each type converts codes with its
 * own nominal, gain and offset, and check how SaturateToInt32 truncates and clamps.
 */
#include "session/calc/CalcChannel.h"
#include "session/samples/SaturatingInt32.h"
#include "session/samples/SessionData.h"
#include "tests/support/MappedSessionPair.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using testsupport::MappedSessionPair;
using testsupport::SessionPairRecipe;
using testsupport::TempDir;

using CodeOf = std::function<std::int32_t(int channel, std::int64_t sample)>;

// A session of four analog channels whose values are their codes times the channel's gain (offset 0).
struct SessionShape {
    // At 100 us a sample, a period of 20000 us spans 200 samples and a 50 Hz cycle spans 200
    // samples.
    double samplePeriod = 100; // microseconds
    std::int64_t sampleCount = 2000;
    CodeOf code = [](int, std::int64_t) { return 0; };
    // Offsets are forced to 0 in the recipe, so a channel's value is its code times this gain.
    std::array<double, 4> gain{1, 1, 1, 1};
};

// Owns the written files and their mapping; m_dir is declared first, so it is built before the
// pair and destroyed after it.
class TestSession {
public:
    explicit TestSession(const SessionShape& shape) {
        SessionPairRecipe recipe;
        recipe.analogCount = 4;
        recipe.digitalCount = 0;
        recipe.sampleCount = shape.sampleCount;
        recipe.samplePeriod = shape.samplePeriod;
        recipe.code = shape.code;
        // The lambda holds shape by reference; it is only called by WriteSessionPair inside this
        // constructor, while shape is alive.
        recipe.settings = [&shape](AnalogSettingsBlock& analog, DigitalSettingsBlock& digital) {
            testsupport::DefaultSettings(analog, digital);
            for (int i = 0; i < 4; ++i) {
                analog.Gain[i] = shape.gain[static_cast<std::size_t>(i)];
                analog.Offset[i] = 0;
            }
        };
        const std::string path = m_dir.File("session.gv");
        testsupport::WriteSessionPair(path, recipe);
        // Built on the heap because the pair can only be opened once the files exist, after the
        // member initialisers have run.
        m_pair = std::make_unique<MappedSessionPair>(path);
    }

    CSessionData* Session() { return &m_pair->Session(); }

private:
    TempDir m_dir;
    std::unique_ptr<MappedSessionPair> m_pair;
};

// Channel 3 falls into the last branch too, so it reads c2.
CodeOf Constants(std::int32_t c0, std::int32_t c1, std::int32_t c2 = 0) {
    return [=](int channel, std::int64_t) { return channel == 0 ? c0 : channel == 1 ? c1 : c2; };
}

// Code equals the sample index, so the mean of a window of consecutive samples is its midpoint,
// e.g. 900 .. 1099 gives 999.5.
CodeOf SampleIndexAsCode() {
    return [](int, std::int64_t sample) { return static_cast<std::int32_t>(sample); };
}

// Channel 0 a sine and channel 1 a sine shifted by phase, amplitude 10000, period samples per cycle.
CodeOf Sines(int period, double phase) {
    return [=](int channel, std::int64_t sample) {
        // A period of 200 samples at 100 us a sample is a 50 Hz cycle.
        const double angle = 2 * std::numbers::pi * static_cast<double>(sample) / period;
        return static_cast<std::int32_t>(std::lround(10000 * std::sin(angle + (channel == 1 ? phase : 0))));
    };
}

// Runs the channel as a producer does from sample first to last: the direct form first, then the
// sequential form fed with the result before; answers the result at last.
double RunTo(CCalcChannel& channel, double first, double last) {
    // The direct form starts with a prior result of 0; when last equals first the loop never runs.
    double result = channel.ComputeValue(first, 0);
    for (double x = first + 1; x <= last; ++x)
        result = channel.ComputeNextValue(x, result);
    return result;
}

// NaN marks a value that is not checked, since no real expected value is NaN.
constexpr double kUnchecked = std::numeric_limits<double>::quiet_NaN();

struct ReferenceCase {
    const char* name;
    SessionShape session;
    std::function<void(CCalcChannel&)> define;
    double first; // the run starts here; first == x computes the direct form alone
    double x;
    double result;
    double tolerance;
    double value = kUnchecked; // CodeToValue of the result, when checked
};

std::vector<ReferenceCase> ReferenceCases() {
    // Omega = 6.2832 x 100 us / 20000 us = 0.031416; a = omega / (omega + 2), about 0.0154651.
    const double lowPassA = 0.031416 / (0.031416 + 2);
    return {
        {"arithmetic (2 x 3 + 1) / 0.0001",
         {.code = Constants(3, 0)},
         [](CCalcChannel& c) {
             // (2 x 3 + 1) = 7 in units, divided by gain 0.0001 gives code 70000; back to a value,
             // 70000 x 0.0001 = 7.
             c.SetType(kCalcArithmetic);
             c.SetArithmeticK(2);
             c.SetArithmeticB(1);
             c.SetArithmeticGain(0.0001);
         },
         0,
         0,
         70000,
         1e-6,
         7.0},
        {"arithmetic with gain 0: resolution 0.0001, read back with it",
         {.code = Constants(3, 0)},
         [](CCalcChannel& c) {
             // No gain is set, so it stays 0, yet the code is still 70000 and its value 70000 x
             // 0.0001 + 4.5 = 11.5: a zero gain acts as 0.0001 both ways.
             c.SetType(kCalcArithmetic);
             c.SetArithmeticK(2);
             c.SetArithmeticB(1);
             c.SetArithmeticOffset(4.5);
         },
         0,
         0,
         70000,
         1e-6,
         11.5},
        {"sum of two 2 x 3 + 2 x 4",
         {.code = Constants(3, 4)},
         [](CCalcChannel& c) {
             // 2 x 3 + 2 x 4 = 14, over 0.0001 gives 140000.
             c.SetType(kCalcAdd2);
             c.SetAdd2Operand2(1);
             c.SetAdd2K1(2);
             c.SetAdd2K2(2);
             c.SetAdd2Gain(0.0001);
         },
         0,
         0,
         140000,
         1e-6},
        {"sum of three 2 x (3 + 4 + 5)",
         {.code = Constants(3, 4, 5)},
         [](CCalcChannel& c) {
             // 2 x (3 + 4 + 5) = 24, over 0.0001 gives 240000; the product cases below reach 24 as
             // 2 x 3 x 4 and 0.4 x 60.
             c.SetType(kCalcAdd3);
             c.SetAdd3Operand2(1);
             c.SetAdd3Operand3(2);
             c.SetAdd3K1(2);
             c.SetAdd3K2(2);
             c.SetAdd3K3(2);
             c.SetAdd3Gain(0.0001);
         },
         0,
         0,
         240000,
         1e-6},
        {"product of two 2 x 3 x 4",
         {.code = Constants(3, 4)},
         [](CCalcChannel& c) {
             c.SetType(kCalcMul2);
             c.SetMul2Operand2(1);
             c.SetMul2K(2);
             c.SetMul2Gain(0.0001);
         },
         0,
         0,
         240000,
         1e-6},
        {"product of three 0.4 x 3 x 4 x 5",
         {.code = Constants(3, 4, 5)},
         [](CCalcChannel& c) {
             c.SetType(kCalcMul3);
             c.SetMul3Operand2(1);
             c.SetMul3Operand3(2);
             c.SetMul3K(0.4);
             c.SetMul3Gain(0.0001);
         },
         0,
         0,
         240000,
         1e-6},
        {"geometric mean of 3 and 4",
         {.code = Constants(3, 4)},
         [](CCalcChannel& c) {
             // The expected 5 (code 50000) equals sqrt(3 x 3 + 4 x 4) with K 1.
             c.SetType(kCalcGMean);
             c.SetGMeanOperand2(1);
             c.SetGMeanK(1);
             c.SetGMeanGain(0.0001);
         },
         0,
         0,
         50000,
         1e-6},
        {"mean of 200 samples at 1000 covers 900 .. 1099",
         {.code = SampleIndexAsCode()},
         [](CCalcChannel& c) {
             c.SetType(kCalcMean);
             c.SetMeanPeriod(20000);
         },
         1000,
         1000,
         999.5,
         1e-9},
        {"mean of 200 samples at 50 covers 0 .. 199",
         {.code = SampleIndexAsCode()},
         [](CCalcChannel& c) {
             // Near the start the window is held whole against sample 0: 0 .. 199 rather than a
             // cut window centred on 50.
             c.SetType(kCalcMean);
             c.SetMeanPeriod(20000);
         },
         50,
         50,
         99.5,
         1e-9},
        {"mean at the last sample keeps a whole window: 1800 .. 1999",
         {.code = SampleIndexAsCode()},
         [](CCalcChannel& c) {
             c.SetType(kCalcMean);
             c.SetMeanPeriod(20000);
         },
         1999,
         1999,
         1899.5,
         1e-9},
        {"RMS of 200 samples at 50 covers 0 .. 199",
         {.code = SampleIndexAsCode()},
         [](CCalcChannel& c) {
             // Sum of k squared for k = 0 .. 199 is 199 x 200 x 399 / 6; divided by 200 samples
             // that gives 199 x 399 / 6 under the root.
             c.SetType(kCalcRms);
             c.SetRmsPeriod(20000);
         },
         50,
         50,
         std::sqrt(199.0 * 399.0 / 6.0),
         1e-9},
        {"mean of one sample copies the code",
         {.code = SampleIndexAsCode()},
         [](CCalcChannel& c) {
             c.SetType(kCalcMean);
             // 150 us at 100 us a sample makes a window of one sample, so the result is the code
             // of sample 1000 itself.
             c.SetMeanPeriod(150);
         },
         1000,
         1000,
         1000,
         0},
        {"RMS of one sample copies the code",
         {.code = [](int, std::int64_t sample) { return static_cast<std::int32_t>(-sample); }},
         [](CCalcChannel& c) {
             // With one sample the RMS keeps the code's sign: -1000 stays -1000.
             c.SetType(kCalcRms);
             c.SetRmsPeriod(150);
         },
         1000,
         1000,
         -1000,
         0},
        {"low-pass first step is a x the input",
         {.code = Constants(1000, 0)},
         [](CCalcChannel& c) {
             // From a zero state the first output is a x 1000, about 15.47.
             c.SetType(kCalcLowPass);
             c.SetFncPeriod(20000);
         },
         0,
         0,
         1000 * lowPassA,
         1e-9},
        {"low-pass coefficient",
         {.code = Constants(1, 0)},
         [](CCalcChannel& c) {
             c.SetType(kCalcLowPass);
             c.SetFncPeriod(20000);
         },
         0,
         0,
         0.0154651,
         1e-7},
        {"low-pass step settles at the input",
         {.code = Constants(1000, 0)},
         [](CCalcChannel& c) {
             c.SetType(kCalcLowPass);
             c.SetFncPeriod(20000);
         },
         0,
         1999,
         1000,
         1e-6},
        {"integral of 2 over 10 ms: +20 per sample",
         {.samplePeriod = 1000, .code = Constants(2, 0)},
         [](CCalcChannel& c) {
             // 2 over a gain of 0.0001 is 20000 a second; times 1 ms a sample that adds 20 per
             // sample, so samples 0 .. 9 reach 200, a value of 0.02.
             c.SetType(kCalcIntegral);
             c.SetIntegralGain(0.0001);
         },
         0,
         9,
         200,
         1e-9,
         0.02},
        {"active power ramps during the first period",
         {.code = Constants(4, 5)},
         [](CCalcChannel& c) {
             // 4 x 5 = 20 over 0.0001 is 200000; at 50 Hz a period is 200 samples, so after 100 of
             // them the result is half of that.
             c.SetType(kCalcActivePower);
             c.SetAPowerCurrentChannel(1);
             c.SetAPowerBaseFrequency(50);
             c.SetAPowerGain(0.0001);
         },
         0,
         99,
         100000,
         1e-6},
        {"active power reaches 200,000 at the end of the first period",
         {.code = Constants(4, 5)},
         [](CCalcChannel& c) {
             c.SetType(kCalcActivePower);
             c.SetAPowerCurrentChannel(1);
             c.SetAPowerBaseFrequency(50);
             c.SetAPowerGain(0.0001);
         },
         0,
         199,
         200000,
         1e-6},
        {"active power stays at the mean of the last period",
         {.code = Constants(4, 5)},
         [](CCalcChannel& c) {
             c.SetType(kCalcActivePower);
             c.SetAPowerCurrentChannel(1);
             c.SetAPowerBaseFrequency(50);
             c.SetAPowerGain(0.0001);
         },
         0,
         777,
         200000,
         1e-6},
        {"active power of in-phase sines 10 V and 2 A",
         {.code = Sines(200, 0), .gain = {0.001, 0.0002, 1, 1}},
         [](CCalcChannel& c) {
             // Amplitudes 10000 x 0.001 = 10 V and 10000 x 0.0002 = 2 A in phase give 10 x 2 / 2 =
             // 10 W, code 100000; the tolerance allows 10 codes.
             c.SetType(kCalcActivePower);
             c.SetAPowerCurrentChannel(1);
             c.SetAPowerBaseFrequency(50);
             c.SetAPowerGain(0.0001);
         },
         0,
         1234,
         100000,
         10,
         10.0},
        {"reactive power of a voltage a quarter period ahead",
         {.code = Sines(200, -std::numbers::pi / 2), .gain = {0.001, 0.0002, 1, 1}},
         [](CCalcChannel& c) {
             // The phase is applied to channel 1, the current, so the current lags by a quarter
             // period; the expected 10 matches the in-phase active case.
             c.SetType(kCalcReactivePower);
             c.SetRPowerCurrentChannel(1);
             c.SetRPowerBaseFrequency(50);
             c.SetRPowerGain(0.0001);
         },
         0,
         1234,
         100000,
         10,
         10.0},
        {"reactive power of four samples a period is 0",
         {.code = Constants(4, 5)},
         [](CCalcChannel& c) {
             // 2500 Hz at 100 us a sample is a period of four samples; with constant inputs the
             // result is exactly 0.
             c.SetType(kCalcReactivePower);
             c.SetRPowerCurrentChannel(1);
             c.SetRPowerBaseFrequency(2500);
             c.SetRPowerGain(0.0001);
         },
         0,
         50,
         0,
         0},
        {"an empty definition is 0, its value the common offset",
         {.code = Constants(4, 5)},
         [](CCalcChannel& c) {
             // The result is 0 and its value uses the common triple: 3.5 + 2 x 0 = 3.5.
             c.SetType(kCalcNone);
             c.SetOffset(3.5);
             c.SetGain(2);
         },
         0,
         50,
         0,
         0,
         3.5},
    };
}

TEST(CalcFormulasTest, ReferenceValues) {
    for (const ReferenceCase& reference : ReferenceCases()) {
        SCOPED_TRACE(reference.name);
        // Every case gets its own session and channel, so no state carries over between cases.
        TestSession session(reference.session);
        CCalcChannel channel;
        channel.SetSession(session.Session());
        reference.define(channel);
        const double result = RunTo(channel, reference.first, reference.x);
        EXPECT_NEAR(result, reference.result, reference.tolerance);
        if (!std::isnan(reference.value)) {
            // The value tolerance is the code tolerance scaled by the 0.0001 gain most cases use,
            // plus a floor for exact cases.
            EXPECT_NEAR(channel.CodeToValue(result), reference.value, 1e-9 + reference.tolerance * 1e-4);
        }
    }
}

TEST(CalcFormulasTest, PowerStartsAgainAfterReset) {
    TestSession session({.code = Constants(4, 5)});
    CCalcChannel channel;
    channel.SetSession(session.Session());
    channel.SetType(kCalcActivePower);
    channel.SetAPowerCurrentChannel(1);
    channel.SetAPowerBaseFrequency(50);
    channel.SetAPowerGain(0.0001);
    const double first = RunTo(channel, 0, 49);
    // Clears the power channel's running state, so a second run from sample 0 repeats the first
    // exactly.
    channel.ResetPowerState();
    EXPECT_DOUBLE_EQ(RunTo(channel, 0, 49), first);
}

// Each listed type answers 0 at every step when no session is set, whatever its periods.
TEST(CalcFormulasTest, NothingWithoutSession) {
    for (int type : {kCalcCopy, kCalcMean, kCalcRms, kCalcLowPass, kCalcArithmetic, kCalcIntegral,
                     kCalcActivePower, kCalcReactivePower}) {
        CCalcChannel channel;
        channel.SetType(type);
        channel.SetMeanPeriod(20000);
        channel.SetRmsPeriod(20000);
        channel.SetFncPeriod(20000);
        channel.SetAPowerBaseFrequency(50);
        channel.SetRPowerBaseFrequency(50);
        EXPECT_EQ(RunTo(channel, 0, 10), 0) << "type " << type;
    }
}

// Each type converts with its own triple; the source-code types and unknown types with the common one.
TEST(CalcFormulasTest, ResultsConvertWithTheirTypesScale) {
    struct OwnScale {
        int type;
        std::function<void(CCalcChannel&, double nominal, double gain, double offset)> set;
    };
    const std::vector<OwnScale> ownScales = {
        {kCalcArithmetic,
         [](CCalcChannel& c, double n, double g, double o) {
             c.SetArithmeticNominal(n), c.SetArithmeticGain(g), c.SetArithmeticOffset(o);
         }},
        {kCalcAdd2, [](CCalcChannel& c, double n, double g,
                       double o) { c.SetAdd2Nominal(n), c.SetAdd2Gain(g), c.SetAdd2Offset(o); }},
        {kCalcAdd3, [](CCalcChannel& c, double n, double g,
                       double o) { c.SetAdd3Nominal(n), c.SetAdd3Gain(g), c.SetAdd3Offset(o); }},
        {kCalcMul2, [](CCalcChannel& c, double n, double g,
                       double o) { c.SetMul2Nominal(n), c.SetMul2Gain(g), c.SetMul2Offset(o); }},
        {kCalcMul3, [](CCalcChannel& c, double n, double g,
                       double o) { c.SetMul3Nominal(n), c.SetMul3Gain(g), c.SetMul3Offset(o); }},
        {kCalcGMean, [](CCalcChannel& c, double n, double g,
                        double o) { c.SetGMeanNominal(n), c.SetGMeanGain(g), c.SetGMeanOffset(o); }},
        {kCalcIntegral,
         [](CCalcChannel& c, double n, double g, double o) {
             c.SetIntegralNominal(n), c.SetIntegralGain(g), c.SetIntegralOffset(o);
         }},
        {kCalcActivePower, [](CCalcChannel& c, double n, double g,
                              double o) { c.SetAPowerNominal(n), c.SetAPowerGain(g), c.SetAPowerOffset(o); }},
        {kCalcReactivePower,
         [](CCalcChannel& c, double n, double g, double o) {
             c.SetRPowerNominal(n), c.SetRPowerGain(g), c.SetRPowerOffset(o);
         }},
    };
    const auto defineAll = [&](CCalcChannel& c) {
        c.SetNominal(10);
        c.SetGain(0.5);
        c.SetOffset(1);
        // Each type's triple is distinct and follows its type number: nominal 1000 + type, gain
        // 0.001 x type, offset type; the common triple is 10, 0.5, 1.
        for (const OwnScale& own : ownScales)
            own.set(c, 1000.0 + own.type, 0.001 * own.type, own.type);
    };
    for (const OwnScale& own : ownScales) {
        CCalcChannel channel;
        defineAll(channel);
        channel.SetType(own.type);
        // Offset plus code times gain: type + 50 x type for code 50000.
        const double value = own.type + 50000 * 0.001 * own.type;
        EXPECT_DOUBLE_EQ(channel.CodeToValue(50000), value) << "type " << own.type;
        EXPECT_DOUBLE_EQ(channel.CodeToPercent(50000), value * 100 / (1000.0 + own.type))
            << "type " << own.type;
    }
    for (int type : {0, 1, 2, 3, 101, 55}) {
        CCalcChannel channel;
        defineAll(channel);
        channel.SetType(type);
        // Common triple: 1 + 40 x 0.5 = 21, and 21 x 100 / 10 = 210 percent.
        EXPECT_DOUBLE_EQ(channel.CodeToValue(40), 21) << "type " << type;
        EXPECT_DOUBLE_EQ(channel.CodeToPercent(40), 210) << "type " << type;
    }
    // Its own nominal stays 0, and the percent comes out 0.
    CCalcChannel noNominal;
    noNominal.SetType(kCalcArithmetic);
    noNominal.SetArithmeticGain(1);
    EXPECT_EQ(noNominal.CodeToPercent(40), 0);
}

// The sequential form moved on from the direct result at x - 1 must give the direct result at x, at every
// sample, with windows cut at both ends of the recording and wider than it.
struct SlidingCase {
    const char* name;
    CodeOf code;
    int period; // microseconds at 100 us a sample
};

// A step from 0 to 100 at sample 500, so windows cross it mid-recording.
CodeOf Step() {
    return [](int, std::int64_t sample) { return sample < 500 ? 0 : 100; };
}

CodeOf RandomCodes() {
    auto codes = std::make_shared<std::vector<std::int32_t>>();
    // A fixed seed, so the codes do not change from run to run on one standard library.
    std::mt19937 generator(20261215);
    std::uniform_int_distribution<std::int32_t> distribution(-30000, 30000);
    for (int i = 0; i < 1000; ++i)
        codes->push_back(distribution(generator));
    return [codes](int, std::int64_t sample) { return (*codes)[static_cast<std::size_t>(sample)]; };
}

// Periods of 100 us per sample: 400 is 4 samples, 300000 is 3000 samples, wider than the
// 1000-sample recording.
std::vector<SlidingCase> SlidingCases() {
    return {
        {"step, 4 samples", Step(), 400},
        {"step, 5 samples", Step(), 500},
        {"step, 200 samples", Step(), 20000},
        {"random, 2 samples", RandomCodes(), 200},
        {"random, 5 samples", RandomCodes(), 500},
        {"random, 200 samples", RandomCodes(), 20000},
        {"random, 3000 samples", RandomCodes(), 300000},
    };
}

TEST(CalcFormulasTest, SequentialMeanAndRmsAgreeWithDirectAtEverySample) {
    for (const SlidingCase& sliding : SlidingCases()) {
        TestSession session({.sampleCount = 1000, .code = sliding.code});
        for (int type : {kCalcMean, kCalcRms}) {
            SCOPED_TRACE(std::string(sliding.name) + (type == kCalcMean ? ", mean" : ", RMS"));
            CCalcChannel direct;
            direct.SetSession(session.Session());
            direct.SetType(type);
            direct.SetMeanPeriod(sliding.period);
            direct.SetRmsPeriod(sliding.period);
            CCalcChannel sequential;
            sequential.SetSession(session.Session());
            sequential.SetType(type);
            sequential.SetMeanPeriod(sliding.period);
            sequential.SetRmsPeriod(sliding.period);
            // Runs to 1001, two past the last sample 999, so windows cut at the end are covered as
            // well as at the start.
            for (double x = 1; x <= 1001; ++x) {
                const double expected = direct.ComputeValue(x, 0);
                // The sequential form gets the exact direct result at x - 1, so any error is its
                // own step, not one carried along.
                const double moved = sequential.ComputeNextValue(x, direct.ComputeValue(x - 1, 0));
                ASSERT_NEAR(moved, expected, 1e-9) << "at " << x;
            }
        }
    }
}

// A whole run chained through the sequential form stays on the direct results: no sample stays in the sum
// after it left the window, and the cut window at the start does not keep growing.
TEST(CalcFormulasTest, ChainedRunOfMeanAndRmsStaysOnDirectResults) {
    for (const SlidingCase& sliding : SlidingCases()) {
        TestSession session({.sampleCount = 1000, .code = sliding.code});
        for (int type : {kCalcMean, kCalcRms}) {
            SCOPED_TRACE(std::string(sliding.name) + (type == kCalcMean ? ", mean" : ", RMS"));
            // The reference is a channel of its own, so that the chained one only ever moves on.
            CCalcChannel channel;
            CCalcChannel direct;
            for (CCalcChannel* each : {&channel, &direct}) {
                each->SetSession(session.Session());
                each->SetType(type);
                each->SetMeanPeriod(sliding.period);
                each->SetRmsPeriod(sliding.period);
            }
            // Only the first sample uses the direct form; every later result is moved on from the
            // one before.
            double result = channel.ComputeValue(0, 0);
            for (double x = 1; x < 1000; ++x) {
                result = channel.ComputeNextValue(x, result);
                // Wider tolerance than the single-step test, as rounding can gather over 999
                // steps.
                ASSERT_NEAR(result, direct.ComputeValue(x, 0), 1e-6) << "at " << x;
            }
        }
    }
}

// The preview computes over the view from its start, which may lie between samples: every channel is read at
// trunc of the position, so from a start of 0.5 the input one sample before is sample 0 (trunc(-0.5)), not
// the 0 that stands before the recording. A constant input c then gives c x (1 - (1 - 2a)^(j + 1)) at the
// view's j-th sample, as from a start at sample 1 with the filter settled on c before it.
TEST(CalcFormulasTest, ALowPassPreviewStartingBetweenSamplesReadsSampleZeroBeforeIt) {
    TestSession session({.code = Constants(300, 0)});
    session.Session()->SetViewRange(0.5, 1999.5);
    CCalcChannel channel;
    channel.SetSession(session.Session());
    channel.SetType(kCalcLowPass);
    channel.SetFncPeriod(20000);
    ASSERT_TRUE(channel.BuildCache());
    // With a = 0.0154651, GetCode(0) = 300 x (1 - (1 - 2a)) = 600a, about 9.279.
    const double omega = 6.2832 * 100 / 20000;
    const double a = omega / (omega + 2);
    EXPECT_NEAR(channel.GetCode(0), 9.279, 1e-3);
    for (const std::int64_t j : {0, 1, 10, 100, 1000, 1998})
        EXPECT_NEAR(channel.GetCode(j), 300 * (1 - std::pow(1 - 2 * a, static_cast<double>(j + 1))), 1e-9)
            << "at " << j;
}

// A running mean and RMS over one period of a sine read its mean (0) and its RMS (amplitude / sqrt 2) at
// every sample up to the last: near the end of the recording the window is held whole against the end as
// it is at the start, in the cache the preview draws from as in a run of the sequential form.
TEST(CalcFormulasTest, RunningMeanAndRmsKeepAWholeWindowUpToTheLastSample) {
    // A period of 200 samples equals the 20000 us window, so each window holds exactly one cycle.
    TestSession session({.code = Sines(200, 0)});
    session.Session()->SetViewRange(1500, 1999);
    struct Case {
        int type;
        double expected;
        double tolerance;
    };
    // The RMS tolerance is one code, as the sine's codes are rounded to whole numbers.
    const Case cases[] = {{kCalcMean, 0, 1e-6}, {kCalcRms, 10000 / std::numbers::sqrt2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CCalcChannel channel;
        channel.SetSession(session.Session());
        channel.SetType(c.type);
        channel.SetMeanPeriod(20000);
        channel.SetRmsPeriod(20000);
        ASSERT_TRUE(channel.BuildCache());
        for (std::int64_t sample = 1500; sample < 2000; ++sample)
            ASSERT_NEAR(channel.GetCode(sample), c.expected, c.tolerance) << "at " << sample;
        // The direct form at the last sample agrees with the cache.
        EXPECT_NEAR(channel.ComputeValue(1999, 0), c.expected, c.tolerance);
    }
}

// Positive and negative values truncate toward zero; anything beyond the int32 range, including
// infinities, clamps to the nearer limit; NaN becomes 0. 2147483647.5 truncates to the maximum,
// and -2147483648.7 to the minimum.
TEST(SaturateToInt32Test, TruncatesAndHoldsAtTheLimits) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    const struct {
        double value;
        std::int32_t code;
    } cases[] = {
        {123.9, 123},
        {-2.9, -2},
        {2147483646.9, 2147483646},
        {2147483647.5, kMax},
        {5e9, kMax},
        {-2147483648.7, kMin},
        {-5e9, kMin},
        {std::numeric_limits<double>::infinity(), kMax},
        {-std::numeric_limits<double>::infinity(), kMin},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaturateToInt32(c.value), c.code) << c.value;
}

} // namespace
