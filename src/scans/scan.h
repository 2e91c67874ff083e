#pragma once

#include <string>
#include <vector>

namespace vexa {

// One sample's spectrum as a scan file gives it: its absorbance, as read in
// the instrument's cell, at each wavelength, in the file's order (rising or
// falling wavelengths).
struct Scan {
    // The sample's name in the file; empty where the file gives none.
    std::string name;
    // Where in the file the scan is: "column 3" of a table, "block 2" of a
    // compound JCAMP-DX file; empty for a file of one spectrum. A record of
    // where a sample came from names the file and this.
    std::string place;
    std::vector<double> wavelengths; // nm
    std::vector<double> absorbances;
};

} // namespace vexa
