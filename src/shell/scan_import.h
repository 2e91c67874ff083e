#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "appearance/lab.h"
#include "colour/colour_coordinates.h"
#include "samples/wine_type.h"

namespace vexa {

// One spectrum of a scan file, ready to be entered as a grid row.
struct ScanRow {
    QString name;                           // the sample's name field
    std::array<QString, 4> absorbanceTexts; // 450, 520, 570 and 630 nm, as typed
    ColourCoordinates quick;                // what Calculate computes from them
    // The reference method over the whole scan, where it covers 380 to 780 nm.
    std::optional<ColourCoordinates> reference;
    // Where the sample came from: the file, and the scan's place in it
    // ("column 3", "block 2", or empty for a file of one spectrum). A record
    // of the import names these, with the file's checksum.
    QString file;
    std::string place;
};

// The reference method's colour of a row from a whole scan, for its tooltip.
struct ScanComparison {
    Lab reference;
    double deltaE00 = 0; // between the two methods
};

// Reads scan files for the window's import and works out each spectrum's
// row as Calculate would compute it from the pathlength typed and the wine
// type chosen; nothing is entered. All or nothing: the first file that
// cannot be read, the first spectrum that cannot be computed, or more
// spectra than `rowsLeft` throws std::runtime_error with one message saying
// which file, where in it and why. An empty or unreadable pathlength is left
// to Calculate's own prompt and error: the caller checks it first.
std::vector<ScanRow> planScanImport(const QStringList& files, const QString& pathlengthText, WineType wine,
                                    int rowsLeft, char32_t decimalSeparator);

// The comparison a row's tooltip shows.
ScanComparison compareMethods(const ScanRow& row);

} // namespace vexa
