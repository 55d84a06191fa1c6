#include "platform/ui/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QtGlobal>

#include <memory>

namespace platform {

QTranslator* InstallQtRussianTranslation() {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_ru"), folder) ||
        !QCoreApplication::installTranslator(translator.get())) {
        // Not worth stopping the program for: it works, with a few of its windows in English.
        qWarning("Не найден русский перевод Qt (qtbase_ru.qm в %s): стандартные окна будут на английском",
                 qUtf8Printable(folder));
        return nullptr;
    }
    return translator.release();
}

} // namespace platform
