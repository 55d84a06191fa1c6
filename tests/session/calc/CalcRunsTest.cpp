#include "session/calc/CalcChannel.h"
#include "session/calc/CalcOperandRuns.h"
#include "session/samples/SessionData.h"
#include "tests/support/MappedSessionPair.h"
#include "tests/support/SessionPairWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::MappedSessionPair;
using testsupport::TempDir;

constexpr std::int64_t kSamples = 3000;
constexpr double kSamplePeriod = 100; // microseconds
constexpr int kDigital = 32;          // the number of the first digital channel

// Three analog channels of uneven signals with their own gains and offsets, and digital channels that toggle
// at their own rates, so that any operand read at the wrong sample or with the wrong scale shows.
class RunsSession {
public:
    RunsSession() {
        testsupport::SessionPairRecipe recipe;
        recipe.analogCount = 3;
        recipe.digitalCount = 8;
        recipe.sampleCount = kSamples;
        recipe.samplePeriod = kSamplePeriod;
        recipe.code = [](int channel, std::int64_t sample) {
            const double angle = static_cast<double>(sample) * (0.013 + 0.007 * channel);
            return static_cast<std::int32_t>(
                std::lround(9000 * std::sin(angle + channel) + static_cast<double>(sample * 37 % 101) - 50));
        };
        recipe.bit = [](int channel, std::int64_t sample) { return (sample / (channel + 3)) % 2 == 1; };
        recipe.settings = [](AnalogSettingsBlock& analog, DigitalSettingsBlock& digital) {
            testsupport::DefaultSettings(analog, digital);
            for (int i = 0; i < 3; ++i) {
                analog.Gain[i] = 0.25 + 0.5 * i;
                analog.Offset[i] = 3.5 - 2 * i;
            }
        };
        const std::string path = m_dir.File("runs.gv");
        testsupport::WriteSessionPair(path, recipe);
        m_pair = std::make_unique<MappedSessionPair>(path);
    }

    CSessionData& Session() { return m_pair->Session(); }

private:
    TempDir m_dir;
    std::unique_ptr<MappedSessionPair> m_pair;
};

struct RunCase {
    const char* name;
    std::function<void(CCalcChannel&)> define;
};

// Every type, with the edges of each: windows of one sample, odd and longer than the session, a digital
// operand, an operand that names no channel, a gain of 0, results far beyond a code.
std::vector<RunCase> RunCases() {
    const auto mean = [](int type, int samples) {
        return [=](CCalcChannel& c) {
            c.SetType(type);
            c.SetMeanPeriod(static_cast<int>(samples * kSamplePeriod));
            c.SetRmsPeriod(static_cast<int>(samples * kSamplePeriod));
        };
    };
    return {
        {"copy", [](CCalcChannel& c) { c.SetType(kCalcCopy); }},
        {"copyOfDigital",
         [](CCalcChannel& c) {
             c.SetType(kCalcCopy);
             c.SetSource(kDigital + 2);
         }},
        {"mean20", mean(kCalcMean, 20)},
        {"mean201", mean(kCalcMean, 201)},
        {"meanOfOne", mean(kCalcMean, 1)},
        {"meanLongerThanTheSession", mean(kCalcMean, 5000)},
        {"rms20", mean(kCalcRms, 20)},
        {"rms999", mean(kCalcRms, 999)},
        {"lowPass",
         [](CCalcChannel& c) {
             c.SetType(kCalcLowPass);
             c.SetFncPeriod(20000);
         }},
        {"arithmetic",
         [](CCalcChannel& c) {
             c.SetType(kCalcArithmetic);
             c.SetArithmeticK(2.5);
             c.SetArithmeticB(-7);
             c.SetArithmeticGain(0.001);
         }},
        {"arithmeticGain0",
         [](CCalcChannel& c) {
             c.SetType(kCalcArithmetic);
             c.SetArithmeticK(1);
             c.SetArithmeticGain(0);
         }},
        {"sumOfTwoWithDigital",
         [](CCalcChannel& c) {
             c.SetType(kCalcAdd2);
             c.SetAdd2K1(1.5);
             c.SetAdd2K2(-300);
             c.SetAdd2Operand2(kDigital + 1);
             c.SetAdd2Gain(0.01);
         }},
        {"sumOfThree",
         [](CCalcChannel& c) {
             c.SetType(kCalcAdd3);
             c.SetSource(2);
             c.SetAdd3K1(1);
             c.SetAdd3K2(-2);
             c.SetAdd3K3(0.5);
             c.SetAdd3Operand2(0);
             c.SetAdd3Operand3(1);
             c.SetAdd3Gain(0.1);
         }},
        {"productOfTwoWithNoChannel",
         [](CCalcChannel& c) {
             c.SetType(kCalcMul2);
             c.SetMul2K(3);
             c.SetMul2Operand2(7);
             c.SetMul2Gain(0.1);
         }},
        {"productOfThreeBeyondACode",
         [](CCalcChannel& c) {
             c.SetType(kCalcMul3);
             c.SetMul3K(1e4);
             c.SetMul3Operand2(1);
             c.SetMul3Operand3(2);
             c.SetMul3Gain(0.0001);
         }},
        {"geometricMean",
         [](CCalcChannel& c) {
             c.SetType(kCalcGMean);
             c.SetGMeanK(2);
             c.SetGMeanOperand2(1);
             c.SetGMeanGain(0.01);
         }},
        {"integral",
         [](CCalcChannel& c) {
             c.SetType(kCalcIntegral);
             c.SetSource(1);
             c.SetIntegralGain(0.0001);
         }},
        {"activePower",
         [](CCalcChannel& c) {
             c.SetType(kCalcActivePower);
             c.SetAPowerVoltageChannel(0);
             c.SetAPowerCurrentChannel(1);
             c.SetAPowerBaseFrequency(50);
             c.SetAPowerGain(0.01);
         }},
        {"reactivePower",
         [](CCalcChannel& c) {
             c.SetType(kCalcReactivePower);
             c.SetRPowerVoltageChannel(0);
             c.SetRPowerCurrentChannel(1);
             c.SetRPowerBaseFrequency(50);
             c.SetRPowerGain(0.01);
         }},
        {"reactivePowerOfOneChannel",
         [](CCalcChannel& c) {
             c.SetType(kCalcReactivePower);
             c.SetRPowerVoltageChannel(2);
             c.SetRPowerCurrentChannel(2);
             c.SetRPowerBaseFrequency(130);
             c.SetRPowerGain(0);
         }},
        {"none", [](CCalcChannel& c) { c.SetType(kCalcNone); }},
    };
}

// A channel of the case over the session, from the default definition, with nothing computed yet.
void Define(CCalcChannel& channel, CSessionData& session, const RunCase& c) {
    CalcChannelRecord record{};
    GetDefaultCalcChannelRecord(&session, &record);
    channel.SetRecord(&record);
    channel.SetSession(&session);
    c.define(channel);
}

// Computing a run in blocks, with its operands read in runs, gives exactly the results of the direct form at
// its first position and the sequential form at every later one, read sample by sample: for every type,
// however the run is cut into blocks, from whole and fractional starts, up to the session's last sample; each
// channel reading on its own, all channels sharing their reads as the calculated-session writer has them, and
// the cache built over a view from the same start.
TEST(CalcRunsTest, BlocksOfARunGiveTheResultsOfTheFormsSampleBySample) {
    RunsSession fixture;
    CSessionData& session = fixture.Session();
    const std::vector<RunCase> cases = RunCases();
    const double starts[] = {0, 0.5, 1234, kSamples - 10.75, kSamples - 1};
    const std::int64_t blockSizes[] = {1, 3, 64, 1000, kSamples};
    for (const double start : starts) {
        // The view the cache is built over may be widened from its end: the run starts where it does.
        session.SetViewRange(start, kSamples - 1);
        const double first = session.GetViewStart();
        const std::int64_t count = kSamples - static_cast<std::int64_t>(first);
        SCOPED_TRACE("from " + std::to_string(first));
        std::vector<std::vector<double>> expected;
        for (const RunCase& c : cases) {
            CCalcChannel reference;
            Define(reference, session, c);
            std::vector<double>& results = expected.emplace_back(static_cast<std::size_t>(count));
            for (std::int64_t j = 0; j < count; ++j) {
                const double x = first + static_cast<double>(j);
                results[j] =
                    j == 0 ? reference.ComputeValue(x, 0) : reference.ComputeNextValue(x, results[j - 1]);
            }
        }
        const auto expectResults = [&](const std::vector<double>& results, std::size_t c, const char* how) {
            for (std::int64_t j = 0; j < count; ++j)
                ASSERT_EQ(results[j], expected[c][j]) << cases[c].name << ", " << how << ", at " << first + j;
        };

        for (const std::int64_t blockSize : blockSizes) {
            SCOPED_TRACE("blocks of " + std::to_string(blockSize));
            std::vector<CCalcChannel> channels(cases.size());
            std::vector<CCalcChannel> sharing(cases.size());
            std::vector<std::vector<double>> alone(cases.size(), std::vector<double>(count));
            std::vector<std::vector<double>> shared(cases.size(), std::vector<double>(count));
            for (std::size_t c = 0; c < cases.size(); ++c) {
                Define(channels[c], session, cases[c]);
                Define(sharing[c], session, cases[c]);
            }
            CalcOperandRuns operands;
            operands.Restart(&session);
            for (std::int64_t begin = 0; begin < count; begin += blockSize) {
                const std::int64_t size = std::min(blockSize, count - begin);
                operands.BeginBlock();
                for (const CCalcChannel& channel : sharing)
                    channel.RequestOperands(operands, first + static_cast<double>(begin),
                                            first + static_cast<double>(begin + size - 1));
                operands.ReadRequested();
                for (std::size_t c = 0; c < cases.size(); ++c) {
                    channels[c].ComputeRun(first, begin, size, begin == 0 ? 0 : alone[c][begin - 1],
                                           alone[c].data() + begin);
                    sharing[c].ComputeRun(operands, first, begin, size, begin == 0 ? 0 : shared[c][begin - 1],
                                          shared[c].data() + begin);
                }
            }
            for (std::size_t c = 0; c < cases.size(); ++c) {
                expectResults(alone[c], c, "alone");
                expectResults(shared[c], c, "shared");
            }
        }

        for (std::size_t c = 0; c < cases.size(); ++c) {
            CCalcChannel cached;
            Define(cached, session, cases[c]);
            ASSERT_TRUE(cached.BuildCache());
            std::vector<double> results(static_cast<std::size_t>(count));
            for (std::int64_t j = 0; j < count; ++j)
                results[j] = cached.GetCode(static_cast<std::int64_t>(first) + j);
            expectResults(results, c, "cached");
        }
    }
}

} // namespace
