// The card writer: writes firmware records onto the recorder's memory card and prepares fresh cards.

#include "fwcard/FormMain.h"
#include "platform/core/VolumeService.h"
#include "platform/ui/NumericLocale.h"
#include "platform/ui/QtTranslation.h"
#include "platform/ui/Udisks2VolumeService.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    platform::UseCNumericLocale();
    platform::InstallQtRussianTranslation();

    platform::Udisks2VolumeService volumes;
    platform::InstallVolumeService(&volumes);
    int status = 0;
    {
        // The device list lies beside the program.
        fwcard::TFormMain form(QCoreApplication::applicationDirPath().toStdString());
        form.show();
        status = QApplication::exec();
    }
    platform::InstallVolumeService(nullptr);
    return status;
}
