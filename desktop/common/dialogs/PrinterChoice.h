#pragma once

#include <QAbstractPrintDialog>

class QPrinter;
class QWidget;

namespace pm {

// Asks with the program's print dialog for the printer to print on: a
// printer of the system, never a file (Qt would write one by the path typed,
// through any link on its way), so the dialog offers no file. `options` are
// the dialog's other choices (a range of pages, a selection, ...). True when
// the author chose a printer and pressed Print. Where no printer is installed
// (Qt then makes a printer that writes a file) the author is told so, and
// nothing is printed.
bool choosePrinter(QPrinter &printer, QWidget *parent,
                   QAbstractPrintDialog::PrintDialogOptions options);

// The text told when the print dialog gives no printer of the system.
inline constexpr char kNoPrinterText[] = "No printer is installed.";

} // namespace pm
