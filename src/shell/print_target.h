#pragma once

#include <QString>

class QPrintDialog;

namespace vexa {

// Names what the user chose in the confirmed print dialog, as error texts
// name it: "the PDF file NAME" for a file, "the printer NAME" for a printer.
//
// Throws PrintError, naming the printer, when the printer chosen cannot be
// printed on now because the print system no longer offers it (stopped, or
// the printer removed since the dialog listed it). Qt would otherwise print
// nowhere: it falls back to PDF output without a file, whose printing cannot
// begin, or sends the job to a print system that is gone and reports success.
QString reachablePrintTarget(const QPrintDialog& dialog);

} // namespace vexa
