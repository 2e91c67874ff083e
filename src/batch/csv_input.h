#pragma once

#include <cstddef>
#include <istream>
#include <memory>
#include <string>

namespace vexa {

// A sample's line is a few dozen bytes; a line or a field longer than this
// is refused before more of the file is read.
inline constexpr std::size_t kMaxCsvLength = std::size_t(1) << 20;

// A CSV input of vexa-batch: "-" is standard input; a name must be a regular
// file. A line or a field longer than kMaxCsvLength stops the reading with a
// CsvError that names its line. Throws BatchError ("cannot read it: ...").
std::unique_ptr<std::istream> openCsvInput(const std::string& path);

} // namespace vexa
