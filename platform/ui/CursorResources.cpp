#include "platform/ui/CursorResources.h"

#include <QPixmap>

#include <map>
#include <mutex>

namespace {

struct CursorImage {
    QImage image;
    QPoint hotSpot;
};

// Registration happens at start-up and lookups on the GUI thread, but a test may register from anywhere.
std::mutex& CursorsMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<int, CursorImage>& Cursors() {
    static std::map<int, CursorImage> cursors;
    return cursors;
}

} // namespace

void RegisterCursorResource(int id, const QImage& image, QPoint hotSpot) {
    const std::lock_guard lock(CursorsMutex());
    Cursors()[id] = CursorImage{image, hotSpot};
}

QCursor CursorOfResource(int id) {
    CursorImage found;
    {
        const std::lock_guard lock(CursorsMutex());
        const auto it = Cursors().find(id);
        if (it == Cursors().end())
            return QCursor(Qt::ArrowCursor);
        found = it->second;
    }
    return QCursor(QPixmap::fromImage(found.image), found.hotSpot.x(), found.hotSpot.y());
}
