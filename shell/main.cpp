// The viewer's executable: the application object, the desktop's services, and the event loop.

#include "platform/core/VolumeService.h"
#include "platform/ui/NumericLocale.h"
#include "platform/ui/QtMessageDelivery.h"
#include "platform/ui/QtTranslation.h"
#include "platform/ui/SystemPalette.h"
#include "platform/ui/Udisks2VolumeService.h"
#include "shell/TavikApp.h"
#include "shell/TavikShellServices.h"

#include <QApplication>
#include <QPalette>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    platform::UseCNumericLocale();
    platform::InstallQtRussianTranslation();
    platform::InstallQtMessageDelivery();
    InstallSystemColors(QApplication::palette());
    // The memory cards in their readers: the card format dialog's drive list, the print dialog's drives.
    platform::Udisks2VolumeService volumes;
    platform::InstallVolumeService(&volumes);
    CTavikShellServices services;
    platform::InstallShellServices(&services);
    InstallDocumentDialogs(&services);

    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    // The command line names at most one file.
    if (arguments.size() > 1)
        arguments.resize(1);
    CTavikApp theApp(QCoreApplication::applicationFilePath().toStdString(), std::move(arguments));
    const int result = theApp.Run();

    InstallDocumentDialogs(nullptr);
    platform::InstallShellServices(nullptr);
    platform::InstallVolumeService(nullptr);
    return result;
}
