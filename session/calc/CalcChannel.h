#pragma once

// A channel derived sample by sample from channels of the open session by one of the formulas of
// CalcChannelType. The document keeps a fixed table of them for its whole life and hands each the open
// session; this is the definition part: the fields, their accessors and the copy to and from the plain
// record.

#include "platform/core/Types.h"
#include "session/calc/CalcChannelCache.h"
#include "session/calc/CalcChannelRecord.h"
#include "session/calc/CalcOperandRuns.h"
#include "session/calc/PowerRing.h"
#include "session/calc/RunningCodes.h"
#include "session/samples/CurveInk.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

class CDC;
class CSessionData;

// Text fields are set from any text; every other field by value.
template <typename Field>
using CalcFieldParam = std::conditional_t<std::is_same_v<Field, std::string>, std::string_view, Field>;

class CCalcChannel {
public:
    // The session whose channels it reads, not owned; none while no session is open.
    void SetSession(const CSessionData* session) {
        m_session = session;
        m_runningCodes.Clear();
        m_operandRuns.Release();
    }
    const CSessionData* GetSession() const { return m_session; }

    // One setter and one getter per field; values are stored and answered unchanged and unchecked.
#define TAVIK_CALC_CHANNEL_ACCESSORS(ChannelType, RecordType, Name)                                          \
    void Set##Name(CalcFieldParam<ChannelType> value) {                                                      \
        m_##Name = value;                                                                                    \
    }                                                                                                        \
    ChannelType Get##Name() const {                                                                          \
        return m_##Name;                                                                                     \
    }
    TAVIK_CALC_CHANNEL_FIELDS(TAVIK_CALC_CHANNEL_ACCESSORS)
#undef TAVIK_CALC_CHANNEL_ACCESSORS

    // Every field of the definition, from or into a record; the name and unit go through the record's
    // 48-character text fields. The session is left as it is. FALSE for a null record.
    BOOL SetRecord(const CalcChannelRecord* record);
    BOOL GetRecord(CalcChannelRecord* record) const;

    // The result at sample x by the channel's type. The direct form computes it from the samples alone; the
    // sequential form takes the result at x - 1 as previous and moves on by one sample, in constant time for
    // the running mean and RMS. The filter and the integral carry their state in previous in both forms, the
    // power types in the channel's power state. A run starts with the direct form (previous 0) and goes on
    // with the sequential form fed with the result before.
    double ComputeValue(double x, double previous);
    double ComputeNextValue(double x, double previous);
    // The results at the positions first + begin .. first + begin + count - 1 into out, as a run gives them:
    // the direct form at its first position (begin 0), the sequential form fed with the result before
    // (previous for the first of the block) at every other. The same results as those forms sample by sample;
    // each operand's samples for the whole block are read as one run, several channels at the same positions
    // together.
    void ComputeRun(double first, std::int64_t begin, std::int64_t count, double previous, double* out);
    // The same with operands that the caller asked for and read for the block (RequestOperands), so that the
    // channels of one run share their reads; restarted by the caller for the run.
    void ComputeRun(CalcOperandRuns& operands, double first, std::int64_t begin, std::int64_t count,
                    double previous, double* out);
    // Asks operands for what the formula reads at the positions x0 .. x1.
    void RequestOperands(CalcOperandRuns& operands, double x0, double x1) const;
    // How many samples past its position a result reads: the rest of a running mean's or RMS's window, 0 for
    // the other types.
    std::int64_t SamplesReadAhead() const;

    // The {nominal, gain, offset} a result converts with: the common one for the source-code types (and any
    // unknown type), the type's own for types 4 to 12, whose results are in the type's unit, with the gain
    // the results were computed with (a gain of 0 as the finest, ResultGainOf).
    struct ResultScale {
        double nominal;
        double gain;
        double offset;
    };
    ResultScale GetResultScale() const;
    // Physical value (offset + result x gain) and percent of the nominal (0 when the nominal is 0).
    double CodeToValue(double code) const;
    double CodeToPercent(double code) const;

    // Empties both power rings and their energy sums: the next power result starts a new run.
    void ResetPowerState();

    // The cache of the results over the session's visible range, from which the channel is drawn. Building
    // starts the power state afresh, so a power channel's cache starts from an energy of 0 at the view's
    // start. FALSE, with no cache left, without a session, for an empty view or when memory runs out. The
    // cache keeps the range and definition of its build until it is built again or freed.
    BOOL BuildCache();
    // The same over first .. last given by the caller, for a copy of the definition that builds away from the
    // GUI thread while the view may move; proceed() is asked before every block of rows, and a no leaves no
    // cache.
    BOOL BuildCache(double first, double last, const std::function<bool()>& proceed);
    // A cache built by a copy of this definition, taken over as if built here (the power state starts
    // afresh), and the cache handed out, leaving none.
    void AdoptCache(CalcChannelCache cache);
    CalcChannelCache TakeCache();
    void FreeCache();
    void ReleaseCache() {
        FreeCache();
    }
    // Whether a cached result lies beyond what a result code holds: the curve shows it held at the limit.
    bool IsCacheClipped() const {
        return m_cache.IsClipped();
    }

    // Readers of the cache by sample index i, or by level entry k counted in units of 100, 1,000 or 10,000
    // samples from the recording's start; 0 or (0, 0) outside the cached range or without a cache. The
    // min/max readers fold the run start .. start + count - 1, starting from the item at start.
    double GetCode(std::int64_t i) const {
        return m_cache.Result(i);
    }
    CodePair GetLevel100(std::int64_t k) const {
        return m_cache.LevelEntry(CurveForm::Level100, k);
    }
    CodePair GetLevel1000(std::int64_t k) const {
        return m_cache.LevelEntry(CurveForm::Level1000, k);
    }
    CodePair GetLevel10000(std::int64_t k) const {
        return m_cache.LevelEntry(CurveForm::Level10000, k);
    }
    CodePair GetCodeMinMax(std::int64_t start, std::int64_t count) const {
        return m_cache.ResultMinMax(start, count);
    }
    CodePair GetLevel100MinMax(std::int64_t start, std::int64_t count) const {
        return m_cache.LevelMinMax(CurveForm::Level100, start, count);
    }
    CodePair GetLevel1000MinMax(std::int64_t start, std::int64_t count) const {
        return m_cache.LevelMinMax(CurveForm::Level1000, start, count);
    }
    CodePair GetLevel10000MinMax(std::int64_t start, std::int64_t count) const {
        return m_cache.LevelMinMax(CurveForm::Level10000, start, count);
    }
    // The cached result at trunc(x), and its physical value and percent.
    double GetCachedCode(double x) const;
    double GetCachedValue(double x) const {
        return CodeToValue(GetCachedCode(x));
    }
    double GetCachedPercent(double x) const {
        return CodeToPercent(GetCachedCode(x));
    }

    // Draws the channel from its cache over the plot for the samples first .. last, at the level of detail
    // that fits the plot, as a recorded channel is drawn; nothing without a device context or while the
    // channel is hidden, unless drawInvisible.
    void Draw(CDC* dc, int left, int top, int right, int bottom, double first, double last,
              BOOL drawInvisible, BOOL ownPenStyle, CurveInk ink, BOOL physicalUnits, BOOL centred) const;

private:
    // The formulas of ComputeValue and ComputeNextValue over operands read through reads (CalcFormulas.h).
    template <typename Reads>
    double ComputeValueWith(Reads& reads, double x, double previous);
    template <typename Reads>
    double ComputeNextValueWith(Reads& reads, double x, double previous);
    // The sequential form over the positions first + begin .. first + begin + count - 1 (begin > 0) with
    // the type chosen once for the block and each operand taken from the block's runs; false, with nothing
    // computed, for a type computed sample by sample or when an operand's samples are not all held.
    bool ComputeBlock(const CalcOperandRuns& operands, double first, std::int64_t begin, std::int64_t count,
                      double previous, double* out);

    const CSessionData* m_session = nullptr;
    PowerRing m_activePower;
    PowerRing m_reactivePower;
    RunningCodes m_runningCodes;
    // The operands of the run ComputeRun is computing.
    CalcOperandRuns m_operandRuns;
    CalcChannelCache m_cache;
#define TAVIK_CALC_CHANNEL_MEMBER(ChannelType, RecordType, Name) ChannelType m_##Name{};
    TAVIK_CALC_CHANNEL_FIELDS(TAVIK_CALC_CHANNEL_MEMBER)
#undef TAVIK_CALC_CHANNEL_MEMBER
};

// The definition every channel starts with and returns to when the session closes: type kCalcNone, every
// number 0, no name or unit. FALSE for a null record.
BOOL GetEmptyCalcChannelRecord(CalcChannelRecord* record);

// The definition every channel gets when a session opens and a new channel starts from: a copy of analog
// channel 0 with its display settings, calibration, name and unit, 20 ms periods, and for the other formulas
// the channel's nominal with a resolution of 0.0001, unit factors and a 50 Hz base frequency. Without a
// session (or without analog channel 0) what would be read from channel 0 is 0 or empty. FALSE for a null
// record.
BOOL GetDefaultCalcChannelRecord(const CSessionData* session, CalcChannelRecord* record);
