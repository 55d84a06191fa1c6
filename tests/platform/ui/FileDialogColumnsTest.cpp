// The file dialog on a Russian desktop, as the program shows it (in Russian): the detail view's size, type
// and date columns show their texts whole, at the desktop's font and at a larger one, even where the
// toolkit's own settings remember narrower columns from an earlier dialog.

#include "platform/ui/QtTranslation.h"
#include "platform/ui/dialogs/FileDialog.h"
#include "tests/support/FileDialogUser.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QSettings>
#include <QStandardItemModel>
#include <QStyle>
#include <QTemporaryDir>
#include <QTreeView>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

// Columns of the detail view: size, type, date.
constexpr int kFirstDetailColumn = 1;
constexpr int kLastDetailColumn = 3;

// Whether the dialog lists the folder's files with their sizes and dates, which its model reads after their
// names.
bool DetailsListed(const QFileDialog& dialog) {
    if (!testsupport::FolderListed(dialog))
        return false;
    const auto* model = dialog.findChild<QFileSystemModel*>();
    const QModelIndex folder = model->index(dialog.directory().path());
    for (int row = 0; row < model->rowCount(folder); ++row)
        for (int column = kFirstDetailColumn; column <= kLastDetailColumn; ++column)
            if (model->index(row, column, folder).data().toString().isEmpty())
                return false;
    return true;
}

// Each size, type and date of the listed files fits its column, with the margins the view leaves beside a
// cell's text.
void ExpectDetailsWhole(const QFileDialog& dialog) {
    const auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(details, nullptr);
    const auto* model = dialog.findChild<QFileSystemModel*>();
    const QModelIndex folder = model->index(dialog.directory().path());
    const int margins =
        2 * (details->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, details) + 1);
    for (int column = kFirstDetailColumn; column <= kLastDetailColumn; ++column)
        for (int row = 0; row < model->rowCount(folder); ++row) {
            const QString text = model->index(row, column, folder).data().toString();
            EXPECT_LE(details->fontMetrics().horizontalAdvance(text) + margins,
                      details->header()->sectionSize(column))
                << text.toStdString();
        }
}

// The toolkit's file dialogs keep their detail view's columns in the user's settings and take them back in
// the next dialog: columns as narrow as a user may have left them.
void RememberNarrowColumns() {
    QStandardItemModel columns(0, kLastDetailColumn + 1);
    QHeaderView header(Qt::Horizontal);
    header.setModel(&columns);
    for (int column = 0; column <= kLastDetailColumn; ++column)
        header.resizeSection(column, 20);
    QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
    settings.setValue(QStringLiteral("FileDialog/treeViewHeader"), header.saveState());
    settings.setValue(QStringLiteral("FileDialog/viewMode"), QStringLiteral("Detail"));
}

TEST(FileDialogColumns, SizeTypeAndDateShowWholeOnARussianDesktop) {
    const char* kRussian = "ru_RU.UTF-8";
    if (!std::setlocale(LC_ALL, kRussian))
        FAIL() << "the " << kRussian << " locale is not installed; scripts/install-deps.sh generates it";
    std::setlocale(LC_ALL, "C");
    setenv("LC_ALL", kRussian, 1);
    // The toolkit's settings of this test's own, not the user's.
    QTemporaryDir settingsFolder;
    ASSERT_TRUE(settingsFolder.isValid());
    setenv("XDG_CONFIG_HOME", settingsFolder.path().toUtf8().constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int argc = 1;
    char name[] = "file_dialog_columns_test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    platform::InstallQtRussianTranslation();

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const auto& [file, bytes] : {std::pair{"demo.gv", 534'528}, std::pair{"demo.ext", 5'120}}) {
        QFile written(folder.filePath(QString::fromUtf8(file)));
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.resize(bytes);
    }

    const QFont desktopFont = QApplication::font();
    for (const double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        QFont font = desktopFont;
        font.setPointSizeF(font.pointSizeF() * scale);
        QApplication::setFont(font);
        RememberNarrowColumns();
        CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Сессии (*.gv)|*.gv|Все файлы|*.*||");
        dialog.SetInitialFolder(folder.path().toStdString());
        testsupport::RunFileDialog(dialog, {[](CFileDialog& shown) { return DetailsListed(shown); },
                                            [](CFileDialog& shown) {
                                                ExpectDetailsWhole(shown);
                                                shown.reject();
                                                return true;
                                            }});
    }
    QApplication::setFont(desktopFont);
}

} // namespace
