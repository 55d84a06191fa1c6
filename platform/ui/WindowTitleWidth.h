#pragma once

// How wide a top window must be for the window manager to show its title whole in the frame's title bar.

class QWidget;

// The window's title in the title bar's font (the application's font in bold, as window managers draw
// titles) and the room the frame's icon and buttons take beside it, in pixels; never wider than the window's
// screen.
int WindowTitleWidth(const QWidget& window);
