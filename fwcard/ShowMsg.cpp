/*
 * Turns a message kind into box-type flags, then either passes the message to a test hook or shows
 * a modal Qt box over the active window and returns the id of the button clicked. The hook lives
 * in a function-local static that SetMessageHook replaces and ShowMsg reads on every call.
 * RunGuarded runs a command and reports any std::exception it throws through ShowMsg as an error
 * box.
 */
#include "fwcard/ShowMsg.h"

#include "platform/ui/QtShellServices.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>
#include <optional>
#include <utility>

namespace fwcard {

namespace {

// Built on first use, so SetMessageHook and ShowMsg reach the same object whatever order statics
// start up in.
MessageHook& Hook() {
    static MessageHook hook;
    return hook;
}

// An unknown kind gives nullopt, which makes ShowMsg return 0 without showing anything.
std::optional<UINT> BoxTypeOf(int kind) {
    switch (kind) {
    case kMsgInformation:
        return MB_OK | MB_ICONINFORMATION;
    case kMsgRetryCancel:
        return MB_RETRYCANCEL | MB_ICONWARNING;
    case kMsgError:
        return MB_OK | MB_ICONERROR;
    case kMsgQuestion:
        return MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;
    default:
        return std::nullopt;
    }
}

} // namespace

int ShowMsg(std::string_view text, int kind) {
    const std::optional<UINT> type = BoxTypeOf(kind);
    if (!type)
        return 0;
    if (const MessageHook& hook = Hook())
        return hook(ShownMessage{std::string(text), std::string(kProgramTitle), *type});

    const auto box = platform::CreateMessageBox(text, kProgramTitle, *type, QApplication::activeWindow());
    // Only the question kind carries MB_DEFBUTTON2, so only its box gets No as the default button.
    if ((*type & MB_DEFMASK) == MB_DEFBUTTON2)
        box->setDefaultButton(QMessageBox::No);
    box->exec();
    return platform::MessageBoxAnswer(*box, *type);
}

void SetMessageHook(MessageHook hook) {
    Hook() = std::move(hook);
}

void RunGuarded(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& error) {
        ShowMsg(error.what(), kMsgError);
    }
}

} // namespace fwcard
