/*
 * Checks that after QApplication takes on a Russian locale from the environment, UseCNumericLocale
 * brings back the decimal point in printf-style formatting. The other locale categories keep the
 * Russian locale.
 */
#include "platform/ui/NumericLocale.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string Printed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// The program runs on Russian desktops, whose locale the application object takes on; numbers keep their
// point all the same.
TEST(NumericLocale, NumbersKeepTheirPointUnderARussianDesktop) {
    const char* kRussian = "ru_RU.UTF-8";
    // Fails rather than passing quietly when the locale is missing, since without it the test
    // proves nothing.
    if (!std::setlocale(LC_ALL, kRussian))
        FAIL() << "the " << kRussian << " locale is not installed; scripts/install-deps.sh generates it";
    // Reset to C, so that only QApplication can bring in the Russian locale, through the
    // environment. QT_QPA_PLATFORM is set only when it is not already given.
    std::setlocale(LC_ALL, "C");
    setenv("LC_ALL", kRussian, 1);
    setenv("LC_NUMERIC", kRussian, 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    int argc = 1;
    char name[] = "numeric_locale_test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    ASSERT_EQ(Printed(1.5), "1,5") << "the application object did not take on the desktop's locale";

    platform::UseCNumericLocale();
    EXPECT_EQ(Printed(1.5), "1.5");
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), kRussian);
    EXPECT_STREQ(std::setlocale(LC_TIME, nullptr), kRussian);
}

} // namespace
