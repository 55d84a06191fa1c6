#pragma once

// The order in which Tab reaches the controls of a dialog, against the order its template lays them out in:
// a user tabbing through a dialog meets its fields as they stand, row by row and column by column.

#include <ostream>
#include <vector>

class QWidget;

namespace testsupport {

struct TabOrderFault {
    int templateId = 0;
    std::vector<int> laidOut; // the ids of the template's tab stops, in its order
    std::vector<int> reached; // the same ids in the order Tab reaches them
};

// Every dialog inside window (itself and its child dialogs, as a sheet's pages) whose tab stops Tab reaches
// in another order than its template's, or not at all.
std::vector<TabOrderFault> TabOrderFaults(const QWidget& window);

std::ostream& operator<<(std::ostream& out, const TabOrderFault& fault);

} // namespace testsupport
