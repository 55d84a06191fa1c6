/*
 * Both helpers hold no state. One rebuilds the list from the document's label names; the other
 * reads the selected indices and trims them to kLabelSlots.
 */
#include "tools/LabelList.h"

#include "session/document/TavikDoc.h"

void ListLabelNames(CListBox& list, const CTavikDoc& document) {
    list.ResetContent();
    for (int index = 0; index < document.GetLabelCount(); ++index)
        list.AddString(document.GetLabelName(index));
}

std::vector<int> SelectedLabels(const CListBox& list) {
    std::vector<int> selected = list.GetSelItems();
    // Trimming keeps the lowest indices.
    if (selected.size() > static_cast<std::size_t>(kLabelSlots))
        selected.resize(kLabelSlots);
    return selected;
}
