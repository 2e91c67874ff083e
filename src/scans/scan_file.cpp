#include "scans/scan_file.h"

#include "fileio/input_file.h"
#include "numbers/utf16.h"
#include "numbers/utf8.h"
#include "numbers/windows1252.h"
#include "scans/jcamp_reader.h"
#include "scans/scan_error.h"

namespace vexa {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

} // namespace

ScanFile readScanText(std::string_view bytes, std::optional<TableValues> values)
{
    ScanFile file;
    std::string converted;
    std::string_view text = bytes;
    // Spreadsheets' "Unicode text" is UTF-16 with a byte order mark.
    if (const auto order = utf16::byteOrderMark(bytes)) {
        utf16::Decoder decoder(*order);
        decoder.decode(bytes.substr(2), converted);
        decoder.finish(converted);
        text = converted;
    }
    if (text.starts_with(kUtf8ByteOrderMark))
        text.remove_prefix(kUtf8ByteOrderMark.size());
    if (!utf8::isValid(text)) {
        converted = windows1252ToUtf8(text);
        text = converted;
        file.readAsWindows1252 = true;
    }
    if (looksLikeJcampDx(text)) {
        file.format = ScanFormat::JcampDx;
        file.scans = readJcampDx(text);
    } else {
        InstrumentTable table = readInstrumentTable(text, values);
        file.scans = std::move(table.scans);
        file.metadata = std::move(table.metadata);
    }
    return file;
}

ScanFile readScanFile(const std::string& path, std::optional<TableValues> values)
{
    const std::string bytes =
        readFileWithin(path, kMaxScanFileSize, "it is larger than 16 MiB, more than a file of scans holds");
    return readScanText(bytes, values);
}

std::string scanSampleName(const Scan& scan, const std::string& path, std::size_t scansInFile)
{
    if (!scan.name.empty())
        return scan.name;
    std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0)
        name.erase(dot);
    if (scansInFile > 1 && !scan.place.empty())
        name += " " + scan.place;
    return name;
}

} // namespace vexa
