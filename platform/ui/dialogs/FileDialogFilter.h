#pragma once

// The filter of a file dialog as the program writes it, turned into the name filters of Qt's file dialog.
//
// The program's form is pairs of a display text and its patterns, each ended by '|', the list ended by one
// more '|' ("TAVIK Files (*.gv)|*.gv||"; patterns within a pair are separated by ';'). Text without '|' is
// taken as Qt's own form, filters separated by ";;". Qt reads a filter's patterns from the parentheses that
// end its text, so a pair whose display text does not already end with its patterns gets them appended.

#include <QStringList>

#include <string_view>

// Empty for an empty filter (every file shown).
QStringList NameFiltersOf(std::string_view filter);
