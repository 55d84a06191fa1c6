#pragma once

// What reaches the desktop and the main window, in one sequence: "notify" for UM_CHANNELS_CHANGED, "repaint"
// for RedrawViews, anything else by name, so that a test of the document sees what happened and in which
// order (a recording main window or shell alone sees only its half). Installed as both while it lives.

#include "messages/PrivateMessages.h"
#include "platform/core/MainWindow.h"
#include "platform/core/MessageTarget.h"
#include "platform/core/ShellServices.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

using Events = std::vector<std::string>;
inline const Events kNothing{};
inline const Events kRepaint{"repaint"};
inline const Events kAnnounceThenRepaint{"notify", "repaint"};

class EventLog : public platform::ShellServices, public CMessageTarget {
public:
    EventLog() {
        platform::InstallShellServices(this);
        SetMainWindow(this);
    }
    ~EventLog() override {
        SetMainWindow(nullptr);
        platform::InstallShellServices(nullptr);
    }

    int MessageBox(std::string_view text, std::string_view, UINT type) override {
        m_events.push_back("box " + std::string(text));
        return platform::DeclinedAnswer(type);
    }
    int XMessageBox(std::string_view text, std::string_view, UINT) override {
        m_events.push_back("question " + std::string(text));
        return IDNO;
    }
    void RedrawViews() override { m_events.emplace_back("repaint"); }
    void RefreshCursor() override { m_events.emplace_back("cursor"); }
    void Beep() override { m_events.emplace_back("beep"); }
    LRESULT WindowProc(UINT message, WPARAM, LPARAM) override {
        m_events.push_back(message == UM_CHANNELS_CHANGED ? "notify" : "message " + std::to_string(message));
        return 0;
    }

    // The events since the last call.
    Events Take() { return std::exchange(m_events, {}); }

private:
    Events m_events;
};

} // namespace testsupport
