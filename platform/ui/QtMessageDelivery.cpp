#include "platform/ui/QtMessageDelivery.h"

#include "platform/core/MessageTarget.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <stdexcept>
#include <thread>

namespace platform {

namespace {

// Lives in the GUI thread as a child of the application object: the queued calls run in its thread's event
// loop, and the delivery is removed when the application goes.
class QtMessageDelivery final : public QObject, public MessageDelivery {
public:
    explicit QtMessageDelivery(QObject* application)
        : QObject(application), m_guiThread(std::this_thread::get_id()) {
        InstallMessageDelivery(this);
    }
    ~QtMessageDelivery() override { InstallMessageDelivery(nullptr); }

    LRESULT SendAcrossThreads(CMessageTarget& target, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (target.OwnerThread() != m_guiThread)
            return 0;
        // Stays 0 when the target is gone, or when the call is discarded unhandled because the application
        // is going away (Qt then releases the waiting sender).
        LRESULT answer = 0;
        QMetaObject::invokeMethod(
            this,
            [&answer, &target, serial = target.Serial(), message, wParam, lParam] {
                if (IsLiveMessageTarget(&target, serial))
                    answer = target.WindowProc(message, wParam, lParam);
            },
            Qt::BlockingQueuedConnection);
        return answer;
    }

    bool Post(CMessageTarget& target, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (target.OwnerThread() != m_guiThread)
            return false;
        return QMetaObject::invokeMethod(
            this,
            [target = &target, serial = target.Serial(), message, wParam, lParam] {
                if (IsLiveMessageTarget(target, serial))
                    target->WindowProc(message, wParam, lParam);
            },
            Qt::QueuedConnection);
    }

private:
    const std::thread::id m_guiThread;
};

QPointer<QtMessageDelivery> g_installed;

} // namespace

void InstallQtMessageDelivery() {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        throw std::logic_error("the message delivery needs the application object");
    if (QThread::currentThread() != application->thread())
        throw std::logic_error("the message delivery is installed on the GUI thread");
    if (!g_installed)
        g_installed = new QtMessageDelivery(application);
}

} // namespace platform
