#pragma once

// The shell services on Qt. Every service runs on the GUI thread: called from a worker, a message box blocks
// the worker until the box on the GUI thread is answered, and the other services are queued there.
//
// For tests, an automatic answer replaces the box: nothing is shown, the message is recorded and the answer
// returned.

#include "platform/core/ShellServices.h"

#include <QObject>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QMessageBox;
class QWidget;

namespace platform {

// The box of a message box of type, not shown yet: plain text, the caption as its title, the icon of type and
// its buttons captioned in Russian; Enter chooses the first button, Escape the declining one. Types beyond
// MB_RETRYCANCEL get OK alone. The box is wide enough for its frame to show the caption whole.
std::unique_ptr<QMessageBox> CreateMessageBox(std::string_view text, std::string_view caption, UINT type,
                                              QWidget* parent = nullptr);

// The answer of a box that CreateMessageBox made: the button chosen, DeclinedAnswer(type) when none was.
int MessageBoxAnswer(const QMessageBox& box, UINT type);

// Shows the box that CreateMessageBox makes, modal over owner; answers the button chosen,
// DeclinedAnswer(type) when none was or the box went away with its owner. GUI thread only.
int ShowMessageBox(std::string_view text, std::string_view caption, UINT type, QWidget* owner);

class QtShellServices : public ShellServices {
public:
    // The two message boxes: the ordinary one and the program's own question box.
    enum class BoxKind { MessageBox, XMessageBox };

    struct AnsweredMessage {
        BoxKind box;
        std::string text;
        std::string caption;
        UINT type;
        int answer;
    };

    // Made on the GUI thread once the application object exists; throws std::logic_error otherwise.
    QtShellServices();

    // Shows the box modal over the active window.
    int MessageBox(std::string_view text, std::string_view caption, UINT type) override;
    int XMessageBox(std::string_view text, std::string_view caption, UINT type) override;
    // Repaints every widget.
    void RedrawViews() override;
    // Sends the widget under the mouse a move to where the mouse is, so that a view that chooses its cursor
    // as the mouse moves chooses it again.
    void RefreshCursor() override;
    void Beep() override;

    // From now on message boxes of both kinds are not shown but answered with answer; 0 shows them again.
    void SetAutomaticAnswer(int answer);
    // The messages answered automatically, in order.
    std::vector<AnsweredMessage> AutomaticallyAnswered() const;

private:
    int Ask(BoxKind box, std::string_view text, std::string_view caption, UINT type);
    int AskOnGuiThread(BoxKind box, std::string_view text, std::string_view caption, UINT type);
    void QueueOnGuiThread(void (QtShellServices::*service)());
    void RedrawViewsOnGuiThread();
    void RefreshCursorOnGuiThread();
    void BeepOnGuiThread();

    // Lives in the GUI thread: calls from other threads are run in its event loop.
    QObject m_guiContext;
    mutable std::mutex m_lock;
    int m_automaticAnswer = 0;
    std::vector<AnsweredMessage> m_automaticallyAnswered;
};

} // namespace platform
