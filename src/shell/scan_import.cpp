#include "shell/scan_import.h"

#include <QFileInfo>

#include <charconv>
#include <stdexcept>

#include "appearance/colour_difference.h"
#include "colour/arithmetic_error.h"
#include "fileio/file_error.h"
#include "numbers/utf8.h"
#include "samples/sample_inputs.h"
#include "scans/scan_colour.h"
#include "scans/scan_error.h"
#include "scans/scan_file.h"

namespace vexa {
namespace {

// The shortest text that reads back as the same absorbance, with the
// user's decimal separator: typed into a field, it gives that very number.
QString typedText(double value, char32_t separator)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    if (const auto point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, utf8::encode(separator));
    return QString::fromStdString(text);
}

[[noreturn]] void refuse(const QString& where, const std::string& why)
{
    throw std::runtime_error(where.toStdString() + ": " + why);
}

} // namespace

std::vector<ScanRow> planScanImport(const QStringList& files, const QString& pathlengthText, WineType wine,
                                    int rowsLeft, char32_t decimalSeparator)
{
    const std::int32_t reference = referencePathlength(wine);
    std::vector<ScanRow> rows;
    for (const QString& path : files) {
        const QString shown = QFileInfo(path).fileName();
        ScanFile file;
        try {
            file = readScanFile(path.toStdString(), std::nullopt);
        } catch (const FileError& e) {
            refuse(shown, std::string("cannot read it: ") + e.what());
        } catch (const ScanError& e) {
            refuse(shown, e.what());
        }
        for (const Scan& scan : file.scans) {
            QString where = shown;
            if (!scan.place.empty())
                where +=
                    QStringLiteral(": ") + QString::fromStdString(scan.place)
                    + (scan.name.empty() ? QString() : QStringLiteral(" (%1)").arg(QString::fromStdString(scan.name)));
            if (static_cast<int>(rows.size()) == rowsLeft)
                refuse(where, "the spectra do not fit in the " + std::to_string(rowsLeft)
                                  + (rowsLeft == 1 ? " row" : " rows") + " left in the grid; nothing was entered");
            ScanRow row;
            row.name = QString::fromStdString(scanSampleName(scan, path.toStdString(), file.scans.size()));
            row.file = path;
            row.place = scan.place;
            try {
                const Absorbances a = quickAbsorbances(scan);
                const std::array<double, 4> values{a.a450, a.a520, a.a570, a.a630};
                SampleInputTexts texts{pathlengthText.toStdString()};
                for (std::size_t i = 0; i < values.size(); ++i) {
                    row.absorbanceTexts[i] = typedText(values[i], decimalSeparator);
                    texts[i + 1] = row.absorbanceTexts[i].toStdString();
                }
                const SampleReadings readings = readSampleInputs(texts, decimalSeparator);
                row.quick = computeColourCoordinates(readings.absorbances, readings.pathlength, reference);
                if (coversVisibleRange(scan))
                    row.reference = referenceColour(scan, scanSampling(scan), readings.pathlength, reference);
            } catch (const SampleInputError&) {
                throw; // the pathlength: the caller's to report as Calculate does
            } catch (const ScanError& e) {
                refuse(where, e.what());
            } catch (const ArithmeticError& e) {
                refuse(where, e.what());
            }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

ScanComparison compareMethods(const ScanRow& row)
{
    const Lab reference{row.reference->L, row.reference->a, row.reference->b};
    return {reference, deltaE2000({row.quick.L, row.quick.a, row.quick.b}, reference)};
}

} // namespace vexa
