#include "resultsfile/results_file.h"

#include <cstring>

#include "fileio/input_file.h"
#include "fileio/safe_writer.h"
#include "numbers/utf8.h"
#include "numbers/windows1252.h"
#include "resultsfile/csv_table_kind.h"
#include "resultsfile/results_file_testing.h"

namespace vexa {

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kCtrlZ = '\x1a';

std::string lineCountText(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " line" : " lines");
}

} // namespace

ResultsTable::ResultsTable(std::int32_t rowCount) : rowCount_(rowCount)
{
    if (rowCount < 1 || rowCount > kMaxNumFila)
        throw std::out_of_range("NumFila " + std::to_string(rowCount) + " is outside 1 to 51");
    cells_.resize(static_cast<std::size_t>(kFileColumnCount) * static_cast<std::size_t>(rowCount));
}

std::size_t ResultsTable::index(int column, std::int32_t row) const
{
    if (column < 1 || column > kFileColumnCount || row < 1 || row > rowCount_)
        throw std::out_of_range("no cell at column " + std::to_string(column) + ", row " + std::to_string(row));
    return static_cast<std::size_t>(column - 1) * static_cast<std::size_t>(rowCount_) +
           static_cast<std::size_t>(row - 1);
}

const std::string& ResultsTable::cell(int column, std::int32_t row) const
{
    return cells_[index(column, row)];
}

void ResultsTable::setCell(int column, std::int32_t row, std::string text)
{
    cells_[index(column, row)] = std::move(text);
}

NotAResultsFile::NotAResultsFile(const std::string& reason)
    : std::runtime_error("not a results file: " + reason), reason_(reason)
{
}

ResultsLines splitResultsLines(std::string_view bytes)
{
    ResultsLines lines;
    if (const auto ctrlZ = bytes.find(kCtrlZ); ctrlZ != std::string_view::npos)
        bytes = bytes.substr(0, ctrlZ);

    std::size_t start = 0;
    while (start < bytes.size()) {
        const void* found = std::memchr(bytes.data() + start, kCr, bytes.size() - start);
        const std::size_t cr = found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data())
                                     : bytes.size();
        ++lines.count;
        if (lines.count <= kLineSlots)
            lines.slot[lines.count] = bytes.substr(start, cr - start);
        start = cr + 1;
        if (start < bytes.size() && bytes[start] == kLf)
            ++start;
    }
    return lines;
}

std::int32_t rowCountForLineCount(std::size_t lineCount)
{
    return static_cast<std::int32_t>((lineCount + 1) / kFileColumnCount);
}

std::string encodeResultsFile(const ResultsTable& table)
{
    std::string utf8Bytes;
    bool fitsWindows1252 = true;
    std::string windows1252;
    utf8Bytes.reserve(std::size_t(64) * kFileColumnCount * static_cast<std::size_t>(table.rowCount()));
    windows1252.reserve(utf8Bytes.capacity());
    for (int column = 1; column <= kFileColumnCount; ++column) {
        for (std::int32_t row = 1; row <= table.rowCount(); ++row) {
            const std::string& text = table.cell(column, row);
            if (text.find_first_of(std::string_view("\r\x1a", 2)) != std::string::npos)
                throw UnsavableCell("The cell in column " + std::to_string(column) + ", row " +
                                    std::to_string(row) +
                                    " holds a line break or a Ctrl-Z, which a results file cannot keep");
            utf8Bytes += text;
            utf8Bytes += "\r\n";
            if (fitsWindows1252) {
                fitsWindows1252 = appendWindows1252(windows1252, text);
                windows1252 += "\r\n";
            }
        }
    }
    // The reader takes a file that is valid UTF-8 as UTF-8, so Windows-1252
    // bytes that happen to form valid UTF-8 (such as "Ã©") would come back
    // changed; such a file, like one with characters beyond the code page, is
    // written in UTF-8. A file of plain ASCII is the same in both.
    if (fitsWindows1252 && !utf8::isValid(windows1252))
        return windows1252;
    return utf8Bytes;
}

ResultsTable decodeResultsFile(std::string_view bytes)
{
    if (const auto ctrlZ = bytes.find(kCtrlZ); ctrlZ != std::string_view::npos)
        bytes = bytes.substr(0, ctrlZ);
    const ResultsLines lines = splitResultsLines(bytes);
    if (lines.count < kMinLineCount)
        throw NotAResultsFile(lineCountText(lines.count) + ", at least " + std::to_string(kMinLineCount));
    if (lines.count > kLineSlots)
        throw NotAResultsFile(lineCountText(lines.count) + ", at most " + std::to_string(kLineSlots));

    const bool isUtf8 = utf8::isValid(bytes);
    ResultsTable table(rowCountForLineCount(lines.count));
    const std::size_t n = static_cast<std::size_t>(table.rowCount());
    for (int column = 1; column <= kFileColumnCount; ++column) {
        for (std::int32_t row = 1; row <= table.rowCount(); ++row) {
            // A file one line short leaves the slot after its last line empty.
            const std::size_t slot = static_cast<std::size_t>(column - 1) * n + static_cast<std::size_t>(row);
            const std::string_view line = lines.slot[slot];
            table.setCell(column, row, isUtf8 ? std::string(line) : windows1252ToUtf8(line));
        }
    }
    return table;
}

void saveResultsFile(const std::string& path, const ResultsTable& table)
{
    writeFileSafely(path, encodeResultsFile(table));
}

ResultsTable readResultsFile(const std::string& path)
{
    const std::string bytes = readFileWithin(path, kMaxResultsFileSize,
                                             "It is larger than 1 MiB, and a results file of 50 samples is a few kB");
    try {
        return decodeResultsFile(bytes);
    } catch (const NotAResultsFile&) {
        // A CSV table given for a results file: say what it is and what reads it.
        if (const CsvTableKind kind = csvTableKind(bytes); kind != CsvTableKind::None)
            throw NotAResultsFile(csvTableAdvice(kind));
        throw;
    }
}

} // namespace vexa
