/*
 * Every override appends to one call list under the same mutex. Both kinds of box take their
 * answers from one shared queue, so planned answers are used in call order across box kinds and
 * threads.
 */
#include "tests/support/RecordingShell.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace testsupport {

void RecordingShell::PlanAnswers(std::initializer_list<int> answers) {
    const std::lock_guard guard(m_lock);
    // Appends, so a second PlanAnswers queues behind answers not yet used.
    m_plannedAnswers.insert(m_plannedAnswers.end(), answers);
}

int RecordingShell::MessageBox(std::string_view text, std::string_view caption, UINT type) {
    // When no answer is planned, an ordinary box falls back to the declined answer for its type,
    // while XMessageBox always falls back to IDNO.
    return Answer(ShellCall::MessageBox, text, caption, type, platform::DeclinedAnswer(type));
}

int RecordingShell::XMessageBox(std::string_view text, std::string_view caption, UINT type) {
    return Answer(ShellCall::XMessageBox, text, caption, type, IDNO);
}

int RecordingShell::Answer(ShellCall::Kind kind, std::string_view text, std::string_view caption, UINT type,
                           int declined) {
    const std::lock_guard guard(m_lock);
    // One planned answer is used per box, from the front. The answer is recorded with the call, so
    // a test can see which box got which answer.
    int answer = declined;
    if (!m_plannedAnswers.empty()) {
        answer = m_plannedAnswers.front();
        m_plannedAnswers.pop_front();
    }
    m_calls.push_back({kind, std::string(text), std::string(caption), type, answer});
    return answer;
}

void RecordingShell::RedrawViews() {
    Record({ShellCall::RedrawViews});
}

void RecordingShell::RefreshCursor() {
    Record({ShellCall::RefreshCursor});
}

void RecordingShell::Beep() {
    Record({ShellCall::Beep});
}

void RecordingShell::Record(ShellCall call) {
    const std::lock_guard guard(m_lock);
    m_calls.push_back(std::move(call));
}

std::vector<ShellCall> RecordingShell::Calls() const {
    const std::lock_guard guard(m_lock);
    // A copy is returned, so the caller can read it while other threads keep recording.
    return m_calls;
}

std::vector<ShellCall> RecordingShell::MessageBoxes() const {
    const std::lock_guard guard(m_lock);
    std::vector<ShellCall> boxes;
    std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(boxes),
                 [](const ShellCall& call) {
                     return call.kind == ShellCall::MessageBox || call.kind == ShellCall::XMessageBox;
                 });
    return boxes;
}

void RecordingShell::Clear() {
    const std::lock_guard guard(m_lock);
    // Only the record is cleared; planned answers that have not been used stay queued.
    m_calls.clear();
}

} // namespace testsupport
