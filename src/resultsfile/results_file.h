#pragma once

// The results file: the cell texts of the results grid's columns 1 to 9 as a
// plain text file, one cell per line, column by column, CR LF line ends.
// A table of N rows (the grid's NumFila: the samples and the empty row
// below them) gives 9 blocks of N lines.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/file_error.h"
#include "samples/result_columns.h"

namespace vexa {

inline constexpr int kFileColumnCount = kLastValueColumn;                 // grid columns 1 to 9; column 0 is not stored
inline constexpr std::size_t kLineSlots = kFileColumnCount * kMaxNumFila; // 459
// Fewer lines than this would give no row at all.
inline constexpr std::size_t kMinLineCount = kFileColumnCount - 1;
// A full grid saves a few kilobytes; a file far larger is refused unread.
inline constexpr std::size_t kMaxResultsFileSize = std::size_t(1) << 20;

// The texts of grid columns 1 to 9, rows 1 to rowCount(), in UTF-8. Row
// rowCount() is the row below the last sample, normally empty.
class ResultsTable {
public:
    // rowCount from 1 to 51; anything else throws std::out_of_range.
    explicit ResultsTable(std::int32_t rowCount);

    std::int32_t rowCount() const { return rowCount_; }

    // Column 1 to 9, row 1 to rowCount(); outside that throws std::out_of_range.
    const std::string& cell(int column, std::int32_t row) const;
    void setCell(int column, std::int32_t row, std::string text);

    bool operator==(const ResultsTable&) const = default;

private:
    std::size_t index(int column, std::int32_t row) const;

    std::int32_t rowCount_;
    std::vector<std::string> cells_; // column by column, as in the file
};

// A file that is not a results file: too few or too many lines. what() is
// "not a results file: " and the reason; the file's name is the caller's to add.
class NotAResultsFile : public std::runtime_error {
public:
    explicit NotAResultsFile(const std::string& reason);
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

// A cell the file format cannot hold (a CR or a Ctrl-Z would split or end
// the file when it is read back).
class UnsavableCell : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes to write for a table: CR LF after every cell, in Windows-1252
// when that holds every character and reads back unchanged, otherwise in UTF-8.
// Throws UnsavableCell for a cell holding a CR or a Ctrl-Z.
std::string encodeResultsFile(const ResultsTable& table);

// The table a file's bytes hold. A file read as UTF-8 when all of it is
// valid UTF-8, otherwise as Windows-1252. Throws NotAResultsFile for fewer
// than 8 or more than 459 lines.
ResultsTable decodeResultsFile(std::string_view bytes);

// Writes the table to `path` without ever losing the old file: the bytes go
// to a new file beside it, which replaces the old one only once every byte is
// written and flushed. The old file's permissions, owner, access control list
// and extended attributes are kept, and a symbolic link is written through to
// its target. A folder that cannot take a new file is refused, and the old
// file stays as it was. A folder, device or pipe at the name is refused.
// Throws FileError, UnsavableCell.
void saveResultsFile(const std::string& path, const ResultsTable& table);

// Reads and decodes the file at `path`: a regular file of at most
// kMaxResultsFileSize bytes. Throws FileError, NotAResultsFile; for a CSV
// table (csv_table_kind.h) refused so, the reason says what the file looks
// like and which command reads it.
ResultsTable readResultsFile(const std::string& path);

} // namespace vexa
