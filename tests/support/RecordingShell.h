#pragma once

// Shell services for Qt-free tests: every call is recorded, and message boxes (both kinds) take their answers
// from one queue the test plans; a box with no planned answer left gets the answer of a box closed without
// choosing (No for the program's own question box).
// Any thread may call.

#include "platform/core/ShellServices.h"

#include <deque>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

struct ShellCall {
    enum Kind { MessageBox, XMessageBox, RedrawViews, RefreshCursor, Beep } kind;
    std::string text{};    // message boxes only
    std::string caption{}; // message boxes only
    UINT type = 0;         // message boxes only
    int answer = 0;        // message boxes only

    bool operator==(const ShellCall&) const = default;
};

class RecordingShell : public platform::ShellServices {
public:
    void PlanAnswers(std::initializer_list<int> answers);

    int MessageBox(std::string_view text, std::string_view caption, UINT type) override;
    int XMessageBox(std::string_view text, std::string_view caption, UINT type) override;
    void RedrawViews() override;
    void RefreshCursor() override;
    void Beep() override;

    std::vector<ShellCall> Calls() const;
    // The message boxes of both kinds alone.
    std::vector<ShellCall> MessageBoxes() const;
    void Clear();

private:
    int Answer(ShellCall::Kind kind, std::string_view text, std::string_view caption, UINT type, int declined);
    void Record(ShellCall call);

    mutable std::mutex m_lock;
    std::deque<int> m_plannedAnswers;
    std::vector<ShellCall> m_calls;
};

} // namespace testsupport
