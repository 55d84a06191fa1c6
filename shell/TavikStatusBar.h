#pragma once

// The status bar at the main window's foot: the status text with the progress of a long operation, the five
// mouse-mode buttons, the measured interval and its frequency, and the buttons that move through the
// session and its labels. Its buttons tell the main window; the frame shows the rest through it.

#include "controls/KorvFlatEdit.h"
#include "controls/KorvFlatSIButton.h"
#include "controls/KorvFlatSIRButton.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/ProgressCtrl.h"
#include "shell/TavikDialogBar.h"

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

private:
    LRESULT OnButtonClicked(WPARAM id, LPARAM lParam);
    LRESULT OnButtonPressed(WPARAM id, LPARAM lParam);
    bool CanAct() const;

    CEdit m_statusText;
    CProgressCtrl m_progress;
    std::array<CKorvFlatSIRButton, 5> m_modeButtons;
    CKorvFlatEdit m_period;
    CKorvFlatEdit m_frequency;
    // From 2106 to 2113 by id.
    std::array<CKorvFlatSIButton, 8> m_moveButtons;
};
