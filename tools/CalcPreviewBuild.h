#pragma once

// The cache the preview of "Свойства вычисляемого канала" draws a calculated channel from, built on a worker
// so that the sheet answers at once however many samples the view holds. Each build works on its own copy of
// the slot's definition over the view range of its start; a newer start stops the build in progress, whose
// result is never handed over. The worker only posts: the finished cache waits here until the message of its
// generation reaches the GUI thread, and an older generation finds nothing.

#include "messages/PrivateMessages.h"
#include "platform/core/Types.h"
#include "platform/core/WorkerThread.h"
#include "session/calc/CalcChannelCache.h"
#include "session/calc/CalcChannelRecord.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

class CMessageTarget;
class CSessionData;

class CalcPreviewBuild {
public:
    explicit CalcPreviewBuild(CMessageTarget& receiver) : m_receiver(receiver) {}
    // Stops and joins the build in progress.
    ~CalcPreviewBuild();
    CalcPreviewBuild(const CalcPreviewBuild&) = delete;
    CalcPreviewBuild& operator=(const CalcPreviewBuild&) = delete;

    // On the GUI thread: stops the build in progress and starts one of the definition over the samples
    // first .. last of the session, which must stay open until the build has been stopped or taken.
    void Start(const CalcChannelRecord& definition, const CSessionData* session, double first, double last);
    // On the GUI thread: stops the build in progress and waits for it; its cache is never handed over. The
    // wait is short: the worker asks whether to go on before every block of rows and never waits for the GUI.
    void Stop();
    // The cache of the build whose UM_CALC_PREVIEW_BUILT carries generation; none for an older one, or after
    // a stop.
    std::optional<CalcChannelCache> Take(WPARAM generation);
    // True from a start until its cache has been taken or the build stopped.
    bool IsPending() const { return m_pending; }
    // True while the worker runs, until it has returned after posting its message.
    bool IsBuilding() const { return m_worker.IsRunning(); }

    // Called by the worker before every block of rows with the flag a stop sets; a test holds a build there
    // until it lets it go or the build is stopped.
    using BlockGate = std::function<void(const std::atomic<bool>& stopping)>;
    void SetBlockGate(BlockGate gate) { m_blockGate = std::move(gate); }

private:
    void Run(std::uint64_t generation, const CalcChannelRecord& definition, const CSessionData* session,
             double first, double last);

    CMessageTarget& m_receiver;
    BlockGate m_blockGate;
    std::atomic<bool> m_stop{false};
    std::uint64_t m_generation = 0;
    bool m_pending = false;
    // The finished cache of the current generation, under m_lock.
    std::mutex m_lock;
    std::optional<CalcChannelCache> m_built;
    // Last, so that it is joined before the members the worker uses go.
    platform::WorkerThread m_worker;
};
