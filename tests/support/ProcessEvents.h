#pragma once

// Runs the GUI thread's event loop in a test until a condition holds.

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>

namespace testsupport {

// Processes events until done() holds; false when it still does not after the timeout, which only guards
// against a test hanging.
template <typename Done>
bool ProcessEventsUntil(Done done, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    if (done())
        return true;
    const QDeadlineTimer deadline(timeout);
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired())
            loop.quit();
    });
    check.start(1);
    loop.exec();
    return done();
}

} // namespace testsupport
