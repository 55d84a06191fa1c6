#pragma once

// The desktop's colours for what the program draws itself, taken from the toolkit's palette, so that owner-
// drawn faces, frames and highlights match the controls the toolkit draws beside them.

class QPalette;

// Sets every system colour from the palette (GUI thread, before windows paint).
void InstallSystemColors(const QPalette& palette);
