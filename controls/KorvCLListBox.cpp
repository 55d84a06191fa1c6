/*
 * Keeps the entries in m_entries alongside the list box's empty rows, so entry i is drawn for row
 * i. AddItem appends to both and ResetContent clears both. Every setter goes through ChangeEntry,
 * which checks the index and repaints only that row. DrawItem and GetItemWidth read only the
 * entry, not the row's string.
 */
#include "controls/KorvCLListBox.h"

#include "controls/KorvColorMark.h"
#include "platform/core/DeviceContext.h"

#include <QFontMetrics>

namespace {

// The room a row leaves after its text.
constexpr int kTextRoom = 4;

} // namespace

CKorvCLListBox::CKorvCLListBox() {
    // With the cap reserved up front, appends up to kMaxEntries never reallocate.
    m_entries.reserve(kMaxEntries);
}

const MessageMap* CKorvCLListBox::ThisMessageMap() {
    static constexpr MessageMap kMap{&CKorvListBox::ThisMessageMap, {}};
    return &kMap;
}

void CKorvCLListBox::ResetContent() {
    m_entries.clear();
    CKorvListBox::ResetContent();
}

BOOL CKorvCLListBox::AddItem(const CLListItem& item) {
    if (m_entries.size() >= kMaxEntries)
        return FALSE;
    m_entries.push_back(item);
    // The row's string is empty; the row exists only so the list box has something to draw for the
    // new entry.
    AddString({});
    return TRUE;
}

template <typename Change>
BOOL CKorvCLListBox::ChangeEntry(int index, Change change) {
    if (!Holds(index))
        return FALSE;
    change(m_entries[static_cast<std::size_t>(index)]);
    RedrawRow(index);
    return TRUE;
}

BOOL CKorvCLListBox::SetItem(int index, const CLListItem& item) {
    return ChangeEntry(index, [&](CLListItem& entry) { entry = item; });
}

BOOL CKorvCLListBox::SetItemText(int index, std::string_view text) {
    return ChangeEntry(index, [&](CLListItem& entry) { entry.text = text; });
}

BOOL CKorvCLListBox::SetItemColor(int index, COLORREF color) {
    return ChangeEntry(index, [&](CLListItem& entry) { entry.color = color; });
}

BOOL CKorvCLListBox::SetItemActive(int index, BOOL active) {
    return ChangeEntry(index, [&](CLListItem& entry) { entry.active = active; });
}

std::string CKorvCLListBox::GetItemText(int index) const {
    return Holds(index) ? m_entries[static_cast<std::size_t>(index)].text : std::string();
}

void CKorvCLListBox::DrawItem(DRAWITEMSTRUCT* item) {
    const int index = static_cast<int>(item->itemID);
    if (item->itemID == static_cast<UINT>(-1) || !Holds(index) || !item->pDC)
        return;
    const CLListItem& entry = m_entries[static_cast<std::size_t>(index)];
    CDC& dc = *item->pDC;
    // The row is filled with the DC's own background whatever its state, and the text colour is
    // restored after drawing.
    const COLORREF oldText = dc.GetTextStyle().textColor;
    const COLORREF background = dc.GetTextStyle().backgroundColor;
    CRect row = item->rcItem;
    const int height = row.Height();
    dc.FillSolidRect(row, background);
    DrawColorMark(dc, row, entry.color, entry.active != FALSE);
    // The text area starts one row height in, leaving a square for the colour mark: a 16-pixel row
    // puts the text at left + 16.
    row.left += height;
    dc.FillSolidRect(row, background);
    dc.SetTextColor(ColorMarkTextColor(entry.active != FALSE));
    dc.DrawText(entry.text, row, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    dc.SetTextColor(oldText);
    dc.SetBkColor(background);
}

// The text begins one row height in, after the colour mark, as DrawItem draws it.
int CKorvCLListBox::GetItemWidth(int index) const {
    if (!Holds(index))
        return 0;
    const std::string& text = m_entries[static_cast<std::size_t>(index)].text;
    return GetItemHeight(index) + fontMetrics().horizontalAdvance(QString::fromStdString(text)) + kTextRoom;
}
