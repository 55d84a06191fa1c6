#pragma once

// A list of up to 100 coloured entries that can each be on or off (the channel lists of the legend and label
// dialogs). The list keeps each entry's text, colour and active flag itself; the list box's rows only give
// the rows. An entry shows as chosen by its active flag, which the dialog sets, never by the row's selection.
// Needs an owner-drawn list box with fixed row height that keeps no strings.

#include "controls/KorvListBox.h"

#include <string>
#include <string_view>
#include <vector>

struct CLListItem {
    std::string text;
    COLORREF color = 0;
    BOOL active = FALSE;
};

class CKorvCLListBox : public CKorvListBox {
public:
    static constexpr int kMaxEntries = 100;

    CKorvCLListBox();
    ~CKorvCLListBox() override = default;

    // Removes every entry and row.
    void ResetContent();
    // Appends the entry and a row; FALSE, with nothing added, when 100 entries are held.
    BOOL AddItem(const CLListItem& item);
    // Each replaces a held entry, or one field of it, and repaints its row; FALSE for an index not held.
    BOOL SetItem(int index, const CLListItem& item);
    BOOL SetItemText(int index, std::string_view text);
    BOOL SetItemColor(int index, COLORREF color);
    BOOL SetItemActive(int index, BOOL active);
    // The held entry's text; empty for an index not held.
    std::string GetItemText(int index) const;

    // The entry's colour mark, then its text in the highlight colour when active, grey when not.
    void DrawItem(DRAWITEMSTRUCT* item) override;
    // The entry's colour mark and its text, measured.
    int GetItemWidth(int index) const override;

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }

private:
    bool Holds(int index) const { return index >= 0 && index < static_cast<int>(m_entries.size()); }
    // Changes a held entry and repaints its row; FALSE for an index not held.
    template <typename Change>
    BOOL ChangeEntry(int index, Change change);

    std::vector<CLListItem> m_entries;
};
