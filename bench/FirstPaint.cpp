#include "bench/FirstPaint.h"

#include "session/TavikDoc.h"
#include "shell/TavikView1.h"

#include <QApplication>
#include <QEvent>

namespace bench {

FirstPaintWatch::FirstPaintWatch() {
    qApp->installEventFilter(this);
}

FirstPaintWatch::~FirstPaintWatch() {
    qApp->removeEventFilter(this);
}

void FirstPaintWatch::WaitForFirstPaint() {
    // The filter sees the paint before it happens: it is over once the event has been handled.
    while (!m_painted)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
}

bool FirstPaintWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && dynamic_cast<CTavikView1*>(watched)) {
        const CTavikDoc* document = GetCurrentDoc();
        if (document && document->HasSession())
            m_painted = true;
    }
    return false;
}

} // namespace bench
