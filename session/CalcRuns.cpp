// The formulas of the calculated channels over a block of positions, their operands read ahead in runs: the
// codes or values each formula reads over the block come from one read of the session per group of channels
// read at the same positions (CalcOperandRuns), instead of one read per operand and sample through the
// session's view.

#include "session/CalcFormulas.h"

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

} // namespace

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
    for (std::int64_t j = 0; j < count; ++j) {
        const double x = first + static_cast<double>(begin + j);
        previous = out[j] =
            begin + j == 0 ? ComputeValueWith(operands, x, 0) : ComputeNextValueWith(operands, x, previous);
    }
}
