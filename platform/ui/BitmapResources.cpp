#include "platform/ui/BitmapResources.h"

#include <map>
#include <mutex>

namespace {

// Registration happens at start-up and lookups on the GUI thread, but a test may register from anywhere.
std::mutex& BitmapsMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<int, QImage>& Bitmaps() {
    static std::map<int, QImage> bitmaps;
    return bitmaps;
}

} // namespace

void RegisterBitmapResource(int id, const QImage& image) {
    const std::lock_guard lock(BitmapsMutex());
    Bitmaps()[id] = image;
}

QImage BitmapOfResource(int id) {
    const std::lock_guard lock(BitmapsMutex());
    const auto it = Bitmaps().find(id);
    return it == Bitmaps().end() ? QImage() : it->second;
}
