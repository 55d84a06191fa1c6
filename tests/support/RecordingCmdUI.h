#pragma once

// The item an update handler is given, for tests: it keeps the last state the handler set, and nothing for
// what the handler left alone.

#include "platform/core/MessageTarget.h"

#include <optional>
#include <string>

namespace testsupport {

class RecordingCmdUI : public CCmdUI {
public:
    explicit RecordingCmdUI(UINT id) : CCmdUI(id) {}

    void Enable(BOOL on) override;
    void SetCheck(int check) override;
    void SetText(std::string_view text) override;

    std::optional<bool> Enabled() const { return m_enabled; }
    std::optional<int> Check() const { return m_check; }
    std::optional<std::string> Text() const { return m_text; }

private:
    std::optional<bool> m_enabled;
    std::optional<int> m_check;
    std::optional<std::string> m_text;
};

} // namespace testsupport
