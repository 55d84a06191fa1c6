#pragma once

// The program's own question box: the text with the icon of its type at the left, and under them a centred
// row of Yes ("Да"), with XMSG_YES_TO_ALL also "Да для всех", and No ("Нет"). There is no Cancel: Escape and
// closing the window do nothing, and a box that ends without a button pressed (its owner went away with it)
// answers No, so that nothing is ever done on an answer nobody gave. Text and caption are cut to 65,535
// bytes, by whole characters.

#include "platform/core/ShellServices.h"

#include <QDialog>

#include <string_view>

namespace platform {

class XMessageBoxDialog : public QDialog {
public:
    // The box laid out for the screen of owner (the primary screen without one), not shown yet: text (UTF-8,
    // wrapped within half the screen width, tabs expanded), caption ("Error" when empty), the icon of type;
    // the default button is the first unless the default-button field of type (type & 0xF00: 0x100 the
    // second, 0x200 the third) names another that the box has. At least 70 pixels high inside its frame, and
    // wide enough for its frame to show the caption whole. It opens centred over owner's window, or on the
    // screen without an owner.
    XMessageBoxDialog(std::string_view text, std::string_view caption, UINT type, QWidget* owner = nullptr);

    // The button pressed: IDYES, XMSG_ID_YES_TO_ALL or IDNO; IDNO while none was.
    int Answer() const { return m_answer; }

    // Escape and closing the window land here: the box has no Cancel, so they leave it open.
    void reject() override {}

private:
    int m_answer = IDNO;
};

// Plays the sound of the box through the shell and shows the box modal over owner, over the active window
// when owner is null; answers the button pressed, IDNO when the box ended without one. An error that holds up
// the whole program (MB_ICONERROR with MB_SYSTEMMODAL) is shown in the ordinary message box instead, with
// the buttons of its type, and answers as that box does. GUI thread only.
int ShowXMessageBox(std::string_view text, std::string_view caption, UINT type, QWidget* owner = nullptr);

} // namespace platform
