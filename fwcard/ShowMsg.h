#pragma once

// The card writer's message boxes, all captioned with the program's title, and the guard that keeps an
// exception of a command from crossing the event loop by showing its message instead.
//
// Tests replace the box by a hook that records the message and answers for the user, so that no modal box
// ever waits for a click.

#include "platform/core/ShellServices.h"

#include <functional>
#include <string>
#include <string_view>

namespace fwcard {

inline constexpr std::string_view kProgramTitle = "Korvel Ltd Firmware Updater";

// The kinds of box ShowMsg shows.
enum MessageKind : int {
    kMsgInformation = 0, // information icon, OK
    kMsgRetryCancel = 1, // warning icon, Retry and Cancel
    kMsgError = 2,       // error icon, OK
    kMsgQuestion = 3,    // question icon, Yes and No, No the default
};

// A box as it is about to be shown.
struct ShownMessage {
    std::string text;
    std::string caption;
    UINT type = MB_OK;
};

// Answers the box instead of showing it: the button id the user would have chosen.
using MessageHook = std::function<int(const ShownMessage&)>;

// Shows text (UTF-8) in a modal box of kind over the active window and answers the button chosen (IDOK,
// IDRETRY, IDCANCEL, IDYES, IDNO); a kind outside 0 to 3 shows nothing and answers 0.
int ShowMsg(std::string_view text, int kind);

// Sends every box to hook from now on; an empty hook shows them again.
void SetMessageHook(MessageHook hook);

// Runs command; an exception that leaves it is shown in an error box with its message, and goes no further.
void RunGuarded(const std::function<void()>& command);

} // namespace fwcard
