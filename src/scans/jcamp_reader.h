#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "scans/scan.h"

namespace vexa {

// The most points one JCAMP-DX file may hold, all its blocks together: far
// more than a scan of the visible range at 0.01 nm, and few enough that a
// file whose counts say otherwise is refused before memory runs short.
inline constexpr std::size_t kMaxJcampPoints = 1'000'000;
// The most blocks a compound file may announce.
inline constexpr long kMaxJcampBlocks = 10'000;

// Whether a text looks like JCAMP-DX: its first line that is not blank
// begins with "##".
bool looksLikeJcampDx(std::string_view text);

// Reads the UV/VIS spectra of a JCAMP-DX file (versions 4.24 and 5.01), one
// a block: a file of one block, or a compound file whose ##BLOCKS each hold
// one sample. Wavelengths must be in nanometres and the values absorbance
// or transmittance (a fraction, or percent where ##YUNITS says so); a
// transmittance is turned into absorbance. ##XYDATA=(X++(Y..Y)) is read in
// every form the format has (AFFN, and the compressed PAC, SQZ, DIF and DUP),
// with the DIF check of each line's first value and ##NPOINTS checked;
// ##XYPOINTS=(XY..XY) as pairs. $$ starts a comment.
//
// `text` is UTF-8. Throws ScanError naming the line, and for a file that is
// not a UV/VIS spectrum in nm, saying what it is instead.
std::vector<Scan> readJcampDx(std::string_view text);

} // namespace vexa
