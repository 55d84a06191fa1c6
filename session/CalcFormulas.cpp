// The formulas of the calculated channels: the result at a sample in the direct and the sequential form,
// and its conversion into physical units and percent.

#include "session/CalcChannel.h"
#include "session/SampleIndex.h"
#include "session/SessionData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <stdexcept>

namespace {

// The resolution of a result is its type's gain; a gain of 0 stands for the finest one offered.
double InverseGain(double gain) {
    return gain == 0 ? 10000.0 : 1.0 / gain;
}

// How many samples of period samplePeriod fit in span (both in microseconds), truncated; 0 when none or when
// no index could hold the count.
std::int64_t SamplesIn(double span, double samplePeriod) {
    return std::max<std::int64_t>(SampleIndexOf(span / samplePeriod), 0);
}

// The samples lo .. hi - 1 a running mean or RMS of n samples covers at sample: centred on it, and near
// either end of the recording of count samples held whole against that end, so that the first and the last
// half window average n samples as every other sample does (only a recording shorter than n gives fewer);
// empty (lo >= hi) beyond the end.
struct CalcWindow {
    std::int64_t lo;
    std::int64_t hi;

    CalcWindow(std::int64_t sample, std::int64_t n, std::int64_t count) {
        if (sample >= count) {
            lo = hi = count;
            return;
        }
        lo = std::max<std::int64_t>(sample - n / 2, 0);
        hi = n < count - lo ? lo + n : count;
        if (hi == count)
            lo = std::max<std::int64_t>(count - n, 0);
    }

    bool IsEmpty() const { return lo >= hi; }
    double Length() const { return static_cast<double>(hi - lo); }
};

} // namespace

// --- The session as the formulas read it: nothing without one ---

namespace {

double SamplePeriodOf(const CSessionData* session) {
    return session ? session->GetSamplePeriod() : 0;
}

double CodeAt(const CSessionData* session, int channel, double x) {
    return session ? session->GetChannelCode(channel, x) : 0;
}

double CodeAtSample(const CSessionData* session, int channel, std::int64_t sample) {
    return sample < 0 ? 0 : CodeAt(session, channel, static_cast<double>(sample));
}

double ValueAt(const CSessionData* session, int channel, double x) {
    return session ? session->GetChannelValue(channel, x) : 0;
}

// The sum of the codes (or of their squares) of samples lo .. hi - 1.
double SumOfCodes(const CSessionData* session, int channel, std::int64_t lo, std::int64_t hi, bool squares) {
    double sum = 0;
    for (std::int64_t sample = lo; sample < hi; ++sample) {
        const double code = CodeAtSample(session, channel, sample);
        sum += squares ? code * code : code;
    }
    return sum;
}

// A running mean (or RMS) at x over period microseconds, directly or moved on from the result at x - 1.
// The sequential form takes the previous window's sum back from its result and length, drops the samples
// that left it and adds those that entered, so it agrees with the direct form wherever the window is cut.
// Both keep the codes of the window in codes, from which the sequential form takes the samples that leave.
class RunningWindow {
public:
    RunningWindow(const CSessionData* session, int channel, int period, bool rms, RunningCodes& codes)
        : m_session(session), m_channel(channel), m_rms(rms), m_codes(codes) {
        const double samplePeriod = SamplePeriodOf(session);
        m_hasPeriod = samplePeriod > 0;
        if (m_hasPeriod)
            m_length = SamplesIn(period, samplePeriod);
        m_count = session ? session->GetSampleCount() : 0;
    }

    double Direct(double x) {
        if (!m_hasPeriod)
            return 0;
        if (m_length <= 1)
            return CodeAt(m_session, m_channel, x);
        const CalcWindow window(SampleIndexOf(x), m_length, m_count);
        if (window.IsEmpty())
            return CodeAt(m_session, m_channel, x);
        if (!m_codes.Restart(m_channel, window.lo, m_length))
            return Result(SumOfCodes(m_session, m_channel, window.lo, window.hi, m_rms) / window.Length());
        return Result(AddEntering(window.hi) / window.Length());
    }

    double Next(double x, double previous) {
        if (!m_hasPeriod || m_length <= 1)
            return Direct(x);
        const CalcWindow before(SampleIndexOf(x - 1), m_length, m_count);
        const CalcWindow now(SampleIndexOf(x), m_length, m_count);
        if (before.IsEmpty() || now.IsEmpty() || now.lo < before.lo || now.lo >= before.hi)
            return Direct(x);
        const double previousSum = (m_rms ? previous * previous : previous) * before.Length();
        if (!m_codes.Holds(m_channel, before.lo, before.hi) || m_codes.End() != before.hi) {
            const double sum = previousSum - SumOfCodes(m_session, m_channel, before.lo, now.lo, m_rms) +
                               SumOfCodes(m_session, m_channel, before.hi, now.hi, m_rms);
            return Result(sum / now.Length());
        }
        double leaving = 0;
        for (std::int64_t sample = before.lo; sample < now.lo; ++sample)
            leaving += Term(m_codes.Code(sample));
        return Result((previousSum - leaving + AddEntering(now.hi)) / now.Length());
    }

private:
    double Term(double code) const { return m_rms ? code * code : code; }

    // Reads the codes of the samples from the end of codes up to hi, keeps them, and answers the sum of
    // their terms.
    double AddEntering(std::int64_t hi) {
        double sum = 0;
        for (std::int64_t sample = m_codes.End(); sample < hi; ++sample) {
            const double code = CodeAtSample(m_session, m_channel, sample);
            m_codes.Append(code);
            sum += Term(code);
        }
        return sum;
    }

    double Result(double mean) const {
        if (!m_rms)
            return mean;
        return mean > 0 ? std::sqrt(mean) : 0;
    }

    const CSessionData* m_session;
    int m_channel;
    bool m_rms;
    RunningCodes& m_codes;
    bool m_hasPeriod = false;
    std::int64_t m_length = 0;
    std::int64_t m_count = 0;
};

} // namespace

double CCalcChannel::ComputeValue(double x, double previous) {
    switch (m_Type) {
    case kCalcMean:
        return ComputeMean(x);
    case kCalcRms:
        return ComputeRms(x);
    default:
        return ComputeNextValue(x, previous);
    }
}

double CCalcChannel::ComputeNextValue(double x, double previous) {
    switch (m_Type) {
    case kCalcCopy:
        return CodeAt(m_session, m_Source, x);
    case kCalcMean:
        return ComputeNextMean(x, previous);
    case kCalcRms:
        return ComputeNextRms(x, previous);
    case kCalcLowPass:
        return ComputeFnc(x, previous);
    case kCalcArithmetic:
        return ComputeArithmetic(x);
    case kCalcAdd2:
        return ComputeAdd2(x);
    case kCalcAdd3:
        return ComputeAdd3(x);
    case kCalcMul2:
        return ComputeMul2(x);
    case kCalcMul3:
        return ComputeMul3(x);
    case kCalcGMean:
        return ComputeGMean(x);
    case kCalcIntegral:
        return ComputeIntegral(x, previous);
    case kCalcActivePower:
        return ComputeAPower(x);
    case kCalcReactivePower:
        return ComputeRPower(x);
    default:
        return 0;
    }
}

double CCalcChannel::ComputeMean(double x) {
    return RunningWindow(m_session, m_Source, m_MeanPeriod, false, m_runningCodes).Direct(x);
}

double CCalcChannel::ComputeRms(double x) {
    return RunningWindow(m_session, m_Source, m_RmsPeriod, true, m_runningCodes).Direct(x);
}

double CCalcChannel::ComputeNextMean(double x, double previous) {
    return RunningWindow(m_session, m_Source, m_MeanPeriod, false, m_runningCodes).Next(x, previous);
}

double CCalcChannel::ComputeNextRms(double x, double previous) {
    return RunningWindow(m_session, m_Source, m_RmsPeriod, true, m_runningCodes).Next(x, previous);
}

// The bilinear one-pole low-pass filter. Both inputs are read as every channel is, at trunc of their
// position: the one at x - 1 is sample 0 while x is below 1 (trunc(-0.5) is 0), and reads as 0 only from
// x = 0 down, before the first sample.
double CCalcChannel::ComputeFnc(double x, double previous) const {
    const double samplePeriod = SamplePeriodOf(m_session);
    if (samplePeriod <= 0 || m_FncPeriod <= 0)
        return 0;
    const double omega = 6.2832 * samplePeriod / m_FncPeriod;
    const double a = omega / (omega + 2);
    return a * CodeAtSample(m_session, m_Source, SampleIndexOf(x)) +
           a * CodeAtSample(m_session, m_Source, SampleIndexOf(x - 1)) + (1 - 2 * a) * previous;
}

double CCalcChannel::ComputeArithmetic(double x) const {
    return (m_ArithmeticK * ValueAt(m_session, m_Source, x) + m_ArithmeticB) * InverseGain(m_ArithmeticGain);
}

double CCalcChannel::ComputeAdd2(double x) const {
    const double sum =
        m_Add2K1 * ValueAt(m_session, m_Source, x) + m_Add2K2 * ValueAt(m_session, m_Add2Operand2, x);
    return sum * InverseGain(m_Add2Gain);
}

double CCalcChannel::ComputeAdd3(double x) const {
    const double sum = m_Add3K1 * ValueAt(m_session, m_Source, x) +
                       m_Add3K2 * ValueAt(m_session, m_Add3Operand2, x) +
                       m_Add3K3 * ValueAt(m_session, m_Add3Operand3, x);
    return sum * InverseGain(m_Add3Gain);
}

double CCalcChannel::ComputeMul2(double x) const {
    const double product = m_Mul2K * ValueAt(m_session, m_Source, x) * ValueAt(m_session, m_Mul2Operand2, x);
    return product * InverseGain(m_Mul2Gain);
}

double CCalcChannel::ComputeMul3(double x) const {
    const double product = m_Mul3K * ValueAt(m_session, m_Source, x) * ValueAt(m_session, m_Mul3Operand2, x) *
                           ValueAt(m_session, m_Mul3Operand3, x);
    return product * InverseGain(m_Mul3Gain);
}

double CCalcChannel::ComputeGMean(double x) const {
    const double first = ValueAt(m_session, m_Source, x);
    const double second = ValueAt(m_session, m_GMeanOperand2, x);
    return m_GMeanK * std::sqrt(first * first + second * second) * InverseGain(m_GMeanGain);
}

// The running integral of the source's value, in value-seconds.
double CCalcChannel::ComputeIntegral(double x, double previous) const {
    const double samplePeriod = SamplePeriodOf(m_session);
    if (samplePeriod <= 0)
        return 0;
    return previous + ValueAt(m_session, m_Source, x) * samplePeriod / 1e6 * InverseGain(m_IntegralGain);
}

namespace {

// The mean of voltage x current over the last base period ending at x, the voltage read delay samples
// earlier; 0 while that mean is zero or negative, or when no ring of one period can be kept.
double MeanPowerOverPeriod(const CSessionData* session, PowerRing& ring, double x, int voltage, int current,
                           double frequency, std::int64_t periodSamples, double delay, double gain) {
    const double samplePeriod = SamplePeriodOf(session);
    const double energy =
        samplePeriod * ValueAt(session, voltage, x - delay) * ValueAt(session, current, x) / 1e6;
    double lastPeriodEnergy = 0;
    try {
        if (!ring.Advance(SampleIndexOf(x), energy, static_cast<std::size_t>(periodSamples),
                          &lastPeriodEnergy))
            return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    } catch (const std::length_error&) {
        return 0;
    }
    return lastPeriodEnergy > 0 ? frequency * lastPeriodEnergy * InverseGain(gain) : 0;
}

// The samples in one period of the base frequency; 0 when there is no period.
std::int64_t SamplesPerPeriod(const CSessionData* session, double frequency) {
    const double samplePeriod = SamplePeriodOf(session);
    if (samplePeriod <= 0 || frequency <= 0)
        return 0;
    return SamplesIn(1e6 / frequency, samplePeriod);
}

} // namespace

double CCalcChannel::ComputeAPower(double x) {
    const std::int64_t periodSamples = SamplesPerPeriod(m_session, m_APowerBaseFrequency);
    if (periodSamples <= 1)
        return 0;
    return MeanPowerOverPeriod(m_session, m_activePower, x, m_APowerVoltageChannel, m_APowerCurrentChannel,
                               m_APowerBaseFrequency, periodSamples, 0, m_APowerGain);
}

// As the active power with the voltage a quarter period earlier, shifted by 90 degrees against the current.
double CCalcChannel::ComputeRPower(double x) {
    const std::int64_t periodSamples = SamplesPerPeriod(m_session, m_RPowerBaseFrequency);
    const double quarter = static_cast<double>(periodSamples) * 0.25;
    if (periodSamples <= 1 || quarter <= 1)
        return 0;
    return MeanPowerOverPeriod(m_session, m_reactivePower, x, m_RPowerVoltageChannel, m_RPowerCurrentChannel,
                               m_RPowerBaseFrequency, periodSamples, quarter, m_RPowerGain);
}

void CCalcChannel::ResetPowerState() {
    m_activePower.Reset();
    m_reactivePower.Reset();
}

CCalcChannel::ResultScale CCalcChannel::GetResultScale() const {
    switch (m_Type) {
    case kCalcArithmetic:
        return {m_ArithmeticNominal, m_ArithmeticGain, m_ArithmeticOffset};
    case kCalcAdd2:
        return {m_Add2Nominal, m_Add2Gain, m_Add2Offset};
    case kCalcAdd3:
        return {m_Add3Nominal, m_Add3Gain, m_Add3Offset};
    case kCalcMul2:
        return {m_Mul2Nominal, m_Mul2Gain, m_Mul2Offset};
    case kCalcMul3:
        return {m_Mul3Nominal, m_Mul3Gain, m_Mul3Offset};
    case kCalcGMean:
        return {m_GMeanNominal, m_GMeanGain, m_GMeanOffset};
    case kCalcIntegral:
        return {m_IntegralNominal, m_IntegralGain, m_IntegralOffset};
    case kCalcActivePower:
        return {m_APowerNominal, m_APowerGain, m_APowerOffset};
    case kCalcReactivePower:
        return {m_RPowerNominal, m_RPowerGain, m_RPowerOffset};
    default:
        return {m_Nominal, m_Gain, m_Offset};
    }
}

double CCalcChannel::CodeToValue(double code) const {
    const ResultScale scale = GetResultScale();
    return scale.offset + code * scale.gain;
}

double CCalcChannel::CodeToPercent(double code) const {
    const ResultScale scale = GetResultScale();
    return scale.nominal == 0 ? 0 : CodeToValue(code) * 100 / scale.nominal;
}
