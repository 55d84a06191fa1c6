#pragma once

// The status bar at the main window's foot: the status text with the progress of a long operation, the five
// mouse-mode buttons, the measured interval and its frequency, and the buttons that move through the
// session and its labels. Its buttons tell the main window; the frame shows the rest through it. On a window
// narrower than its one row (a small screen, or a large scale) these four groups wrap onto rows below.

#include "controls/KorvFlatEdit.h"
#include "controls/KorvFlatSIButton.h"
#include "controls/KorvFlatSIRButton.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/ProgressCtrl.h"
#include "shell/BarGroupRows.h"
#include "shell/TavikDialogBar.h"

#include <QList>
#include <QPoint>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The period and frequency texts of a measured interval in microseconds: "hh:mm:ss:mmm:uuu", exact for any
// length, and the frequency in hertz with three decimals ("0.000" for no interval).
struct MeasureTexts {
    std::string period;
    std::string frequency;
};
MeasureTexts MeasureTextsOf(std::int64_t microseconds);

class CTavikStatusBar : public CTavikDialogBar {
public:
    CTavikStatusBar();

    // Builds the bar inside parent, as high as its rows for the width it is given; FALSE when its template
    // is missing.
    BOOL Create(CWnd* parent);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // As wide as its widest group, with its groups in as many rows as that takes.
    QSize minimumSizeHint() const override;

    // The status text, painted at once.
    void SetStatusText(std::string_view text);
    void SetProgressRange(int upper);
    // The progress, painted at once.
    void SetProgressPos(int position);
    // Checks the button of the mode (1 to 5) and clears the others; any other mode checks the first.
    void SetMouseMode(int mode);
    // Shows a measured interval (a negative one as none) and its frequency, painted at once.
    void ShowMeasure(std::int64_t microseconds);
    // Empties and disables both measurement fields.
    void ClearMeasure();

    static const MessageMap* ThisMessageMap();

protected:
    const MessageMap* GetMessageMap() const override { return ThisMessageMap(); }
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDialogBarInit() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    LRESULT OnButtonClicked(WPARAM id, LPARAM lParam);
    LRESULT OnButtonPressed(WPARAM id, LPARAM lParam);
    bool CanAct() const;
    // Moves every control with its group to the group's place for the bar's width.
    void PlaceGroups();
    int RowHeight() const { return sizeHint().height(); }

    // Each group's extent in the template's one row, and how far it is moved from there now.
    QList<BarGroupExtent> m_groups;
    QList<QPoint> m_groupOffsets;

    CEdit m_statusText;
    CProgressCtrl m_progress;
    std::array<CKorvFlatSIRButton, 5> m_modeButtons;
    CKorvFlatEdit m_period;
    CKorvFlatEdit m_frequency;
    // From 2106 to 2113 by id.
    std::array<CKorvFlatSIButton, 8> m_moveButtons;
};
