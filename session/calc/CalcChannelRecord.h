/*
 * Defines the calculated-channel formula codes and one list of definition fields, which is
 * expanded into a record with a fixed layout. Each list entry gives the channel-side type, the
 * record-side type and the name. The record takes the record-side types in list order, and the
 * static assertion pins its size and two offsets, so a change that moves any field or alters the
 * total size stops the build until the assertion is updated.
 */
#pragma once

// The definition of a calculated channel as a plain, copyable record: what the document copies between its
// channels, shifts when one is removed, resets on open and close, and hands to the calculated-channel
// dialogs. It holds no session and no computed data and is never written to a file.

#include "platform/core/Types.h"
#include "session/file/SessionFileFormat.h"

#include <cstddef>
#include <cstdint>

// The formula a calculated channel applies; the channel keeps it as a plain int, so any other code is
// possible and computes as nothing.
enum CalcChannelType : int {
    // Falls to the default branches: scaled with the common Nominal, Gain and Offset, and reads no
    // samples ahead.
    kCalcCopy = 0,
    // Reads ahead WindowLength(sample period, MeanPeriod) less one samples, never fewer than 0,
    // and is scaled with the common Nominal, Gain and Offset.
    kCalcMean = 1,
    // Like kCalcMean, but its read-ahead is taken from RmsPeriod; it uses the common scale too.
    kCalcRms = 2,
    // Shares the common Nominal, Gain and Offset scale and reads no samples ahead.
    kCalcLowPass = 3,
    // From here through kCalcReactivePower, each type scales its results with its own Nominal,
    // Gain and Offset fields, its gain passed through ResultGainOf; this one uses the Arithmetic
    // triple.
    kCalcArithmetic = 4,
    // Scaled with Add2Nominal, Add2Gain and Add2Offset.
    kCalcAdd2 = 5,
    // Scaled with Add3Nominal, Add3Gain and Add3Offset.
    kCalcAdd3 = 6,
    // Scaled with Mul2Nominal, Mul2Gain and Mul2Offset.
    kCalcMul2 = 7,
    // Scaled with Mul3Nominal, Mul3Gain and Mul3Offset.
    kCalcMul3 = 8,
    // Scaled with GMeanNominal, GMeanGain and GMeanOffset.
    kCalcGMean = 9,
    // Scaled with IntegralNominal, IntegralGain and IntegralOffset.
    kCalcIntegral = 10,
    // Scaled with the APower triple; its running state is cleared by ResetPowerState.
    kCalcActivePower = 11,
    // Scaled with the RPower triple; its running state is cleared by ResetPowerState as well.
    kCalcReactivePower = 12,
    // Lies outside 0 to 12, so it takes the default branches, common scale and no read-ahead,
    // exactly like any unlisted int.
    kCalcNone = 101,
};

// Every field of a definition in order, as X(type the channel keeps, type in the record, name). The record
// below and the fields and accessors of CCalcChannel are all expanded from this one list, so the three can
// never disagree on a field. Channel numbers and periods (microseconds) are int, frequencies are Hz.
#define TAVIK_CALC_CHANNEL_FIELDS(X)                                                                         \
    X(int, std::int32_t, Source)                                                                             \
    X(int, std::int32_t, Type)                                                                               \
    X(int, std::int32_t, LineWidth)                                                                          \
    X(int, std::int32_t, LineType)                                                                           \
    X(COLORREF, std::int32_t, Color)                                                                         \
    X(double, double, KY)                                                                                    \
    X(double, double, KSeek)                                                                                 \
    X(int, std::int32_t, Visible)                                                                            \
    X(double, double, Nominal)                                                                               \
    X(double, double, Gain)                                                                                  \
    X(double, double, Offset)                                                                                \
    X(std::string, TextField, Name)                                                                          \
    X(std::string, TextField, Unit)                                                                          \
    X(int, std::int32_t, MeanPeriod)                                                                         \
    X(int, std::int32_t, RmsPeriod)                                                                          \
    X(int, std::int32_t, FncPeriod)                                                                          \
    X(double, double, ArithmeticNominal)                                                                     \
    X(double, double, ArithmeticGain)                                                                        \
    X(double, double, ArithmeticOffset)                                                                      \
    X(double, double, ArithmeticK)                                                                           \
    X(double, double, ArithmeticB)                                                                           \
    X(double, double, Add2Nominal)                                                                           \
    X(double, double, Add2Gain)                                                                              \
    X(double, double, Add2Offset)                                                                            \
    X(int, std::int32_t, Add2Operand2)                                                                       \
    X(double, double, Add2K1)                                                                                \
    X(double, double, Add2K2)                                                                                \
    X(double, double, Add3Nominal)                                                                           \
    X(double, double, Add3Gain)                                                                              \
    X(double, double, Add3Offset)                                                                            \
    X(int, std::int32_t, Add3Operand2)                                                                       \
    X(int, std::int32_t, Add3Operand3)                                                                       \
    X(double, double, Add3K1)                                                                                \
    X(double, double, Add3K2)                                                                                \
    X(double, double, Add3K3)                                                                                \
    X(double, double, Mul2Nominal)                                                                           \
    X(double, double, Mul2Gain)                                                                              \
    X(double, double, Mul2Offset)                                                                            \
    X(int, std::int32_t, Mul2Operand2)                                                                       \
    X(double, double, Mul2K)                                                                                 \
    X(double, double, Mul3Nominal)                                                                           \
    X(double, double, Mul3Gain)                                                                              \
    X(double, double, Mul3Offset)                                                                            \
    X(int, std::int32_t, Mul3Operand2)                                                                       \
    X(int, std::int32_t, Mul3Operand3)                                                                       \
    X(double, double, Mul3K)                                                                                 \
    X(double, double, GMeanNominal)                                                                          \
    X(double, double, GMeanGain)                                                                             \
    X(double, double, GMeanOffset)                                                                           \
    X(int, std::int32_t, GMeanOperand2)                                                                      \
    X(double, double, GMeanK)                                                                                \
    X(double, double, IntegralNominal)                                                                       \
    X(double, double, IntegralGain)                                                                          \
    X(double, double, IntegralOffset)                                                                        \
    X(double, double, APowerNominal)                                                                         \
    X(double, double, APowerGain)                                                                            \
    X(double, double, APowerOffset)                                                                          \
    X(int, std::int32_t, APowerVoltageChannel)                                                               \
    X(int, std::int32_t, APowerCurrentChannel)                                                               \
    X(double, double, APowerBaseFrequency)                                                                   \
    X(double, double, RPowerNominal)                                                                         \
    X(double, double, RPowerGain)                                                                            \
    X(double, double, RPowerOffset)                                                                          \
    X(int, std::int32_t, RPowerVoltageChannel)                                                               \
    X(int, std::int32_t, RPowerCurrentChannel)                                                               \
    X(double, double, RPowerBaseFrequency)

// Name and Unit hold code page 1251 text, zero-terminated, at most 48 characters used.
struct CalcChannelRecord {
// Turns each list entry into a member of its record-side type and drops the channel-side type.
// Both int and COLORREF become std::int32_t here, which fixes their width at 4 bytes whatever int
// is.
#define TAVIK_CALC_RECORD_FIELD(ChannelType, RecordType, Name) RecordType Name;
    // Members follow list order, and the offsets asserted below depend on that order.
    TAVIK_CALC_CHANNEL_FIELDS(TAVIK_CALC_RECORD_FIELD)
#undef TAVIK_CALC_RECORD_FIELD
};

// With 4-byte int32 and 8-byte-aligned double: five int32 fields fill bytes 0 to 20, KY lands at
// 24 after padding, Visible at 40, Nominal at 48, Gain at 56 and Offset at 64, which puts Name at
// 72. Name and Unit, with any padding, take bytes 72 to 176. The remaining fields, padded before
// each double that follows an odd count of int32, end exactly at 560. Moving an entry or changing
// a record-side type shifts these values and fails the assertion.
static_assert(sizeof(CalcChannelRecord) == 560 && offsetof(CalcChannelRecord, Name) == 72 &&
              offsetof(CalcChannelRecord, MeanPeriod) == 176);
