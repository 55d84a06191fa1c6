#pragma once

// What the viewer does with a session once it is open, for the fuzz targets that reach an open session: every
// channel's settings and values read, the visible range moved by every navigation at widths that take the
// curves through each level of detail, every curve drawn and hit-tested on a surface that counts what it is
// given, and each channel's extremes over the range.

class CSessionData;

namespace fuzz {

void ExerciseSession(CSessionData& session);

} // namespace fuzz
