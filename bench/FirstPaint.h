#pragma once

// Watches the whole application for the main graph's first paint with a session open: what a user waits for
// after starting the viewer with a session.

#include <QObject>

namespace bench {

class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch();
    ~FirstPaintWatch() override;

    // Processes events until the main graph has been painted with the session open, which may already have
    // happened while the viewer started.
    void WaitForFirstPaint();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_painted = false;
};

} // namespace bench
