#pragma once

#include <string>
#include <string_view>

namespace vexa {

// The CSV tables vexa-batch reads, told apart by their header line; none of
// them is a results file, whose first line is a sample's name.
enum class CsvTableKind {
    None,    // not the header of any of them
    Samples, // name, pathlength_mm, wine, A450, A520, A570, A630
    Spectra, // name, pathlength_mm, wine and a column a wavelength (380, 385nm ...)
    Results, // name, X, Y, Z, L*, C*, h, a*, b*
};

// What the first line of a file's bytes names, in any case and order, with
// ',' or ';' between the names.
CsvTableKind csvTableKind(std::string_view bytes);

// For a user who gave such a table where a results file was wanted: what it
// looks like and which command reads it, as "it looks like a CSV file of
// samples, which 'vexa-batch compute' reads". Empty for None.
std::string csvTableAdvice(CsvTableKind kind);

} // namespace vexa
