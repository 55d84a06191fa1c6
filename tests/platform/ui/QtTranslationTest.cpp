#include "platform/ui/QtTranslation.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <QTranslator>

namespace {

// The toolkit's own buttons speak Russian even on a desktop set to another language. The dependency script
// installs the translation, so a missing one is a fault of the machine, not a reason to skip.
TEST(QtTranslation, TheToolkitsOwnButtonsAreRussianWhateverTheDesktopsLanguage) {
    const QLocale savedLocale;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    QTranslator* translator = platform::InstallQtRussianTranslation();
    ASSERT_NE(translator, nullptr) << "Qt's Russian translation (qtbase_ru.qm) is missing";
    EXPECT_EQ(translator->parent(), QCoreApplication::instance());

    const QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().toStdString(), "Отмена");
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text().toStdString(), "Сохранить");

    // The other tests of this program see the toolkit as it was.
    QCoreApplication::removeTranslator(translator);
    delete translator;
    QLocale::setDefault(savedLocale);
}

} // namespace
