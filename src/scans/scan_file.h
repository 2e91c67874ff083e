#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scans/instrument_table.h"
#include "scans/scan.h"

namespace vexa {

// A file of scans is a few hundred kilobytes; one larger than this is
// refused before more of it is read.
inline constexpr std::size_t kMaxScanFileSize = std::size_t(16) << 20;

enum class ScanFormat { JcampDx, InstrumentTable };

struct ScanFile {
    ScanFormat format = ScanFormat::InstrumentTable;
    std::vector<Scan> scans;
    std::vector<std::string> metadata; // an instrument table's lines above its header
    bool readAsWindows1252 = false;    // the file is not UTF-8
};

// Reads the scans of a file's bytes by what they hold: JCAMP-DX where the
// first line begins with "##", an instrument table otherwise (see
// readInstrumentTable; `values` is for tables only). Text that begins with a
// UTF-16 byte order mark is read as UTF-16, text that is UTF-8 as a whole
// (with or without a byte order mark) as UTF-8, any other as Windows-1252.
// Throws ScanError.
ScanFile readScanText(std::string_view bytes, std::optional<TableValues> values);

// The same for a file on disk: a regular file of at most kMaxScanFileSize
// bytes. Throws FileError where it cannot be read, and ScanError.
ScanFile readScanFile(const std::string& path, std::optional<TableValues> values);

// The name a scan goes by: its name in the file, else the file's name
// without folder and extension, with the scan's place in the file where the
// file holds more than one.
std::string scanSampleName(const Scan& scan, const std::string& path, std::size_t scansInFile);

} // namespace vexa
