#pragma once

// The formulas of the calculated channels, written once for every way their operands are read: Reads answers
// the sample period and count of the session, and the code or value of a channel at a position (trunc(x)) or
// at a sample index, 0 outside the recording. CalcFormulas.cpp reads one sample at a time through the
// session; CalcRuns.cpp reads each operand of a block of positions as one run before the formulas take it.

#include "session/calc/CalcChannel.h"
#include "session/calc/CalcResultGain.h"
#include "session/calc/RunningCodes.h"
#include "session/samples/SampleIndex.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <stdexcept>

namespace calcformulas {

// The resolution of a result is its type's gain (ResultGainOf: a gain of 0 stands for the finest one).
inline double InverseGain(double gain) {
    return 1.0 / ResultGainOf(gain);
}

// How many samples of period samplePeriod fit in span (both in microseconds), truncated; 0 when none or when
// no index could hold the count.
inline std::int64_t SamplesIn(double span, double samplePeriod) {
    return std::max<std::int64_t>(SampleIndexOf(span / samplePeriod), 0);
}

// The results of the types that weigh their operands' values at one position, the inverse gain taken by the
// caller (InverseGain).
inline double Arithmetic(double k, double b, double inverseGain, double value) {
    return (k * value + b) * inverseGain;
}
inline double Sum2(double k1, double k2, double inverseGain, double first, double second) {
    return (k1 * first + k2 * second) * inverseGain;
}
inline double Sum3(double k1, double k2, double k3, double inverseGain, double first, double second,
                   double third) {
    return (k1 * first + k2 * second + k3 * third) * inverseGain;
}
inline double Product2(double k, double inverseGain, double first, double second) {
    return k * first * second * inverseGain;
}
inline double Product3(double k, double inverseGain, double first, double second, double third) {
    return k * first * second * third * inverseGain;
}
inline double GeometricMean(double k, double inverseGain, double first, double second) {
    return k * std::sqrt(first * first + second * second) * inverseGain;
}
// The running integral of a value, in value-seconds, one sample of samplePeriod microseconds on.
inline double IntegralStep(double previous, double value, double samplePeriod, double inverseGain) {
    return previous + value * samplePeriod / 1e6 * inverseGain;
}

// The samples in one period of the base frequency; 0 when there is no period.
inline std::int64_t SamplesPerPeriod(double samplePeriod, double frequency) {
    if (samplePeriod <= 0 || frequency <= 0)
        return 0;
    return SamplesIn(1e6 / frequency, samplePeriod);
}

// The samples of a running mean or RMS window of period microseconds; 0 without a sample period.
inline std::int64_t WindowLength(double samplePeriod, int period) {
    return samplePeriod > 0 ? SamplesIn(period, samplePeriod) : 0;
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

// A running mean (or RMS) at x over period microseconds, directly or moved on from the result at x - 1.
// The sequential form takes the previous window's sum back from its result and length, drops the samples
// that left it and adds those that entered, so it agrees with the direct form wherever the window is cut.
// Both keep the codes of the window in codes, from which the sequential form takes the samples that leave.
template <typename Reads>
class RunningWindow {
public:
    RunningWindow(Reads& reads, int channel, int period, bool rms, RunningCodes& codes)
        : m_reads(reads), m_channel(channel), m_rms(rms), m_codes(codes) {
        const double samplePeriod = reads.SamplePeriod();
        m_hasPeriod = samplePeriod > 0;
        m_length = WindowLength(samplePeriod, period);
        m_count = reads.SampleCount();
    }

    double Direct(double x) {
        if (!m_hasPeriod)
            return 0;
        if (m_length <= 1)
            return m_reads.Code(m_channel, x);
        const CalcWindow window(SampleIndexOf(x), m_length, m_count);
        if (window.IsEmpty())
            return m_reads.Code(m_channel, x);
        if (!m_codes.Restart(m_channel, window.lo, m_length))
            return Result(SumOfTerms(window.lo, window.hi) / window.Length());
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
            const double sum = previousSum - SumOfTerms(before.lo, now.lo) + SumOfTerms(before.hi, now.hi);
            return Result(sum / now.Length());
        }
        double leaving = 0;
        for (std::int64_t sample = before.lo; sample < now.lo; ++sample)
            leaving += Term(m_codes.Code(sample));
        return Result((previousSum - leaving + AddEntering(now.hi)) / now.Length());
    }

private:
    double Term(double code) const { return m_rms ? code * code : code; }

    // The sum of the terms of samples lo .. hi - 1.
    double SumOfTerms(std::int64_t lo, std::int64_t hi) {
        double sum = 0;
        for (std::int64_t sample = lo; sample < hi; ++sample)
            sum += Term(m_reads.CodeOfSample(m_channel, sample));
        return sum;
    }

    // Reads the codes of the samples from the end of codes up to hi, keeps them, and answers the sum of
    // their terms.
    double AddEntering(std::int64_t hi) {
        double sum = 0;
        for (std::int64_t sample = m_codes.End(); sample < hi; ++sample) {
            const double code = m_reads.CodeOfSample(m_channel, sample);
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

    Reads& m_reads;
    int m_channel;
    bool m_rms;
    RunningCodes& m_codes;
    bool m_hasPeriod = false;
    std::int64_t m_length = 0;
    std::int64_t m_count = 0;
};

// The mean of voltage x current over the last base period ending at sample, this sample's energy taken into
// the ring; 0 while that mean is zero or negative, or when no ring of one period can be kept.
inline double PowerOfSample(PowerRing& ring, std::int64_t sample, double samplePeriod, double voltage,
                            double current, double frequency, std::int64_t periodSamples,
                            double inverseGain) {
    const double energy = samplePeriod * voltage * current / 1e6;
    double lastPeriodEnergy = 0;
    try {
        if (!ring.Advance(sample, energy, static_cast<std::size_t>(periodSamples), &lastPeriodEnergy))
            return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    } catch (const std::length_error&) {
        return 0;
    }
    return lastPeriodEnergy > 0 ? frequency * lastPeriodEnergy * inverseGain : 0;
}

// The same at x, the voltage read delay samples earlier.
template <typename Reads>
double MeanPowerOverPeriod(Reads& reads, PowerRing& ring, double x, int voltage, int current,
                           double frequency, std::int64_t periodSamples, double delay, double gain) {
    return PowerOfSample(ring, SampleIndexOf(x), reads.SamplePeriod(), reads.Value(voltage, x - delay),
                         reads.Value(current, x), frequency, periodSamples, InverseGain(gain));
}

// The quarter of a period by which the reactive power reads its voltage earlier.
inline double QuarterPeriod(std::int64_t periodSamples) {
    return static_cast<double>(periodSamples) * 0.25;
}

} // namespace calcformulas

template <typename Reads>
double CCalcChannel::ComputeValueWith(Reads& reads, double x, double previous) {
    switch (m_Type) {
    case kCalcMean:
        return calcformulas::RunningWindow(reads, m_Source, m_MeanPeriod, false, m_runningCodes).Direct(x);
    case kCalcRms:
        return calcformulas::RunningWindow(reads, m_Source, m_RmsPeriod, true, m_runningCodes).Direct(x);
    default:
        return ComputeNextValueWith(reads, x, previous);
    }
}

template <typename Reads>
double CCalcChannel::ComputeNextValueWith(Reads& reads, double x, double previous) {
    using calcformulas::InverseGain;
    switch (m_Type) {
    case kCalcCopy:
        return reads.Code(m_Source, x);
    case kCalcMean:
        return calcformulas::RunningWindow(reads, m_Source, m_MeanPeriod, false, m_runningCodes)
            .Next(x, previous);
    case kCalcRms:
        return calcformulas::RunningWindow(reads, m_Source, m_RmsPeriod, true, m_runningCodes)
            .Next(x, previous);
    case kCalcLowPass: {
        // The bilinear one-pole low-pass filter. Both inputs are read as every channel is, at trunc of their
        // position: the one at x - 1 is sample 0 while x is below 1 (trunc(-0.5) is 0), and reads as 0 only
        // from x = 0 down, before the first sample.
        const double samplePeriod = reads.SamplePeriod();
        if (samplePeriod <= 0 || m_FncPeriod <= 0)
            return 0;
        const double omega = 6.2832 * samplePeriod / m_FncPeriod;
        const double a = omega / (omega + 2);
        return a * reads.CodeOfSample(m_Source, SampleIndexOf(x)) +
               a * reads.CodeOfSample(m_Source, SampleIndexOf(x - 1)) + (1 - 2 * a) * previous;
    }
    case kCalcArithmetic:
        return calcformulas::Arithmetic(m_ArithmeticK, m_ArithmeticB, InverseGain(m_ArithmeticGain),
                                        reads.Value(m_Source, x));
    case kCalcAdd2:
        return calcformulas::Sum2(m_Add2K1, m_Add2K2, InverseGain(m_Add2Gain), reads.Value(m_Source, x),
                                  reads.Value(m_Add2Operand2, x));
    case kCalcAdd3:
        return calcformulas::Sum3(m_Add3K1, m_Add3K2, m_Add3K3, InverseGain(m_Add3Gain),
                                  reads.Value(m_Source, x), reads.Value(m_Add3Operand2, x),
                                  reads.Value(m_Add3Operand3, x));
    case kCalcMul2:
        return calcformulas::Product2(m_Mul2K, InverseGain(m_Mul2Gain), reads.Value(m_Source, x),
                                      reads.Value(m_Mul2Operand2, x));
    case kCalcMul3:
        return calcformulas::Product3(m_Mul3K, InverseGain(m_Mul3Gain), reads.Value(m_Source, x),
                                      reads.Value(m_Mul3Operand2, x), reads.Value(m_Mul3Operand3, x));
    case kCalcGMean:
        return calcformulas::GeometricMean(m_GMeanK, InverseGain(m_GMeanGain), reads.Value(m_Source, x),
                                           reads.Value(m_GMeanOperand2, x));
    case kCalcIntegral: {
        const double samplePeriod = reads.SamplePeriod();
        if (samplePeriod <= 0)
            return 0;
        return calcformulas::IntegralStep(previous, reads.Value(m_Source, x), samplePeriod,
                                          InverseGain(m_IntegralGain));
    }
    case kCalcActivePower: {
        const std::int64_t periodSamples =
            calcformulas::SamplesPerPeriod(reads.SamplePeriod(), m_APowerBaseFrequency);
        if (periodSamples <= 1)
            return 0;
        return calcformulas::MeanPowerOverPeriod(reads, m_activePower, x, m_APowerVoltageChannel,
                                                 m_APowerCurrentChannel, m_APowerBaseFrequency, periodSamples,
                                                 0, m_APowerGain);
    }
    case kCalcReactivePower: {
        // As the active power with the voltage a quarter period earlier, shifted by 90 degrees against the
        // current.
        const std::int64_t periodSamples =
            calcformulas::SamplesPerPeriod(reads.SamplePeriod(), m_RPowerBaseFrequency);
        const double quarter = calcformulas::QuarterPeriod(periodSamples);
        if (periodSamples <= 1 || quarter <= 1)
            return 0;
        return calcformulas::MeanPowerOverPeriod(reads, m_reactivePower, x, m_RPowerVoltageChannel,
                                                 m_RPowerCurrentChannel, m_RPowerBaseFrequency, periodSamples,
                                                 quarter, m_RPowerGain);
    }
    default:
        return 0;
    }
}
