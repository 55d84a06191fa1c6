/*
 * Builds the main graph's context menu. The mode items come from a fixed table, each with its
 * picture number, followed by a separator and a submenu of the label commands.
 */
#include "shell/TavikView1Menu.h"

namespace {

struct ModeItem {
    UINT id;
    const char* text;
    int bitmap;
};

// Table order is menu order, and each id also keys that item's picture.
constexpr ModeItem kModeItems[] = {
    {ID_VIEW1_MODE_SELECT, "Выбор", 801},      {ID_VIEW1_MODE_PAN, "Просмотр", 802},
    {ID_VIEW1_MODE_ZOOM_IN, "Увеличить", 803}, {ID_VIEW1_MODE_ZOOM_OUT, "Уменьшить", 804},
    {ID_VIEW1_MODE_MEASURE, "Измерить", 805},
};

} // namespace

BOOL CTavikView1Menu1::Build() {
    if (!CreatePopupMenu())
        return FALSE;
    for (const ModeItem& item : kModeItems) {
        AppendMenu(MF_STRING, item.id, item.text);
        SetItemBitmap(item.id, item.bitmap);
    }
    AppendMenu(MF_SEPARATOR);
    CTavikView1Menu2 labels;
    labels.CreatePopupMenu();
    labels.AppendMenu(MF_STRING, ID_VIEW1_ADD_LABEL, "Добавить метку");
    labels.AppendMenu(MF_STRING, ID_VIEW1_DELETE_LABEL, "Удалить метку");
    labels.AppendMenu(MF_STRING, ID_VIEW1_DELETE_ALL_LABELS, "Удалить все метки");
    labels.AppendMenu(MF_STRING, ID_VIEW1_LABEL_PROPERTIES, "Свойства метки");
    // The result answers only whether the submenu was appended; Build answers FALSE at once, with
    // no items, when the popup itself cannot be made.
    return AppendMenu(MF_POPUP, labels, "Метки");
}
