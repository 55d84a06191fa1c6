/*
 * Keeps one landscape printer for the whole run, built on first use, and runs the setup, print and
 * preview dialogs on it. Print and preview both draw through PrintOnePage, which hands the page
 * painter a rectangle at 0,0 the size of the printable area.
 */
#include "shell/PrintCommands.h"

#include "platform/core/ShellServices.h"
#include "session/settings/ProgramGlobals.h"
#include "tools/PrintSetupDialog.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

// The wide graph fills a page in landscape: the printer starts so, and keeps what the print setup chooses.
class LandscapePrinter : public QPrinter {
public:
    LandscapePrinter() : QPrinter(QPrinter::HighResolution) { setPageOrientation(QPageLayout::Landscape); }
};

} // namespace

QPrinter& ApplicationPrinter() {
    static LandscapePrinter printer;
    return printer;
}

void RunPrintSetup(CTavikDoc* document, CWnd* parent) {
    CPrintSetupDialog dialog(document, &ApplicationPrinter(), parent);
    dialog.DoModal();
}

void PrintOnePage(QPrinter& printer, const PagePainter& page) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        platform::Shell().MessageBox("Не удалось начать печать на выбранном принтере.", kProgramTitle,
                                     MB_OK | MB_ICONERROR);
        return;
    }
    // Only the size is passed on, since by default the painter's origin already sits at the
    // printable area's corner.
    const QRect paintRect = printer.pageLayout().paintRectPixels(printer.resolution());
    page(&painter, QRect(0, 0, paintRect.width(), paintRect.height()));
    painter.end();
}

void RunPrint(const PagePainter& page, QWidget* parent) {
    QPrinter& printer = ApplicationPrinter();
    QPrintDialog dialog(&printer, parent);
    // Selection and page ranges are turned off because there is only the one page.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() == QDialog::Accepted)
        PrintOnePage(printer, page);
}

void RunPrintPreview(const PagePainter& page, QWidget* parent) {
    QPrintPreviewDialog dialog(&ApplicationPrinter(), parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&page](QPrinter* printer) { PrintOnePage(*printer, page); });
    dialog.exec();
}
