#include "tools/CalcPreviewBuild.h"

#include "platform/core/MessageTarget.h"
#include "session/calc/CalcChannel.h"

#include <utility>

CalcPreviewBuild::~CalcPreviewBuild() {
    Stop();
}

void CalcPreviewBuild::Start(const CalcChannelRecord& definition, const CSessionData* session, double first,
                             double last) {
    Stop();
    m_pending = true;
    m_worker.Start([this](std::uint64_t generation, const CalcChannelRecord& copy, const CSessionData* source,
                          double from, double to) { Run(generation, copy, source, from, to); },
                   ++m_generation, definition, session, first, last);
}

void CalcPreviewBuild::Stop() {
    m_stop = true;
    m_worker.Join();
    m_stop = false;
    m_pending = false;
    const std::scoped_lock lock(m_lock);
    m_built.reset();
}

std::optional<CalcChannelCache> CalcPreviewBuild::Take(WPARAM generation) {
    const std::scoped_lock lock(m_lock);
    if (generation != m_generation || !m_built)
        return std::nullopt;
    m_pending = false;
    return std::exchange(m_built, std::nullopt);
}

// A build that ends without a cache (an empty view, too little memory) still hands over its empty cache, so
// the preview shows what the channel's own build would have shown; a stopped one hands over nothing.
void CalcPreviewBuild::Run(std::uint64_t generation, const CalcChannelRecord& definition,
                           const CSessionData* session, double first, double last) {
    CCalcChannel channel;
    channel.SetRecord(&definition);
    channel.SetSession(session);
    channel.BuildCache(first, last, [this] {
        if (m_blockGate)
            m_blockGate(m_stop);
        return !m_stop;
    });
    if (m_stop)
        return;
    {
        const std::scoped_lock lock(m_lock);
        m_built = channel.TakeCache();
    }
    m_receiver.PostMessage(UM_CALC_PREVIEW_BUILT, static_cast<WPARAM>(generation));
}
