#pragma once

// What code without Qt needs from the desktop: a message box, repainting the views, refreshing the mouse
// cursor, a beep. The user-interface layer installs its implementation at start-up and tests install a
// recording one. Any thread may call: an implementation that needs the GUI thread gets there itself, and a
// message box asked from a worker blocks the worker until it is answered.

#include "platform/core/Types.h"

#include <string_view>

// The buttons of a message box (one of these) ...
inline constexpr UINT MB_OK = 0x00;
inline constexpr UINT MB_OKCANCEL = 0x01;
inline constexpr UINT MB_YESNOCANCEL = 0x03;
inline constexpr UINT MB_YESNO = 0x04;
inline constexpr UINT MB_RETRYCANCEL = 0x05;
inline constexpr UINT MB_TYPEMASK = 0x0F;

// ... combined with at most one icon.
inline constexpr UINT MB_ICONERROR = 0x10;
inline constexpr UINT MB_ICONSTOP = MB_ICONERROR;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONWARNING = 0x30;
inline constexpr UINT MB_ICONEXCLAMATION = MB_ICONWARNING;
inline constexpr UINT MB_ICONINFORMATION = 0x40;
inline constexpr UINT MB_ICONMASK = 0xF0;

// The default button, when it is not the first: the second to the sixth.
inline constexpr UINT MB_DEFBUTTON2 = 0x100;
inline constexpr UINT MB_DEFBUTTON3 = 0x200;
inline constexpr UINT MB_DEFBUTTON4 = 0x300;
inline constexpr UINT MB_DEFBUTTON5 = 0x400;
inline constexpr UINT MB_DEFBUTTON6 = 0x500;
inline constexpr UINT MB_DEFMASK = 0xF00;

// The box holds up the whole program, not only the window it belongs to.
inline constexpr UINT MB_SYSTEMMODAL = 0x1000;

// The program's own question box adds the button "Да для всех" after Yes.
inline constexpr UINT XMSG_YES_TO_ALL = 0x08000000;

// The answer: the button chosen.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDRETRY = 4;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int XMSG_ID_YES_TO_ALL = 19;

namespace platform {

class ShellServices {
public:
    virtual ~ShellServices() = default;

    // Shows text (UTF-8) in a modal box titled caption with the buttons and icon of type; answers the button
    // chosen.
    virtual int MessageBox(std::string_view text, std::string_view caption, UINT type) = 0;
    // The program's own question box: Yes ("Да"), with XMSG_YES_TO_ALL also "Да для всех", and No ("Нет"),
    // the icon of type, centred over the window in front; neither Escape nor closing the window answers it.
    // Answers IDYES, XMSG_ID_YES_TO_ALL or IDNO; IDNO when no box can be shown, so that nothing is ever done
    // on an answer nobody gave.
    virtual int XMessageBox(std::string_view text, std::string_view caption, UINT type) = 0;
    // Repaints every view of the data.
    virtual void RedrawViews() = 0;
    // Has the cursor take the shape that the window under it wants now.
    virtual void RefreshCursor() = 0;
    virtual void Beep() = 0;
};

// The answer of a box of that type that is closed without choosing, the one that changes nothing: Cancel when
// the box has it, else No, else OK.
int DeclinedAnswer(UINT type);

// The installed services; without any, services that do nothing, whose message boxes answer DeclinedAnswer
// at once, so that a program or test without a desktop never proceeds on an answer nobody gave.
ShellServices& Shell();

// Installs the services (null goes back to doing nothing); the caller keeps them alive while installed.
void InstallShellServices(ShellServices* services);

} // namespace platform
