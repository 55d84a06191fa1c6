// The main of test programs that use widgets: the widget application object exists for every test, and
// without a display the offscreen platform serves, with one screen of 1280 x 1024 pixels, the smallest the
// viewer's main window and tool windows are laid out for; the system colours come from the palette, as in
// the programs.

#include "platform/ui/SystemPalette.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::string(platform) == "offscreen")
        setenv("QT_QPA_PLATFORM", "offscreen:configfile=" TAVIK_OFFSCREEN_SCREEN, 1);
    QApplication application(argc, argv);
    InstallSystemColors(QApplication::palette());
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
