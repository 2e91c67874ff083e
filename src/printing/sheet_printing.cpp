#include "printing/sheet_printing.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include "fileio/safe_writer.h"
#include "printing/sheet_painter.h"

namespace vexa {

void printSheet(QPagedPaintDevice& device, const QString& target, const SheetContent& content)
{
    const auto operations = layoutResultsSheet(device.width(), device.height(), content);

    QPainter painter;
    if (!painter.begin(&device))
        throw PrintError(QStringLiteral("Cannot print to %1").arg(target));
    playSheet(painter, operations);
    if (!painter.end())
        throw PrintError(QStringLiteral("Printing to %1 did not finish").arg(target));
}

QPageLayout sheetPdfPageLayout()
{
    constexpr double marginMm = 5.0;
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter);
}

QByteArray sheetPdf(const SheetContent& content, const QString& target)
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(content.caption);
        writer.setCreator(QStringLiteral("VEXA"));
        writer.setResolution(kSheetPdfResolution);
        writer.setPageLayout(sheetPdfPageLayout());
        printSheet(writer, target, content);
    }
    return pdf.data();
}

void writeSheetPdf(const QString& path, const SheetContent& content)
{
    const QString target = pdfFileTarget(QDir::toNativeSeparators(path));
    // The document is made in memory first, so that a failure leaves any
    // earlier file of that name as it was.
    const QByteArray pdf = sheetPdf(content, target);
    try {
        writeFileSafely(QFile::encodeName(path).toStdString(),
                        std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
    } catch (const FileError& e) {
        throw PrintError(QStringLiteral("Cannot write %1: %2").arg(target, QString::fromUtf8(e.what())));
    }
}

} // namespace vexa
