// The formulas of the calculated channels one sample at a time, reading the session sample by sample, and
// the conversion of a result into physical units and percent.

#include "session/calc/CalcFormulas.h"
#include "session/samples/SessionData.h"

namespace {

// The session as the formulas read it one sample at a time: nothing without one.
class SessionReads {
public:
    // Holds the pointer without owning it; with a null session every read below returns 0 instead
    // of reaching the session.
    explicit SessionReads(const CSessionData* session) : m_session(session) {}

    double SamplePeriod() const { return m_session ? m_session->GetSamplePeriod() : 0; }
    std::int64_t SampleCount() const { return m_session ? m_session->GetSampleCount() : 0; }
    double Code(int channel, double x) const { return m_session ? m_session->GetChannelCode(channel, x) : 0; }
    // Negative sample numbers read 0 without calling the session, so sample -3 gives 0 even when a
    // session is present.
    double CodeOfSample(int channel, std::int64_t sample) const {
        return sample < 0 ? 0 : Code(channel, static_cast<double>(sample));
    }
    double Value(int channel, double x) const {
        return m_session ? m_session->GetChannelValue(channel, x) : 0;
    }

private:
    const CSessionData* m_session;
};

} // namespace

// Wraps the session in a fresh reader on each call, so ComputeValueWith sees zeros when the
// channel has no session.
double CCalcChannel::ComputeValue(double x, double previous) {
    SessionReads reads(m_session);
    return ComputeValueWith(reads, x, previous);
}

double CCalcChannel::ComputeNextValue(double x, double previous) {
    SessionReads reads(m_session);
    return ComputeNextValueWith(reads, x, previous);
}

// For kCalcMean and kCalcRms, the window length from the sample period and that type's period,
// less one and floored at 0: a window of 5 gives 4, and a window of 0 gives 0. Every other type
// gives 0.
std::int64_t CCalcChannel::SamplesReadAhead() const {
    const double samplePeriod = SessionReads(m_session).SamplePeriod();
    switch (m_Type) {
    case kCalcMean:
        return std::max<std::int64_t>(calcformulas::WindowLength(samplePeriod, m_MeanPeriod) - 1, 0);
    case kCalcRms:
        return std::max<std::int64_t>(calcformulas::WindowLength(samplePeriod, m_RmsPeriod) - 1, 0);
    default:
        return 0;
    }
}

// FreeCache calls this, so both power types start a new build without their old running state.
void CCalcChannel::ResetPowerState() {
    m_activePower.Reset();
    m_reactivePower.Reset();
}

// Types 4 to 12 take their own triple, with the gain passed through ResultGainOf. Types 0 to 3,
// kCalcNone and any unlisted int use Nominal, Gain and Offset as stored.
CCalcChannel::ResultScale CCalcChannel::GetResultScale() const {
    switch (m_Type) {
    case kCalcArithmetic:
        return {m_ArithmeticNominal, ResultGainOf(m_ArithmeticGain), m_ArithmeticOffset};
    case kCalcAdd2:
        return {m_Add2Nominal, ResultGainOf(m_Add2Gain), m_Add2Offset};
    case kCalcAdd3:
        return {m_Add3Nominal, ResultGainOf(m_Add3Gain), m_Add3Offset};
    case kCalcMul2:
        return {m_Mul2Nominal, ResultGainOf(m_Mul2Gain), m_Mul2Offset};
    case kCalcMul3:
        return {m_Mul3Nominal, ResultGainOf(m_Mul3Gain), m_Mul3Offset};
    case kCalcGMean:
        return {m_GMeanNominal, ResultGainOf(m_GMeanGain), m_GMeanOffset};
    case kCalcIntegral:
        return {m_IntegralNominal, ResultGainOf(m_IntegralGain), m_IntegralOffset};
    case kCalcActivePower:
        return {m_APowerNominal, ResultGainOf(m_APowerGain), m_APowerOffset};
    case kCalcReactivePower:
        return {m_RPowerNominal, ResultGainOf(m_RPowerGain), m_RPowerOffset};
    default:
        return {m_Nominal, m_Gain, m_Offset};
    }
}

double CCalcChannel::CodeToValue(double code) const {
    const ResultScale scale = GetResultScale();
    // For example, offset 1, gain 0.5 and code 10 give 6.
    return scale.offset + code * scale.gain;
}

double CCalcChannel::CodeToPercent(double code) const {
    const ResultScale scale = GetResultScale();
    // A zero nominal yields 0 instead of dividing by it; a value of 6 with nominal 12 gives 50.
    return scale.nominal == 0 ? 0 : CodeToValue(code) * 100 / scale.nominal;
}
