// The document's values of the calculated channels, each forwarded to the channel at its index.

#include "session/document/TavikDoc.h"

#include <algorithm>
#include <utility>

// Forwards each calculated-channel operation to the channel at the given index. Changes and
// computations go through EditableCalcChannel, and cached reads go through ReadableCalcChannel.
// When EditableCalcChannel yields null, setters do nothing, BuildCalcChannelCache returns FALSE,
// value computations return 0, and runs fill the output with zeros. Drawing checks the session and
// the slot range itself before it reads a channel.
BOOL CTavikDoc::BuildCalcChannelCache(int index) {
    CCalcChannel* channel = EditableCalcChannel(index);
    return channel ? channel->BuildCache() : FALSE;
}

void CTavikDoc::SetCalcChannelCache(int index, CalcChannelCache cache) {
    // The cache is moved into the channel; with no channel it is simply destroyed when this
    // function returns.
    if (CCalcChannel* channel = EditableCalcChannel(index))
        channel->AdoptCache(std::move(cache));
}

void CTavikDoc::FreeCalcChannelCache(int index) {
    if (CCalcChannel* channel = EditableCalcChannel(index))
        channel->FreeCache();
}

double CTavikDoc::GetCalcChannelValue(int index, double x, double previous) {
    CCalcChannel* channel = EditableCalcChannel(index);
    // A missing channel gives 0, not the previous value, so a caller cannot tell it from a
    // computed zero.
    return channel ? channel->ComputeValue(x, previous) : 0;
}

double CTavikDoc::GetCalcChannelNextValue(int index, double x, double previous) {
    CCalcChannel* channel = EditableCalcChannel(index);
    return channel ? channel->ComputeNextValue(x, previous) : 0;
}

void CTavikDoc::ComputeCalcChannelRun(int index, CalcOperandRuns& operands, double first, std::int64_t begin,
                                      std::int64_t count, double previous, double* out) {
    // Without a channel, out still receives count zeros so the caller's buffer is filled; a count
    // of zero or less writes nothing.
    if (CCalcChannel* channel = EditableCalcChannel(index))
        channel->ComputeRun(operands, first, begin, count, previous, out);
    else if (count > 0)
        std::fill_n(out, count, 0.0);
}

double CTavikDoc::GetCalcChannelCachedCode(int index, double x) const {
    return ReadableCalcChannel(index).GetCachedCode(x);
}

double CTavikDoc::GetCalcChannelCachedValue(int index, double x) const {
    return ReadableCalcChannel(index).GetCachedValue(x);
}

double CTavikDoc::GetCalcChannelCachedPercent(int index, double x) const {
    return ReadableCalcChannel(index).GetCachedPercent(x);
}

bool CTavikDoc::IsCalcChannelCacheClipped(int index) const {
    return ReadableCalcChannel(index).IsCacheClipped();
}

void CTavikDoc::DrawCalcChannel(int index, CDC* dc, int left, int top, int right, int bottom, double first,
                                double last, BOOL drawInvisible, BOOL ownPenStyle, CurveInk ink,
                                BOOL physicalUnits, BOOL centred) const {
    // The session and 0..kCalcChannelSlots-1 are checked here rather than left to
    // ReadableCalcChannel, so nothing is drawn outside them.
    if (HasSession() && index >= 0 && index < kCalcChannelSlots)
        ReadableCalcChannel(index).Draw(dc, left, top, right, bottom, first, last, drawInvisible, ownPenStyle,
                                        ink, physicalUnits, centred);
}
