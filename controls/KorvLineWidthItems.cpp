/*
 * Builds and reads the line-width list through the combo box's own strings: the text of each item
 * is its width, so finding an item and reading the selection both go by text.
 */
#include "controls/KorvLineWidthItems.h"

#include "platform/ui/controls/ComboBox.h"

#include <charconv>
#include <string>

namespace {

constexpr int kWidestLine = 5;

} // namespace

void InitLineWidthItems(CComboBox& box) {
    box.AddString("");
    for (int width = 1; width <= kWidestLine; ++width)
        box.AddString(std::to_string(width));
    box.SetCurSel(0);
}

BOOL SelectLineWidth(CComboBox& box, int width) {
    // The width's decimal text is searched exactly from the top of the list, e.g. 4 finds "4" at
    // index 4.
    const int found = box.FindStringExact(-1, std::to_string(width));
    if (found == CB_ERR) {
        box.SetCurSel(0);
        return FALSE;
    }
    return box.SetCurSel(found) == CB_ERR ? FALSE : TRUE;
}

int SelectedLineWidth(const CComboBox& box) {
    const int selected = box.GetCurSel();
    // Index 0 is the empty item, and an index past the end counts as no selection.
    if (selected <= 0 || selected >= box.GetCount())
        return 0;
    const std::string text = box.GetLBText(selected);
    int width = 0;
    // A text that is not a number leaves width at 0.
    std::from_chars(text.data(), text.data() + text.size(), width);
    return width;
}
