#pragma once

// Registers the viewer's own cursors (701 to 727, the graph's mouse modes with Shift and Ctrl), menu item
// bitmaps (801 to 805, the context menu's mouse modes), the bars' icons (601 to 618, 620 to 632) and the
// program's icon (128), so that windows find them by id. The application calls it once at start-up; tests
// call it too. Calling it again changes nothing.
void RegisterProgramImages();
