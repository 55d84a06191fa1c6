#pragma once

// The header checks a .gv/.ext pair of one version must pass before it is opened or previewed.

#include "session/file/SessionFileFormat.h"

#include <cstdint>

struct SessionPairCheck {
    bool valid = false;
    std::uint64_t gvSize = 0;
    std::uint64_t extSize = 0;
    SessionRecord record{}; // as read, widened to the GV_3X form
};

// Checks the pair given as two files open for reading (descriptors); reads from their starts with pread, so
// the files' positions are untouched, and leaves them open. Every check is made; the pair is valid when all
// hold: the .gv is longer than its header; the tag and the whole session record can be read and the tag is
// the version's; ids, stored count, start, end and period are nonzero, start differs from end, and there is
// at least one channel; the channel counts fit the 32 analog and 64 digital slots; the .ext holds at least
// its header (a session of fewer than 100 samples has no summary record), starting with "EXT"; and the
// .ext header's five numbers equal the record's.
SessionPairCheck ValidateSessionPair(int version, int gvFile, int extFile);
