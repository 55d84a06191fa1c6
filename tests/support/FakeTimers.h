#pragma once

// Window timers on a clock the test advances: installed for its lifetime, so that "held for 350 ms" runs
// at once and exactly. Declare it before the windows whose timers it makes, so that it outlives them.

#include "platform/ui/Wnd.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace testsupport {

class FakeTimers : public platform::TimerDriver {
public:
    FakeTimers() { platform::InstallTimerDriver(this); }
    ~FakeTimers() override { platform::InstallTimerDriver(nullptr); }
    FakeTimers(const FakeTimers&) = delete;
    FakeTimers& operator=(const FakeTimers&) = delete;

    std::unique_ptr<platform::WindowTimer> MakeTimer(QWidget&, std::function<void()> tick) override {
        return std::make_unique<Timer>(*this, std::move(tick));
    }

    // Moves the clock on, ticking every due timer in time order; a tick may stop or destroy timers.
    void Advance(std::chrono::milliseconds by) {
        const std::int64_t end = m_now + by.count();
        while (Timer* next = NextDue(end)) {
            m_now = next->due;
            next->due += next->period;
            const std::function<void()> tick = next->tick;
            tick();
        }
        m_now = end;
    }

private:
    struct Timer : platform::WindowTimer {
        Timer(FakeTimers& owner, std::function<void()> tickWith) : timers(owner), tick(std::move(tickWith)) {
            timers.m_live.push_back(this);
        }
        ~Timer() override { std::erase(timers.m_live, this); }
        void Start(UINT milliseconds) override {
            period = std::max<std::int64_t>(milliseconds, 1);
            due = timers.m_now + milliseconds;
            active = true;
        }
        void Stop() override { active = false; }
        bool IsActive() const override { return active; }

        FakeTimers& timers;
        std::function<void()> tick;
        std::int64_t period = 0;
        std::int64_t due = 0;
        bool active = false;
    };

    Timer* NextDue(std::int64_t end) const {
        Timer* next = nullptr;
        for (Timer* timer : m_live)
            if (timer->active && timer->due <= end && (!next || timer->due < next->due))
                next = timer;
        return next;
    }

    std::int64_t m_now = 0;
    std::vector<Timer*> m_live;
};

} // namespace testsupport
