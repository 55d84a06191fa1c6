#pragma once

// Shell services for Qt-free tests: every call is recorded, and message boxes take their answers from a queue
// the test plans; a box with no planned answer left gets the answer of a box closed without choosing.
// Any thread may call.

#include "platform/core/ShellServices.h"

#include <deque>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

struct ShellCall {
    enum Kind { MessageBox, RedrawViews, RefreshCursor, Beep } kind;
    std::string text{};    // MessageBox only
    std::string caption{}; // MessageBox only
    UINT type = 0;         // MessageBox only
    int answer = 0;        // MessageBox only

    bool operator==(const ShellCall&) const = default;
};

class RecordingShell : public platform::ShellServices {
public:
    void PlanAnswers(std::initializer_list<int> answers);

    int MessageBox(std::string_view text, std::string_view caption, UINT type) override;
    void RedrawViews() override;
    void RefreshCursor() override;
    void Beep() override;

    std::vector<ShellCall> Calls() const;
    // The message boxes alone.
    std::vector<ShellCall> MessageBoxes() const;
    void Clear();

private:
    void Record(ShellCall call);

    mutable std::mutex m_lock;
    std::deque<int> m_plannedAnswers;
    std::vector<ShellCall> m_calls;
};

} // namespace testsupport
