/*
 * Takes a snapshot of the document's view state, the view drawing globals and a copy of the
 * channel tables; two snapshots compare field by field, and the tables byte by byte.
 */
#include "shell/GraphLayerInputs.h"

#include "session/document/TavikDoc.h"
#include "session/settings/ProgramGlobals.h"

#include <cstring>

GraphLayerInputs GraphLayerInputs::Of(const CTavikDoc& document, int width, int height) {
    GraphLayerInputs inputs;
    Scalars& s = inputs.m_scalars;
    s.width = width;
    s.height = height;
    s.session = document.GetSession();
    s.sessionId = document.GetSessionId();
    s.sampleCount = document.GetSampleCount();
    s.startTime = document.GetStartTime();
    s.viewStart = document.GetViewStart();
    s.viewEnd = document.GetViewEnd();
    s.viewStartTime = document.GetViewStartTime();
    s.viewEndTime = document.GetViewEndTime();
    s.activeChannel = document.GetActiveChannel();
    s.viewColor = g_crViewColor;
    s.rulerColor = g_crViewRuleTextAndScaleColor;
    s.drawScale = g_bDrawScale;
    s.scaleStyle = g_nScaleStyle;
    s.realUnits = g_bRealVRule;
    s.ownPenStyle = g_bUseGraphStyle;
    // Zeroed first, so that two reads of the same tables compare equal byte for byte.
    auto channels = std::make_shared<ChannelSettingsBlocks>();
    std::memset(channels.get(), 0, sizeof(ChannelSettingsBlocks));
    document.GetChannelSettings(channels.get());
    // Held through a shared pointer, so copies of the inputs share one copy of the tables.
    inputs.m_channels = std::move(channels);
    return inputs;
}

bool operator==(const GraphLayerInputs& a, const GraphLayerInputs& b) {
    if (!(a.m_scalars == b.m_scalars))
        return false;
    // Two missing tables compare equal; a missing table and a present one differ.
    if (!a.m_channels || !b.m_channels)
        return a.m_channels == b.m_channels;
    // The comparison is byte for byte, so padding and unfilled bytes count, which is why Of zeroes
    // the block first.
    return std::memcmp(a.m_channels.get(), b.m_channels.get(), sizeof(ChannelSettingsBlocks)) == 0;
}
