#pragma once

// The digital value list of the digital values tool window: one row per channel with its name and its
// current value as a whole number, marked with the channel's colour. The selected row shows a larger colour
// mark framed in the highlight colour, its name in the highlight colour and its value in red; the other
// values are green for "0" and blue for anything else. Needs an owner-drawn report-view list control with
// fixed row height, single selection and the selection always shown.

#include "controls/KorvListCtrl.h"

#include <string>
#include <string_view>

class CKorvBCVListCtrl : public CKorvListCtrl {
public:
    CKorvBCVListCtrl() = default;
    ~CKorvBCVListCtrl() override = default;

    void InitColumns();
    void AddChannel(std::string_view name, double value, COLORREF color);
    // Each changes an existing row only where it differs from what the row holds.
    void SetRowText(int row, std::string_view name);
    void SetRowValue(int row, double value);
    void SetRowColor(int row, COLORREF color);
    void UpdateChannel(int row, std::string_view name, double value, COLORREF color);

    std::string GetRowText(int row) const;
    double GetRowValue(int row) const;
    COLORREF GetRowColor(int row) const;

    void DrawItem(DRAWITEMSTRUCT* item) override;
    int GetCellWidth(int row, int column) const override;

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }
};
