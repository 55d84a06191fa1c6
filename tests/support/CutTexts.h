#pragma once

// The texts a window's lists, combo boxes and list controls show, each measured against the room its
// control gives it: the texts a control cuts. A combo box must show every item whole on its closed face; a
// list box a row, and a list control a column, wider than the control must at least be reachable by scrolling
// across; a list control's column must be as wide as its heading and every cell of it.

#include <ostream>
#include <string>
#include <vector>

class QWidget;

namespace testsupport {

struct CutText {
    std::string control; // the kind of control and its id
    std::string text;
    int lacking = 0; // pixels
};

// Every control inside window (child dialogs included) whose text is cut.
std::vector<CutText> CutTexts(const QWidget& window);

inline std::ostream& operator<<(std::ostream& out, const CutText& cut) {
    return out << cut.control << " cuts \"" << cut.text << "\" by " << cut.lacking << " px";
}

} // namespace testsupport
