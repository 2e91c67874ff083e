#include "shell/print_target.h"

#include <QComboBox>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "printing/sheet_printing.h"

namespace vexa {

QString reachablePrintTarget(const QPrintDialog& dialog)
{
    const QPrinter& printer = *dialog.printer();
    // A file is chosen with its name; the dialog never leaves it empty.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return pdfFileTarget(QDir::toNativeSeparators(printer.outputFileName()));

    // A printer. When the print system cannot give the dialog the printer
    // chosen, Qt drops its name and falls back to PDF output without a file;
    // the dialog's list of printers still shows the choice.
    QString name = printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : QString();
    if (name.isEmpty()) {
        if (const auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers")))
            name = printers->currentText();
    }
    const QString target =
        name.isEmpty() ? QStringLiteral("the printer chosen") : QStringLiteral("the printer %1").arg(name);

    if (printer.outputFormat() != QPrinter::NativeFormat || QPrinterInfo::printerInfo(name).isNull()) {
        const QString reason = QPrinterInfo::availablePrinterNames().isEmpty()
                                   ? QStringLiteral("the print system cannot be reached")
                                   : QStringLiteral("the print system no longer offers it");
        throw PrintError(QStringLiteral("Cannot print to %1: %2").arg(target, reason));
    }
    return target;
}

} // namespace vexa
