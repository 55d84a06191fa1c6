#pragma once

// The viewer's printing: one printer for the whole run, the print setup on it, and printing or previewing the
// one page of the open session. Both graph views and the document use them.

#include <functional>

class CTavikDoc;
class CWnd;
class QPainter;
class QPrinter;
class QRect;
class QWidget;

// Draws the page onto the painter's device, in the page rectangle.
using PagePainter = std::function<void(QPainter* painter, const QRect& page)>;

// The application's printer, made on first use, in landscape.
QPrinter& ApplicationPrinter();

// The print setup on the application's printer, whose orientation it shows and keeps until the user chooses
// another; with a document its print options are offered too, without one the printer alone.
void RunPrintSetup(CTavikDoc* document, CWnd* parent);
// The print dialog on the application's printer, then the page printed on what was chosen.
void RunPrint(const PagePainter& page, QWidget* parent);
// The print preview of the page on the application's printer.
void RunPrintPreview(const PagePainter& page, QWidget* parent);
// The page printed once on the printer; a printer that cannot start is reported to the user.
void PrintOnePage(QPrinter& printer, const PagePainter& page);
