#include "platform/ui/dialogs/FileDialogFilter.h"

#include <QString>

namespace {

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "*.gv;*.ext" as Qt writes it: "*.gv *.ext".
QString QtPatterns(const QString& patterns) {
    QStringList parts = patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& part : parts)
        part = part.trimmed();
    parts.removeAll(QString());
    return parts.join(QLatin1Char(' '));
}

} // namespace

QStringList NameFiltersOf(std::string_view filter) {
    const QString text = ToQString(filter);
    if (!text.contains(QLatin1Char('|')))
        return text.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    // An empty field ends the list: the "||" at the end, or anything after a pair left without patterns.
    const QStringList fields = text.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        const QString& name = fields[i];
        const QString patterns = QtPatterns(fields[i + 1]);
        if (name.isEmpty() || patterns.isEmpty())
            break;
        const QString shown = QStringLiteral("(%1)").arg(patterns);
        filters.push_back(name.trimmed().endsWith(shown) ? name : QStringLiteral("%1 %2").arg(name, shown));
    }
    return filters;
}
