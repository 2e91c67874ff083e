#pragma once

// How the results file reader splits a file, for the tests and fuzz targets
// that check it; only they include this.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "resultsfile/results_file.h"

namespace vexa {

// The reader's line store: the file's lines in slots 1 to 459 (slot 0 is
// unused), every slot empty unless a line filled it, and how many lines the
// file has in all, also those beyond the store.
struct ResultsLines {
    std::array<std::string_view, kLineSlots + 1> slot{};
    std::size_t count = 0;
};

// Splits a file's bytes into lines: a CR ends a line, an LF right after that
// CR belongs to the line end, any other LF is an ordinary character; a
// Ctrl-Z (byte 26) ends the file; the last line needs no line end. The views
// point into `bytes`.
ResultsLines splitResultsLines(std::string_view bytes);

// The rows of a file of `lineCount` lines: (lineCount + 1) div 9.
std::int32_t rowCountForLineCount(std::size_t lineCount);

} // namespace vexa
