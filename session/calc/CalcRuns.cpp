// The formulas of the calculated channels over a block of positions, their operands read ahead in runs: the
// codes or values each formula reads over the block come from one read of the session per group of channels
// read at the same positions (CalcOperandRuns), instead of one read per operand and sample through the
// session's view.

#include "session/calc/CalcFormulas.h"

#include <cmath>

namespace {

// The samples trunc(x0 - delay) .. trunc(x1 - delay) the positions x0 .. x1 read delay samples earlier.
struct SampleSpan {
    std::int64_t from;
    std::int64_t to;

    SampleSpan(double x0, double x1, double delay)
        : from(SampleIndexOf(x0 - delay)), to(SampleIndexOf(x1 - delay) + 1) {}
};

// The samples the windows of a running mean or RMS take in over the positions x0 .. x1, and those they let go
// when the window is too long for the channel to keep its codes.
void ReadWindowsAhead(CalcOperandRuns& operands, int channel, int period, double x0, double x1) {
    const std::int64_t count = operands.SampleCount();
    const std::int64_t n = calcformulas::WindowLength(operands.SamplePeriod(), period);
    if (n <= 1) {
        const SampleSpan span(x0, x1, 0);
        operands.RequestCodes({channel}, span.from, span.to);
        return;
    }
    const calcformulas::CalcWindow before(SampleIndexOf(x0 - 1), n, count);
    const calcformulas::CalcWindow last(SampleIndexOf(x1), n, count);
    operands.RequestCodes({channel}, before.hi, last.hi);
    if (n > RunningCodes::kCapacity)
        operands.RequestCodes({channel}, before.lo, last.lo);
}

// The positions first + begin + j of a block (j < count) as the offsets of their samples from the first
// one's, shifted delay samples earlier.
class BlockSamples {
public:
    BlockSamples(double first, std::int64_t begin, std::int64_t count, double delay = 0)
        : m_first(first), m_begin(begin), m_count(count), m_delay(delay), m_from(Reckoned(0)),
          m_to(Reckoned(count - 1) + 1), m_inStep(IsInStep()) {}

    std::int64_t Count() const { return m_count; }
    // The sample the position reads, as the sample-by-sample forms reckon it.
    std::int64_t Sample(std::int64_t j) const { return m_from + Offset(j); }
    std::int64_t Offset(std::int64_t j) const { return m_inStep ? j : Reckoned(j) - m_from; }
    // The held run of a channel's codes or values over the block's samples; nullptr when not all are held.
    const double* Run(const CalcOperandRuns& operands, int channel, bool values) const {
        return operands.HeldRun(channel, values, m_from, m_to);
    }

private:
    // Below this every sum of a whole position and a quarter is exact in a double.
    static constexpr double kExactLimit = 0x1p50;

    std::int64_t Reckoned(std::int64_t j) const {
        return SampleIndexOf(m_first + static_cast<double>(m_begin + j) - m_delay);
    }
    // Whether position j reads the sample j after the first's: the positions and their shift are whole
    // numbers and quarters (a whole start, a quarter period), every one exact, none before the recording.
    bool IsInStep() const {
        const double last = m_first + static_cast<double>(m_begin + m_count);
        return m_first == std::trunc(m_first) && m_delay * 4 == std::trunc(m_delay * 4) &&
               m_first + static_cast<double>(m_begin) - m_delay >= 0 && last < kExactLimit &&
               m_delay < kExactLimit;
    }

    double m_first;
    std::int64_t m_begin;
    std::int64_t m_count;
    double m_delay;
    std::int64_t m_from;
    std::int64_t m_to;
    bool m_inStep;
};

// out[j] = formula(the operands' items at the sample of position j), for every position of the block; false
// when an operand's run is not held.
template <typename Formula, typename... Runs>
bool ApplyToBlock(const BlockSamples& at, double* out, Formula formula, Runs... runs) {
    if ((!runs || ...))
        return false;
    for (std::int64_t j = 0; j < at.Count(); ++j) {
        const std::int64_t k = at.Offset(j);
        out[j] = formula(runs[k]...);
    }
    return true;
}

// The mean power of every position of the block, the voltage read delay samples earlier.
bool PowerOfBlock(const CalcOperandRuns& operands, PowerRing& ring, double first, std::int64_t begin,
                  std::int64_t count, int voltage, int current, double frequency, std::int64_t periodSamples,
                  double delay, double gain, double* out) {
    const BlockSamples at(first, begin, count);
    const BlockSamples delayed(first, begin, count, delay);
    const double* voltages = delayed.Run(operands, voltage, true);
    const double* currents = at.Run(operands, current, true);
    if (!voltages || !currents)
        return false;
    const double samplePeriod = operands.SamplePeriod();
    const double inverseGain = calcformulas::InverseGain(gain);
    for (std::int64_t j = 0; j < count; ++j)
        out[j] = calcformulas::PowerOfSample(ring, at.Sample(j), samplePeriod, voltages[delayed.Offset(j)],
                                             currents[at.Offset(j)], frequency, periodSamples, inverseGain);
    return true;
}

} // namespace

bool CCalcChannel::ComputeBlock(const CalcOperandRuns& operands, double first, std::int64_t begin,
                                std::int64_t count, double previous, double* out) {
    using calcformulas::InverseGain;
    const BlockSamples at(first, begin, count);
    const auto values = [&](int channel) { return at.Run(operands, channel, true); };
    switch (m_Type) {
    case kCalcCopy:
        return ApplyToBlock(
            at, out, [](double code) { return code; }, at.Run(operands, m_Source, false));
    case kCalcArithmetic: {
        const double k = m_ArithmeticK;
        const double b = m_ArithmeticB;
        const double inverseGain = InverseGain(m_ArithmeticGain);
        return ApplyToBlock(
            at, out, [=](double value) { return calcformulas::Arithmetic(k, b, inverseGain, value); },
            values(m_Source));
    }
    case kCalcAdd2: {
        const double k1 = m_Add2K1;
        const double k2 = m_Add2K2;
        const double inverseGain = InverseGain(m_Add2Gain);
        return ApplyToBlock(
            at, out, [=](double a, double b) { return calcformulas::Sum2(k1, k2, inverseGain, a, b); },
            values(m_Source), values(m_Add2Operand2));
    }
    case kCalcAdd3: {
        const double k1 = m_Add3K1;
        const double k2 = m_Add3K2;
        const double k3 = m_Add3K3;
        const double inverseGain = InverseGain(m_Add3Gain);
        return ApplyToBlock(
            at, out,
            [=](double a, double b, double c) {
                return calcformulas::Sum3(k1, k2, k3, inverseGain, a, b, c);
            },
            values(m_Source), values(m_Add3Operand2), values(m_Add3Operand3));
    }
    case kCalcMul2: {
        const double k = m_Mul2K;
        const double inverseGain = InverseGain(m_Mul2Gain);
        return ApplyToBlock(
            at, out, [=](double a, double b) { return calcformulas::Product2(k, inverseGain, a, b); },
            values(m_Source), values(m_Mul2Operand2));
    }
    case kCalcMul3: {
        const double k = m_Mul3K;
        const double inverseGain = InverseGain(m_Mul3Gain);
        return ApplyToBlock(
            at, out,
            [=](double a, double b, double c) { return calcformulas::Product3(k, inverseGain, a, b, c); },
            values(m_Source), values(m_Mul3Operand2), values(m_Mul3Operand3));
    }
    case kCalcGMean: {
        const double k = m_GMeanK;
        const double inverseGain = InverseGain(m_GMeanGain);
        return ApplyToBlock(
            at, out, [=](double a, double b) { return calcformulas::GeometricMean(k, inverseGain, a, b); },
            values(m_Source), values(m_GMeanOperand2));
    }
    case kCalcIntegral: {
        const double samplePeriod = operands.SamplePeriod();
        const double inverseGain = InverseGain(m_IntegralGain);
        if (samplePeriod <= 0)
            return false;
        return ApplyToBlock(
            at, out,
            [&](double value) {
                return previous = calcformulas::IntegralStep(previous, value, samplePeriod, inverseGain);
            },
            values(m_Source));
    }
    case kCalcActivePower: {
        const std::int64_t periodSamples =
            calcformulas::SamplesPerPeriod(operands.SamplePeriod(), m_APowerBaseFrequency);
        if (periodSamples <= 1)
            return false;
        return PowerOfBlock(operands, m_activePower, first, begin, count, m_APowerVoltageChannel,
                            m_APowerCurrentChannel, m_APowerBaseFrequency, periodSamples, 0, m_APowerGain,
                            out);
    }
    case kCalcReactivePower: {
        const std::int64_t periodSamples =
            calcformulas::SamplesPerPeriod(operands.SamplePeriod(), m_RPowerBaseFrequency);
        const double quarter = calcformulas::QuarterPeriod(periodSamples);
        if (periodSamples <= 1 || quarter <= 1)
            return false;
        return PowerOfBlock(operands, m_reactivePower, first, begin, count, m_RPowerVoltageChannel,
                            m_RPowerCurrentChannel, m_RPowerBaseFrequency, periodSamples, quarter,
                            m_RPowerGain, out);
    }
    default:
        return false;
    }
}

void CCalcChannel::RequestOperands(CalcOperandRuns& operands, double x0, double x1) const {
    const SampleSpan at(x0, x1, 0);
    const int source = m_Source;
    switch (m_Type) {
    case kCalcCopy:
        operands.RequestCodes({source}, at.from, at.to);
        return;
    case kCalcMean:
        ReadWindowsAhead(operands, source, m_MeanPeriod, x0, x1);
        return;
    case kCalcRms:
        ReadWindowsAhead(operands, source, m_RmsPeriod, x0, x1);
        return;
    case kCalcLowPass:
        operands.RequestCodes({source}, SampleSpan(x0, x1, 1).from, at.to);
        return;
    case kCalcArithmetic:
    case kCalcIntegral:
        operands.RequestValues({source}, at.from, at.to);
        return;
    case kCalcAdd2:
        operands.RequestValues({source, m_Add2Operand2}, at.from, at.to);
        return;
    case kCalcAdd3:
        operands.RequestValues({source, m_Add3Operand2, m_Add3Operand3}, at.from, at.to);
        return;
    case kCalcMul2:
        operands.RequestValues({source, m_Mul2Operand2}, at.from, at.to);
        return;
    case kCalcMul3:
        operands.RequestValues({source, m_Mul3Operand2, m_Mul3Operand3}, at.from, at.to);
        return;
    case kCalcGMean:
        operands.RequestValues({source, m_GMeanOperand2}, at.from, at.to);
        return;
    case kCalcActivePower:
        operands.RequestValues({m_APowerVoltageChannel, m_APowerCurrentChannel}, at.from, at.to);
        return;
    case kCalcReactivePower: {
        const std::int64_t period =
            calcformulas::SamplesPerPeriod(operands.SamplePeriod(), m_RPowerBaseFrequency);
        const SampleSpan delayed(x0, x1, calcformulas::QuarterPeriod(period));
        // One group over both, so that the records of the voltage a quarter period back and of the current
        // are read once.
        operands.RequestValues({m_RPowerVoltageChannel, m_RPowerCurrentChannel}, delayed.from, at.to);
        return;
    }
    default:
        return;
    }
}

void CCalcChannel::ComputeRun(double first, std::int64_t begin, std::int64_t count, double previous,
                              double* out) {
    if (count <= 0)
        return;
    if (begin == 0)
        m_operandRuns.Restart(m_session);
    m_operandRuns.BeginBlock();
    RequestOperands(m_operandRuns, first + static_cast<double>(begin),
                    first + static_cast<double>(begin + count - 1));
    m_operandRuns.ReadRequested();
    ComputeRun(m_operandRuns, first, begin, count, previous, out);
}

void CCalcChannel::ComputeRun(CalcOperandRuns& operands, double first, std::int64_t begin, std::int64_t count,
                              double previous, double* out) {
    if (begin > 0 && ComputeBlock(operands, first, begin, count, previous, out))
        return;
    for (std::int64_t j = 0; j < count; ++j) {
        const double x = first + static_cast<double>(begin + j);
        previous = out[j] =
            begin + j == 0 ? ComputeValueWith(operands, x, 0) : ComputeNextValueWith(operands, x, previous);
    }
}
