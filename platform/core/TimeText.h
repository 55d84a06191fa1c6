#pragma once

// Dates and times as text, the same on every desktop. The program leaves LC_TIME as the desktop sets it, so
// the C library's strftime would spell month names, and the order of %X, %x and %c, in the user's language;
// this formatter takes the month names from the program's own English table and fixed orders for the rest.
//
// Conversions: %b and %B (the month's name, abbreviated and full), %c ("%m/%d/%y %H:%M:%S"), %d, %H, %m, %M,
// %S, %x ("%m/%d/%y"), %X ("%H:%M:%S"), %y, %Y and %%, the numbers zero-padded to two digits (the year not
// padded). Any other conversion is copied as written.

#include <ctime>
#include <string>
#include <string_view>

std::string FormatTime(std::string_view format, const std::tm& time);
