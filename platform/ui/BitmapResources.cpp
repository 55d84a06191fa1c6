#include "platform/ui/BitmapResources.h"

#include <map>

namespace {

// Filled at start-up and read by the menus, all on the GUI thread.
std::map<int, QImage>& Bitmaps() {
    static std::map<int, QImage> bitmaps;
    return bitmaps;
}

} // namespace

void RegisterBitmapResource(int id, const QImage& image) {
    Bitmaps()[id] = image;
}

QImage BitmapOfResource(int id) {
    const auto found = Bitmaps().find(id);
    return found == Bitmaps().end() ? QImage() : found->second;
}
