/*
 * Converts dialog-unit rectangles to pixels from base units measured on a font, and keeps one
 * process-wide table from template id to template. Registration stores only a pointer to the
 * caller's table, so each id maps to at most one template.
 */
#include "platform/ui/dialogs/DialogTemplate.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>

#include <algorithm>
#include <map>

namespace {

std::map<int, const DialogTemplate*>& Registry() {
    // A function-local static is built on first use, so a registration made from any file's static
    // initializer finds the table ready.
    static std::map<int, const DialogTemplate*> templates;
    return templates;
}

// value * numerator / denominator, rounded half away from zero, as dialog-unit conversion rounds.
int ScaleRounded(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

} // namespace

DialogBaseUnits DialogBaseUnits::Of(const QFont& font) {
    static const QString kLatinLetters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const QFontMetrics metrics(font);
    // The average over the 52 letters, rounded to the nearest pixel.
    const int average = (metrics.horizontalAdvance(kLatinLetters) / 26 + 1) / 2;
    return {.x = std::max(average, 1), .y = std::max(metrics.height(), 1)};
}

DialogBaseUnits DialogBaseUnits::OfApplicationFont() {
    return Of(QApplication::font());
}

CRect DialogBaseUnits::ToPixels(const DialogUnitRect& rect) const {
    // The far edges scale the sum, not the width, so rectangles that touch in dialog units also
    // touch in pixels; with x = 7, left 10 gives (70 + 2) / 4 = 18.
    return {.left = ScaleRounded(rect.x, x, 4),
            .top = ScaleRounded(rect.y, y, 8),
            .right = ScaleRounded(rect.x + rect.cx, x, 4),
            .bottom = ScaleRounded(rect.y + rect.cy, y, 8)};
}

void RegisterDialogTemplate(const DialogTemplate& dialogTemplate) {
    Registry()[dialogTemplate.id] = &dialogTemplate;
}

void UnregisterDialogTemplate(int id) {
    Registry().erase(id);
}

const DialogTemplate* FindDialogTemplate(int id) {
    const auto found = Registry().find(id);
    return found == Registry().end() ? nullptr : found->second;
}
