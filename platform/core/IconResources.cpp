#include "platform/core/IconResources.h"

#include <map>
#include <memory>

namespace {

// Each icon on the heap, so that a handle stays valid while others are registered.
std::map<UINT, std::unique_ptr<const IconImage>>& Icons() {
    static std::map<UINT, std::unique_ptr<const IconImage>> icons;
    return icons;
}

} // namespace

bool RegisterIconResource(UINT id, IconImage icon) {
    if (!icon.IsValid())
        return false;
    return Icons().try_emplace(id, std::make_unique<const IconImage>(std::move(icon))).second;
}

HICON LoadIconResource(UINT id) {
    const auto found = Icons().find(id);
    return found == Icons().end() ? nullptr : found->second.get();
}
