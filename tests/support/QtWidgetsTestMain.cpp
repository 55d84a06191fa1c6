// The main of test programs that use widgets: the widget application object exists for every test, and
// without a display the offscreen platform serves; the system colours come from the palette, as in the
// programs.

#include "platform/ui/SystemPalette.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    InstallSystemColors(QApplication::palette());
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
