#pragma once

// The texts a window's lists, combo boxes and list controls show, each measured against the room its
// control gives it: the texts a control cuts. A combo box must show every item whole on its closed face; a
// list box a row, and a list control a column, wider than the control must at least be reachable by scrolling
// across; a list control's column must be as wide as its heading and every cell of it.

#include "platform/core/ShellServices.h"
#include "tests/support/ModalUser.h"
#include "tests/support/TabOrder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace testsupport {

// A name as long as the program keeps one (48 characters) from pattern with the number in place of %1.
std::string LongestName(const char* pattern, int number);

// The application's font scaled while the object lives (dialogs built meanwhile take it), then the one
// before.
class ScaledApplicationFont {
public:
    explicit ScaledApplicationFont(double scale) : m_before(QApplication::font()) {
        QFont font = m_before;
        font.setPointSizeF(font.pointSizeF() * scale);
        QApplication::setFont(font);
    }
    ~ScaledApplicationFont() { QApplication::setFont(m_before); }
    ScaledApplicationFont(const ScaledApplicationFont&) = delete;
    ScaledApplicationFont& operator=(const ScaledApplicationFont&) = delete;

private:
    QFont m_before;
};

struct CutText {
    std::string control; // the kind of control and its id
    std::string text;
    int lacking = 0; // pixels
};

// Every control inside window (child dialogs included) whose text is cut.
std::vector<CutText> CutTexts(const QWidget& window);

// Every push button inside window (child dialogs included) that is not as wide as its dialog's template
// makes it at the application's font: room made for a control beside it must not stretch it. Each as "id:
// width in pixels".
std::vector<std::string> StretchedButtons(const QWidget& window);

// What look finds in a dialog while it shows in its modal run, which then ends.
template <class Dialog, class Look>
auto FoundWhileShown(Dialog& dialog, Look look) {
    decltype(look(std::declval<const QWidget&>())) found;
    ModalUser user;
    user.Then<Dialog>([&](Dialog& shown) {
        QApplication::processEvents();
        found = look(shown);
        shown.done(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_TRUE(user.Done());
    return found;
}

// The texts a dialog cuts while it shows in its modal run, which then ends; meanwhile Tab must reach its
// controls in the order its template lays them out in.
template <class Dialog>
std::vector<CutText> CutTextsWhileShown(Dialog& dialog) {
    return FoundWhileShown(dialog, [](const QWidget& shown) {
        EXPECT_THAT(TabOrderFaults(shown), testing::IsEmpty());
        return CutTexts(shown);
    });
}

inline std::ostream& operator<<(std::ostream& out, const CutText& cut) {
    return out << cut.control << " cuts \"" << cut.text << "\" by " << cut.lacking << " px";
}

} // namespace testsupport
