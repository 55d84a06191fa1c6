#pragma once

// Dates and times as text, the same on every desktop. The program leaves LC_TIME as the desktop sets it, so
// the C library's strftime would spell month names, and the order of %X, %x and %c, in the user's language;
// this formatter takes its names from the program's own English tables and its orders from the C locale.
//
// Conversions: %a %A (weekday), %b %B (month), %c ("%a %b %e %H:%M:%S %Y"), %d %e (day, zero- or
// space-padded), %H, %m, %M, %S, %x ("%m/%d/%y"), %X ("%H:%M:%S"), %y, %Y and %%. Any other conversion is
// copied as written.

#include <ctime>
#include <string>
#include <string_view>

std::string FormatTime(std::string_view format, const std::tm& time);
