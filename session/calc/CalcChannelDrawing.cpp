// The cache of a calculated channel and its drawing from the cache.

#include "session/calc/CalcChannel.h"
#include "session/samples/CurveRenderer.h"
#include "session/samples/SaturatingInt32.h"
#include "session/samples/SessionData.h"

#include <algorithm>
#include <utility>

namespace {

// The cache as a curve source of the generic renderer: results read as codes and folded at any level, the
// range beyond the cache (up to the end of the recording) reading as 0, as the readers do.
class CachedCurveSource {
public:
    CachedCurveSource(const CCalcChannel& channel, const CalcChannelCache& cache, std::int64_t sampleCount)
        : m_channel(channel), m_cache(cache), m_sampleCount(sampleCount) {}

    void Read(std::int64_t first, std::int64_t count, std::int32_t* codes) const {
        for (std::int64_t k = 0; k < count; ++k)
            codes[k] = SaturateToInt32(m_channel.GetCode(first + k));
    }
    CodePair Fold(CurveForm form, std::int64_t, std::int64_t start, std::int64_t count) const {
        return IsRawForm(form) ? m_cache.ResultMinMax(start, count) : m_cache.LevelMinMax(form, start, count);
    }
    std::int64_t Available(CurveForm form) const {
        const auto perItem = static_cast<std::int64_t>(SamplesPerItem(form));
        const std::int64_t cacheEnd = IsRawForm(form) ? m_cache.Start() + m_cache.Count()
                                                      : m_cache.Start() / perItem + m_cache.LevelCount(form);
        return std::max(cacheEnd, m_sampleCount / perItem);
    }

private:
    const CCalcChannel& m_channel;
    const CalcChannelCache& m_cache;
    std::int64_t m_sampleCount;
};

} // namespace

BOOL CCalcChannel::BuildCache() {
    if (!m_session || !(m_session->GetViewWidth() > 0)) {
        FreeCache();
        return FALSE;
    }
    return BuildCache(m_session->GetViewStart(), m_session->GetViewEnd(), [] { return true; });
}

// The cache spans trunc(first) .. trunc(last), so the last column of a view that ends part way into a sample
// still has its result.
BOOL CCalcChannel::BuildCache(double first, double last, const std::function<bool()>& proceed) {
    FreeCache();
    if (!m_session || !(last - first + 1 > 0))
        return FALSE;
    const bool built = m_cache.Build(
        first, last,
        [this, first](std::int64_t begin, std::int64_t count, double previous, double* out) {
            ComputeRun(first, begin, count, previous, out);
        },
        proceed);
    m_operandRuns.Release();
    return built;
}

void CCalcChannel::AdoptCache(CalcChannelCache cache) {
    FreeCache();
    m_cache = std::move(cache);
}

CalcChannelCache CCalcChannel::TakeCache() {
    return std::exchange(m_cache, CalcChannelCache{});
}

void CCalcChannel::FreeCache() {
    m_cache.Free();
    ResetPowerState();
    m_operandRuns.Release();
}

double CCalcChannel::GetCachedCode(double x) const {
    return m_cache.Result(SampleIndexOf(x));
}

void CCalcChannel::Draw(CDC* dc, int left, int top, int right, int bottom, double first, double last,
                        BOOL drawInvisible, BOOL ownPenStyle, CurveInk ink, BOOL physicalUnits,
                        BOOL centred) const {
    const CurvePlot plot{left, top, right, bottom, first, last};
    if (!dc || (!drawInvisible && !m_Visible) || !plot.IsDrawable())
        return;
    // Results of types 4 to 12 are in the type's own unit, so the physical scale is that of the triple the
    // results convert with, not the source channel's nominal.
    const VerticalMapping mapping = AnalogMapping(plot.top, plot.Height(), m_KY, m_KSeek,
                                                  GetResultScale().nominal, physicalUnits, centred);
    const auto row = [&](std::int32_t code) {
        return PixelOf(mapping.Row(physicalUnits ? CodeToValue(code) : CodeToPercent(code)));
    };
    const CurvePen pen(*dc, m_LineWidth, m_LineType, m_Color, ownPenStyle, ink);
    DrawCurve(*dc, plot, CachedCurveSource(*this, m_cache, m_session ? m_session->GetSampleCount() : 0), row);
}
