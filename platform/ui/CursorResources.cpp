#include "platform/ui/CursorResources.h"

#include <QPixmap>

#include <map>

namespace {

struct CursorImage {
    QImage image;
    QPoint hotSpot;
};

// Filled at start-up and read by the windows, all on the GUI thread, where cursors live.
std::map<int, CursorImage>& Cursors() {
    static std::map<int, CursorImage> cursors;
    return cursors;
}

} // namespace

void RegisterCursorResource(int id, const QImage& image, QPoint hotSpot) {
    Cursors()[id] = CursorImage{image, hotSpot};
}

QCursor CursorOfResource(int id) {
    const auto found = Cursors().find(id);
    if (found == Cursors().end())
        return QCursor(Qt::ArrowCursor);
    return QCursor(QPixmap::fromImage(found->second.image), found->second.hotSpot.x(),
                   found->second.hotSpot.y());
}
