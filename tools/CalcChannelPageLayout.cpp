/*
 * Builds, as constant tables, the description of each calculated channel type's page: which
 * operand combos and number edits it has, and which CTavikDoc getter and setter each of them
 * reaches. Each number field comes from one of four templates, which bind a getter and setter pair
 * into captureless lambdas that turn into the field's plain function pointers. Two of those
 * templates show a stored period in another unit through the converters at the end of the file.
 * The type code indexes kLayouts, and CalcPageLayoutOf sends any code outside that table to the
 * unknown page.
 */
#include "tools/CalcChannelPageLayout.h"

#include "resources/dialogs/DialogIds.h"
#include "session/calc/CalcResultGain.h"
#include "session/document/TavikDoc.h"
#include "session/samples/SaturatingInt32.h"

#include <cmath>

namespace {

using DoubleGetter = double (CTavikDoc::*)(int) const;
using DoubleSetter = void (CTavikDoc::*)(int, double);
using IntGetter = int (CTavikDoc::*)(int) const;
using IntSetter = void (CTavikDoc::*)(int, int);

// Tool tips shared by several types' fields, so that a combo or edit with the same role reads the
// same on every page that has it.
constexpr const char* kSecondOperand = "Второй операнд";
constexpr const char* kThirdOperand = "Третий операнд";
constexpr const char* kVoltageChannel = "Канал Напряжение";
constexpr const char* kCurrentChannel = "Канала Ток";
constexpr const char* kNominal = "Номинальное значение сигнала";
constexpr const char* kBaseFrequency = "Базовая частота, Гц";
constexpr const char* kGain = "Цена единицы кода";

// A number stored as the edit shows it.
template <DoubleGetter Get, DoubleSetter Set>
constexpr CalcPageNumberField Plain(int editId, int spinId, const char* toolTip) {
    // Get and Set are template arguments, so the lambdas capture nothing and each converts to the
    // plain function pointer the field holds; every getter and setter pair gets its own
    // instantiation.
    return {editId, spinId, [](const CTavikDoc& document, int index) { return (document.*Get)(index); },
            [](CTavikDoc& document, int index, double value) { (document.*Set)(index, value); }, toolTip};
}

// The value of one result code of a type with a scale of its own, down to the finest resolution offered,
// 0.0001 of the type's unit, which a gain of 0 stands for as well: a 0, typed or found in the slot, is shown
// and stored as the gain the results are computed with.
template <DoubleGetter Get, DoubleSetter Set>
constexpr CalcPageNumberField Gain() {
    // Every gain field uses the same edit and spin ids and the same tool tip, whatever its type,
    // and ResultGainOf is applied on the way in as well as on the way out.
    CalcPageNumberField field = {
        IDC_CALC_PAGE_GAIN, IDC_CALC_PAGE_GAIN_SPIN,
        [](const CTavikDoc& document, int index) { return ResultGainOf((document.*Get)(index)); },
        [](CTavikDoc& document, int index, double value) { (document.*Set)(index, ResultGainOf(value)); },
        kGain};
    // Four decimals and a step of kFinestResultGain let the edit show, and the spin reach, the
    // finest gain, which the default two decimals and step of 0.01 could not show.
    field.Decimals = 4;
    field.Step = kFinestResultGain;
    return field;
}

// A period held in the slot as whole microseconds, shown in milliseconds on the first number edit:
// a stored 2010 shows as 2.01, and a typed 2.01 stores 2010. With the default two decimals, one
// spin step is 10 microseconds.
template <IntGetter Get, IntSetter Set>
constexpr CalcPageNumberField Milliseconds(const char* toolTip) {
    return {IDC_CALC_PAGE_NUMBER1, IDC_CALC_PAGE_SPIN1,
            [](const CTavikDoc& document, int index) { return PeriodToMilliseconds((document.*Get)(index)); },
            [](CTavikDoc& document, int index, double value) {
                (document.*Set)(index, MillisecondsToPeriod(value));
            },
            toolTip};
}

// A period held in microseconds, shown as a frequency in Hz on the first number edit: a stored
// 20000 shows as 50, and a typed 50 stores 20000. The default two decimals apply to the frequency,
// not to the period.
template <IntGetter Get, IntSetter Set>
constexpr CalcPageNumberField Frequency(const char* toolTip) {
    return {IDC_CALC_PAGE_NUMBER1, IDC_CALC_PAGE_SPIN1,
            [](const CTavikDoc& document, int index) { return PeriodToFrequency((document.*Get)(index)); },
            [](CTavikDoc& document, int index, double value) {
                (document.*Set)(index, FrequencyToPeriod(value));
            },
            toolTip};
}

// The averaging, RMS and filter types each have one number on the first edit and no operand combo.
constexpr CalcPageNumberField kMeanNumbers[] = {
    Milliseconds<&CTavikDoc::GetCalcChannelMeanPeriod, &CTavikDoc::SetCalcChannelMeanPeriod>(
        "Период усреднения, мс"),
};

constexpr CalcPageNumberField kRmsNumbers[] = {
    Milliseconds<&CTavikDoc::GetCalcChannelRmsPeriod, &CTavikDoc::SetCalcChannelRmsPeriod>(
        "Период действующего значения, мс"),
};

constexpr CalcPageNumberField kFncNumbers[] = {
    Frequency<&CTavikDoc::GetCalcChannelFncPeriod, &CTavikDoc::SetCalcChannelFncPeriod>(
        "Частота фильтра, Гц"),
};

// The arithmetic type has no operand combo: k, b and the nominal take the first three edits in
// order, and the gain takes its own edit.
constexpr CalcPageNumberField kArithmeticNumbers[] = {
    Plain<&CTavikDoc::GetCalcChannelArithmeticK, &CTavikDoc::SetCalcChannelArithmeticK>(
        IDC_CALC_PAGE_NUMBER1, IDC_CALC_PAGE_SPIN1, "Коэффициент k"),
    Plain<&CTavikDoc::GetCalcChannelArithmeticB, &CTavikDoc::SetCalcChannelArithmeticB>(
        IDC_CALC_PAGE_NUMBER2, IDC_CALC_PAGE_SPIN2, "Слагаемое b"),
    Plain<&CTavikDoc::GetCalcChannelArithmeticNominal, &CTavikDoc::SetCalcChannelArithmeticNominal>(
        IDC_CALC_PAGE_NUMBER3, IDC_CALC_PAGE_SPIN3, kNominal),
    Gain<&CTavikDoc::GetCalcChannelArithmeticGain, &CTavikDoc::SetCalcChannelArithmeticGain>(),
};

// The combos name only the second and third operands, because the first operand is the sheet's
// source, which is how the preview's SourceChannels reads these types too.
constexpr CalcPageChannelField kAdd2Channels[] = {
    {IDC_CALC_PAGE_CHANNEL1, &CTavikDoc::GetCalcChannelAdd2Operand2, &CTavikDoc::SetCalcChannelAdd2Operand2,
     kSecondOperand},
};

// The nominal takes the edit after the coefficients, so its id moves with the type: the third edit
// here, the fourth for the three-operand sum, and the second for the products and the geometric
// mean.
constexpr CalcPageNumberField kAdd2Numbers[] = {
    Plain<&CTavikDoc::GetCalcChannelAdd2K1, &CTavikDoc::SetCalcChannelAdd2K1>(
        IDC_CALC_PAGE_NUMBER1, IDC_CALC_PAGE_SPIN1, "Коэффициент k1"),
    Plain<&CTavikDoc::GetCalcChannelAdd2K2, &CTavikDoc::SetCalcChannelAdd2K2>(
        IDC_CALC_PAGE_NUMBER2, IDC_CALC_PAGE_SPIN2, "Коэффициент k2"),
    Plain<&CTavikDoc::GetCalcChannelAdd2Nominal, &CTavikDoc::SetCalcChannelAdd2Nominal>(
        IDC_CALC_PAGE_NUMBER3, IDC_CALC_PAGE_SPIN3, kNominal),
    Gain<&CTavikDoc::GetCalcChannelAdd2Gain, &CTavikDoc::SetCalcChannelAdd2Gain>(),
};

constexpr CalcPageChannelField kAdd3Channels[] = {
    {IDC_CALC_PAGE_CHANNEL1, &CTavikDoc::GetCalcChannelAdd3Operand2, &CTavikDoc::SetCalcChannelAdd3Operand2,
     kSecondOperand},
    {IDC_CALC_PAGE_CHANNEL2, &CTavikDoc::GetCalcChannelAdd3Operand3, &CTavikDoc::SetCalcChannelAdd3Operand3,
     kThirdOperand},
};

constexpr CalcPageNumberField kAdd3Numbers[] = {
    Plain<&CTavikDoc::GetCalcChannelAdd3K1, &CTavikDoc::SetCalcChannelAdd3K1>(
        IDC_CALC_PAGE_NUMBER1, IDC_CALC_PAGE_SPIN1, "Коэффициент k1"),
    Plain<&CTavikDoc::GetCalcChannelAdd3K2, &CTavikDoc::SetCalcChannelAdd3K2>(
        IDC_CALC_PAGE_NUMBER2, IDC_CALC_PAGE_SPIN2, "Коэффициент k2"),
    Plain<&CTavikDoc::GetCalcChannelAdd3K3, &CTavikDoc::SetCalcChannelAdd3K3>(
        IDC_CALC_PAGE_NUMBER3, IDC_CALC_PAGE_SPIN3, "Коэффициент k3"),
    Plain<&CTavikDoc::GetCalcChannelAdd3Nominal, &CTavikDoc::SetCalcChannelAdd3Nominal>(
        IDC_CALC_PAGE_NUMBER4, IDC_CALC_PAGE_SPIN4, kNominal),
    Gain<&CTavikDoc::GetCalcChannelAdd3Gain, &CTavikDoc::SetCalcChannelAdd3Gain>(),
};

constexpr CalcPageChannelField kMul2Channels[] = {
    {IDC_CALC_PAGE_CHANNEL1, &CTavikDoc::GetCalcChannelMul2Operand2, &CTavikDoc::SetCalcChannelMul2Operand2,
     kSecondOperand},
};

constexpr CalcPageNumberField kMul2Numbers[] = {
    Plain<&CTavikDoc::GetCalcChannelMul2K, &CTavikDoc::SetCalcChannelMul2K>(
        IDC_CALC_PAGE_NUMBER1, IDC_CALC_PAGE_SPIN1, "Коэффициент k"),
    Plain<&CTavikDoc::GetCalcChannelMul2Nominal, &CTavikDoc::SetCalcChannelMul2Nominal>(
        IDC_CALC_PAGE_NUMBER2, IDC_CALC_PAGE_SPIN2, kNominal),
    Gain<&CTavikDoc::GetCalcChannelMul2Gain, &CTavikDoc::SetCalcChannelMul2Gain>(),
};

constexpr CalcPageChannelField kMul3Channels[] = {
    {IDC_CALC_PAGE_CHANNEL1, &CTavikDoc::GetCalcChannelMul3Operand2, &CTavikDoc::SetCalcChannelMul3Operand2,
     kSecondOperand},
    {IDC_CALC_PAGE_CHANNEL2, &CTavikDoc::GetCalcChannelMul3Operand3, &CTavikDoc::SetCalcChannelMul3Operand3,
     kThirdOperand},
};

// The three-operand product keeps a single k, whereas the three-operand sum has one coefficient
// for each operand.
constexpr CalcPageNumberField kMul3Numbers[] = {
    Plain<&CTavikDoc::GetCalcChannelMul3K, &CTavikDoc::SetCalcChannelMul3K>(
        IDC_CALC_PAGE_NUMBER1, IDC_CALC_PAGE_SPIN1, "Коэффициент k"),
    Plain<&CTavikDoc::GetCalcChannelMul3Nominal, &CTavikDoc::SetCalcChannelMul3Nominal>(
        IDC_CALC_PAGE_NUMBER2, IDC_CALC_PAGE_SPIN2, kNominal),
    Gain<&CTavikDoc::GetCalcChannelMul3Gain, &CTavikDoc::SetCalcChannelMul3Gain>(),
};

constexpr CalcPageChannelField kGMeanChannels[] = {
    {IDC_CALC_PAGE_CHANNEL1, &CTavikDoc::GetCalcChannelGMeanOperand2, &CTavikDoc::SetCalcChannelGMeanOperand2,
     kSecondOperand},
};

constexpr CalcPageNumberField kGMeanNumbers[] = {
    Plain<&CTavikDoc::GetCalcChannelGMeanK, &CTavikDoc::SetCalcChannelGMeanK>(
        IDC_CALC_PAGE_NUMBER1, IDC_CALC_PAGE_SPIN1, "Коэффициент k"),
    Plain<&CTavikDoc::GetCalcChannelGMeanNominal, &CTavikDoc::SetCalcChannelGMeanNominal>(
        IDC_CALC_PAGE_NUMBER2, IDC_CALC_PAGE_SPIN2, kNominal),
    Gain<&CTavikDoc::GetCalcChannelGMeanGain, &CTavikDoc::SetCalcChannelGMeanGain>(),
};

// The power types name their voltage and current channels themselves and ignore the source; the
// sheet disables its source combo when the type is changed to one of them.
constexpr CalcPageChannelField kAPowerChannels[] = {
    {IDC_CALC_PAGE_CHANNEL1, &CTavikDoc::GetCalcChannelAPowerVoltageChannel,
     &CTavikDoc::SetCalcChannelAPowerVoltageChannel, kVoltageChannel},
    {IDC_CALC_PAGE_CHANNEL2, &CTavikDoc::GetCalcChannelAPowerCurrentChannel,
     &CTavikDoc::SetCalcChannelAPowerCurrentChannel, kCurrentChannel},
};

// The base frequency is stored as typed, with Plain, unlike the filter's frequency, which is
// converted to a period.
constexpr CalcPageNumberField kAPowerNumbers[] = {
    Plain<&CTavikDoc::GetCalcChannelAPowerBaseFrequency, &CTavikDoc::SetCalcChannelAPowerBaseFrequency>(
        IDC_CALC_PAGE_NUMBER1, IDC_CALC_PAGE_SPIN1, kBaseFrequency),
    Plain<&CTavikDoc::GetCalcChannelAPowerNominal, &CTavikDoc::SetCalcChannelAPowerNominal>(
        IDC_CALC_PAGE_NUMBER2, IDC_CALC_PAGE_SPIN2, kNominal),
    Gain<&CTavikDoc::GetCalcChannelAPowerGain, &CTavikDoc::SetCalcChannelAPowerGain>(),
};

constexpr CalcPageChannelField kRPowerChannels[] = {
    {IDC_CALC_PAGE_CHANNEL1, &CTavikDoc::GetCalcChannelRPowerVoltageChannel,
     &CTavikDoc::SetCalcChannelRPowerVoltageChannel, kVoltageChannel},
    {IDC_CALC_PAGE_CHANNEL2, &CTavikDoc::GetCalcChannelRPowerCurrentChannel,
     &CTavikDoc::SetCalcChannelRPowerCurrentChannel, kCurrentChannel},
};

constexpr CalcPageNumberField kRPowerNumbers[] = {
    Plain<&CTavikDoc::GetCalcChannelRPowerBaseFrequency, &CTavikDoc::SetCalcChannelRPowerBaseFrequency>(
        IDC_CALC_PAGE_NUMBER1, IDC_CALC_PAGE_SPIN1, kBaseFrequency),
    Plain<&CTavikDoc::GetCalcChannelRPowerNominal, &CTavikDoc::SetCalcChannelRPowerNominal>(
        IDC_CALC_PAGE_NUMBER2, IDC_CALC_PAGE_SPIN2, kNominal),
    Gain<&CTavikDoc::GetCalcChannelRPowerGain, &CTavikDoc::SetCalcChannelRPowerGain>(),
};

// The integral type shows only its gain edit.
constexpr CalcPageNumberField kIntegralNumbers[] = {
    Gain<&CTavikDoc::GetCalcChannelIntegralGain, &CTavikDoc::SetCalcChannelIntegralGain>(),
};

// The type pages' templates follow one another in type order from
// IDD_CALC_CHANNEL_FIRST_TYPE_PAGE, so type 4's page is that id plus 4.
constexpr int PageOf(int type) {
    return IDD_CALC_CHANNEL_FIRST_TYPE_PAGE + type;
}

// Indexed by the type code.
const CalcPageLayout kLayouts[] = {
    {PageOf(0), {}, {}},
    {PageOf(1), {}, kMeanNumbers},
    {PageOf(2), {}, kRmsNumbers},
    {PageOf(3), {}, kFncNumbers},
    {PageOf(4), {}, kArithmeticNumbers},
    {PageOf(5), kAdd2Channels, kAdd2Numbers},
    {PageOf(6), kAdd3Channels, kAdd3Numbers},
    {PageOf(7), kMul2Channels, kMul2Numbers},
    {PageOf(8), kMul3Channels, kMul3Numbers},
    {PageOf(9), kGMeanChannels, kGMeanNumbers},
    {PageOf(10), {}, kIntegralNumbers},
    {PageOf(11), kAPowerChannels, kAPowerNumbers},
    {PageOf(12), kRPowerChannels, kRPowerNumbers},
};

// Has no combo and no number, so a page built from it edits nothing in the slot.
const CalcPageLayout kUnknownLayout{IDD_CALC_CHANNEL_UNKNOWN_PAGE, {}, {}};

} // namespace

// kLayouts has 13 entries, so codes 0 .. 12 index it, while -1 and 13 both get kUnknownLayout.
const CalcPageLayout& CalcPageLayoutOf(int type) {
    if (type < 0 || type >= static_cast<int>(std::size(kLayouts)))
        return kUnknownLayout;
    return kLayouts[type];
}

// A plain division: 1500 microseconds shows as 1.5 and 0 shows as 0.
double PeriodToMilliseconds(int period) {
    return period / 1000.0;
}

// Rounded, not truncated: 2.01 reads as 2.00999..., whose period is 2,010 and not 2,009.
int MillisecondsToPeriod(double milliseconds) {
    // A typed 0.0004 ms becomes 0.4 before rounding and stores a period of 0.
    return SaturateToInt32(std::round(milliseconds * 1000.0));
}

double PeriodToFrequency(int period) {
    // A period of 0 or less would divide by zero or give a negative frequency, so it shows 0; a
    // period of 1000 shows as 1000 Hz.
    return period > 0 ? 1e6 / period : 0.0;
}

int FrequencyToPeriod(double frequency) {
    // A typed 0 or negative frequency stores a period of 0, which PeriodToFrequency shows as 0
    // again; 50 Hz stores 20000.
    return frequency > 0 ? SaturateToInt32(1e6 / frequency) : 0;
}
