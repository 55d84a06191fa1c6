#pragma once

// Everything the main graph's lower layer reads — background, grids and curves — taken at one moment. The
// view keeps that layer as an image and draws it again only when these inputs differ from those it was drawn
// with, so the mouse moving over the graph, the labels and the crosshair repaint without drawing a curve.

#include "platform/core/Types.h"
#include "session/file/SessionFileFormat.h"

#include <cstdint>
#include <memory>

class CTavikDoc;

class GraphLayerInputs {
public:
    // The inputs of a layer of width x height pixels drawn for the document.
    static GraphLayerInputs Of(const CTavikDoc& document, int width, int height);

    friend bool operator==(const GraphLayerInputs& a, const GraphLayerInputs& b);

private:
    struct Scalars {
        int width = 0;
        int height = 0;
        const void* session = nullptr;
        std::int32_t sessionId = 0;
        std::int64_t sampleCount = 0;
        double startTime = 0;
        double viewStart = 0;
        double viewEnd = 0;
        double viewStartTime = 0;
        double viewEndTime = 0;
        int activeChannel = 0;
        COLORREF viewColor = 0;
        COLORREF rulerColor = 0;
        BOOL drawScale = FALSE;
        int scaleStyle = 0;
        BOOL realUnits = FALSE;
        BOOL ownPenStyle = FALSE;
        friend bool operator==(const Scalars&, const Scalars&) = default;
    };

    Scalars m_scalars;
    // Every channel's scale, position, colour, visibility and style, as the session's tables hold them.
    std::shared_ptr<const ChannelSettingsBlocks> m_channels;
};
