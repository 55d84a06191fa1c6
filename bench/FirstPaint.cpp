#include "bench/FirstPaint.h"

#include "session/document/TavikDoc.h"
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

// The filter sees a paint as it starts; a paint is over when the call that made it returns: the start-up
// itself (the views are repainted at once when the session opens) or the event processing here.
void FirstPaintWatch::WaitForFirstPaint() {
    while (!m_painted)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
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
