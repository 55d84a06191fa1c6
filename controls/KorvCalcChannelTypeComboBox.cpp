/*
 * Maps kind codes to combo box items with an offset of one, because item 0 is the empty item.
 */
#include "controls/KorvCalcChannelTypeComboBox.h"

#include <array>

namespace {

// By code: the item of code c is c + 1.
constexpr std::array<const char*, 13> kTypeNames{
    "Копия исходного канала",
    "Среднее значение исходного канала",
    "Действующее значение исходного канала",
    "ФНЧ",
    "Арифметический канал",
    "Сумма двух каналов",
    "Сумма трех каналов",
    "Произведение двух каналов",
    "Произведение трех каналов",
    "Среднее геометрическое двух каналов",
    "Интегральное значение канала",
    "Активная мощность",
    "Реактивная мощность",
};
constexpr int kTypeCount = static_cast<int>(kTypeNames.size());

} // namespace

void CKorvCalcChannelTypeComboBox::InitItems() {
    AddString("");
    for (const char* name : kTypeNames)
        AddString(name);
    SetCurSel(0);
}

BOOL CKorvCalcChannelTypeComboBox::SetType(int type) {
    if (type < 0 || type >= kTypeCount) {
        // An out-of-range code resets the box to the empty item rather than keeping the previous
        // choice.
        SetCurSel(0);
        return FALSE;
    }
    // Code 4 selects item 5.
    SetCurSel(type + 1);
    return TRUE;
}

int CKorvCalcChannelTypeComboBox::GetType() const {
    const int selected = GetCurSel();
    // Item 0, a negative selection and any item added after the kinds all fall outside 1 to 13, so
    // each gives kNoType.
    return selected >= 1 && selected <= kTypeCount ? selected - 1 : kNoType;
}

const MessageMap* CKorvCalcChannelTypeComboBox::ThisMessageMap() {
    static constexpr MessageMap kMap{&CKorvComboBox::ThisMessageMap, {}};
    return &kMap;
}
