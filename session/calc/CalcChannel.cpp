/*
 * Copies a calculated channel's definition between CCalcChannel's members and the plain
 * CalcChannelRecord, one field at a time, as listed by TAVIK_CALC_CHANNEL_FIELDS. It also fills a
 * record with the empty definition or the default one. Number fields convert by static_cast in
 * each direction, and text fields go through ReadTextField and WriteTextField. The default takes
 * display settings, calibration, name and unit from the session's channel 0 when there is a
 * session, and zeros them otherwise.
 */
#include "session/calc/CalcChannel.h"

#include "session/calc/CalcResultGain.h"
#include "session/samples/SessionData.h"

namespace {

// A new definition reads its source over 20 ms windows; the formulas with their own scale resolve their
// result to the finest resolution offered, and power is measured over periods of the 50 Hz mains.
constexpr int kDefaultPeriod = 20000;          // microseconds
constexpr double kDefaultBaseFrequency = 50.0; // Hz
// The session channel whose settings and calibration a default definition copies, and which it
// reads as its source.
constexpr int kTemplateChannel = 0;

// For a std::string member and a TextField field, both this template and the overload below match
// exactly. The plain overload wins that tie, so text fields never reach the static_cast.
template <typename Member, typename Field>
void LoadField(Member& member, const Field& field) {
    member = static_cast<Member>(field);
}
void LoadField(std::string& member, const TextField& field) {
    member = ReadTextField(field);
}

template <typename Field, typename Member>
void StoreField(Field& field, const Member& member) {
    field = static_cast<Field>(member);
}
void StoreField(TextField& field, const std::string& member) {
    WriteTextField(field, member);
}

} // namespace

BOOL CCalcChannel::SetRecord(const CalcChannelRecord* record) {
    if (!record)
        return FALSE;
// The list macro expands this once per field, assigning m_Name from record->Name.
#define TAVIK_LOAD_CALC_FIELD(ChannelType, RecordType, Name) LoadField(m_##Name, record->Name);
    TAVIK_CALC_CHANNEL_FIELDS(TAVIK_LOAD_CALC_FIELD)
#undef TAVIK_LOAD_CALC_FIELD
    return TRUE;
}

BOOL CCalcChannel::GetRecord(CalcChannelRecord* record) const {
    if (!record)
        return FALSE;
#define TAVIK_STORE_CALC_FIELD(ChannelType, RecordType, Name) StoreField(record->Name, m_##Name);
    TAVIK_CALC_CHANNEL_FIELDS(TAVIK_STORE_CALC_FIELD)
#undef TAVIK_STORE_CALC_FIELD
    return TRUE;
}

// The zero fill clears every field. Type is then set explicitly rather than left to the fill.
BOOL GetEmptyCalcChannelRecord(CalcChannelRecord* record) {
    if (!record)
        return FALSE;
    *record = CalcChannelRecord{};
    record->Type = kCalcNone;
    return TRUE;
}

BOOL GetDefaultCalcChannelRecord(const CSessionData* session, CalcChannelRecord* record) {
    if (!record)
        return FALSE;
    // Every field not set below (offsets of the own scales, ArithmeticB, operands, power channels) is 0.
    *record = CalcChannelRecord{};
    record->Source = kTemplateChannel;
    record->Type = kCalcCopy;
    record->Visible = 1;
    record->MeanPeriod = kDefaultPeriod;
    record->RmsPeriod = kDefaultPeriod;
    record->FncPeriod = kDefaultPeriod;

    // The nominal is read before the branch so the own-scale lambda below can use it. Without a
    // session it is 0.
    const double nominal = session ? session->GetChannelNominal(kTemplateChannel) : 0;
    if (session) {
        record->LineWidth = session->GetChannelLineWidth(kTemplateChannel);
        record->LineType = session->GetChannelLineType(kTemplateChannel);
        record->Color = static_cast<std::int32_t>(session->GetChannelColor(kTemplateChannel));
        record->KY = session->GetChannelKY(kTemplateChannel);
        record->KSeek = session->GetChannelKSeek(kTemplateChannel);
        record->Nominal = nominal;
        record->Gain = session->GetChannelGain(kTemplateChannel);
        record->Offset = session->GetChannelOffset(kTemplateChannel);
        WriteTextField(record->Name, session->GetChannelName(kTemplateChannel));
        WriteTextField(record->Unit, session->GetChannelUnit(kTemplateChannel));
    }

    // The formulas that convert with their own scale start at the source's 100 % and a fine resolution.
    const auto ownScale = [nominal](double& ownNominal, double& ownGain) {
        ownNominal = nominal;
        ownGain = kFinestResultGain;
    };
    ownScale(record->ArithmeticNominal, record->ArithmeticGain);
    ownScale(record->Add2Nominal, record->Add2Gain);
    ownScale(record->Add3Nominal, record->Add3Gain);
    ownScale(record->Mul2Nominal, record->Mul2Gain);
    ownScale(record->Mul3Nominal, record->Mul3Gain);
    ownScale(record->GMeanNominal, record->GMeanGain);
    ownScale(record->IntegralNominal, record->IntegralGain);
    ownScale(record->APowerNominal, record->APowerGain);
    ownScale(record->RPowerNominal, record->RPowerGain);

    // The formulas' multipliers start at 1. Their additive terms, such as ArithmeticB, stay 0 from
    // the zero fill.
    record->ArithmeticK = 1;
    record->Add2K1 = 1;
    record->Add2K2 = 1;
    record->Add3K1 = 1;
    record->Add3K2 = 1;
    record->Add3K3 = 1;
    record->Mul2K = 1;
    record->Mul3K = 1;
    record->GMeanK = 1;

    // Both the active and the reactive power formulas measure over periods of a 50 Hz base
    // frequency.
    record->APowerBaseFrequency = kDefaultBaseFrequency;
    record->RPowerBaseFrequency = kDefaultBaseFrequency;
    return TRUE;
}
