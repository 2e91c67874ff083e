#include "scans/instrument_table.h"

#include <csv.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "numbers/conversion_error.h"
#include "numbers/number_reading.h"
#include "scans/scan_error.h"
#include "scans/scan_text.h"

namespace vexa {
namespace {

using scantext::lineText;
using scantext::trimmed;

// The longest line a table may have, as for every CSV file VEXA reads.
constexpr std::size_t kMaxLineLength = std::size_t(1) << 20;

std::string lower(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return result;
}

struct Row {
    long line = 0;
    std::string text; // as it stands, without its line end
    std::vector<std::string> fields;
};

int noSpaces(unsigned char)
{
    return 0;
}

// Splits lines into fields with the CSV parser every CSV file of VEXA goes
// through, a line at a time: a quoted field may hold the delimiter and
// doubled quotes, but not a line break.
class LineSplitter {
public:
    explicit LineSplitter(char delimiter)
    {
        if (csv_init(&csv_, CSV_STRICT | CSV_STRICT_FINI) != 0)
            throw ScanError("out of memory");
        csv_set_delim(&csv_, static_cast<unsigned char>(delimiter));
        csv_set_space_func(&csv_, noSpaces);
        // The parser grows a field's buffer by a block at a time: blocks of
        // 64 KiB keep a field of up to a line's 1 MiB to a few copies.
        csv_set_blk_size(&csv_, std::size_t(1) << 16);
    }
    ~LineSplitter() { csv_free(&csv_); }
    LineSplitter(const LineSplitter&) = delete;
    LineSplitter& operator=(const LineSplitter&) = delete;

    void split(Row& row)
    {
        fields_ = &row.fields;
        if (csv_parse(&csv_, row.text.data(), row.text.size(), onField, nullptr, this) != row.text.size())
            throw ScanError(lineText(row.line) + ": a quote stands where a field cannot have one");
        if (csv_fini(&csv_, onField, nullptr, this) != 0)
            throw ScanError(lineText(row.line) + ": a quoted field has no closing quote on its line");
    }

private:
    static void onField(void* data, std::size_t length, void* self)
    {
        static_cast<LineSplitter*>(self)->fields_->emplace_back(static_cast<const char*>(data), length);
    }

    csv_parser csv_{};
    std::vector<std::string>* fields_ = nullptr;
};

std::vector<Row> splitLines(std::string_view text)
{
    std::vector<Row> rows;
    std::size_t start = 0;
    long line = 0;
    while (start < text.size()) {
        auto end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        ++line;
        if (end - start > kMaxLineLength)
            throw ScanError(lineText(line) + " is longer than 1 MiB, and a table's line is a few kilobytes");
        if (!trimmed(text.substr(start, end - start)).empty())
            rows.push_back({line, std::string(text.substr(start, end - start)), {}});
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return rows;
}

// The delimiter of the last row, which is a row of numbers: the first of
// TAB, ';' and ',' that it holds.
char delimiterOf(const Row& last)
{
    for (char delimiter : {'\t', ';', ','})
        if (last.text.find(delimiter) != std::string::npos)
            return delimiter;
    throw ScanError(lineText(last.line)
                    + ": the table's rows need a wavelength and at least one value, separated by TAB, ';' or ','");
}

bool readsAsNumber(std::string_view text)
{
    text = trimmed(text);
    if (text.empty() || text.find_first_of("0123456789") == std::string_view::npos)
        return false;
    for (char32_t separator : {U'.', U','}) {
        try {
            readReal(text, separator);
            return true;
        } catch (const ConversionError&) {
        }
    }
    return false;
}

// Tells the values' kind from the words of the header and the metadata.
class ValueWords {
public:
    // A metadata line, field by field.
    void lookAtLine(std::string_view line)
    {
        for (std::size_t start = 0; start <= line.size();) {
            const auto end = std::min(line.find_first_of(";,\t", start), line.size());
            look(line.substr(start, end - start), true);
            start = end + 1;
        }
    }

    // A field; a lone "A" says absorbance only where it cannot be a sample's
    // name: in the metadata or above the wavelengths.
    void look(std::string_view text, bool unitField)
    {
        const std::string words = lower(trimmed(text));
        const auto has = [&](const char* part) { return words.find(part) != std::string::npos; };
        if (has("%t") || has("t%") || has("percent") || ((has("transmit") || has("transmis")) && has("%")))
            percent_ = true;
        else if (has("transmit") || has("transmis"))
            fraction_ = true;
        if ((unitField && words == "a") || has("(a)") || has("[a]") || hasWord(words, "abs") || has("absorb"))
            absorbance_ = true;
    }

    std::optional<TableValues> kind() const
    {
        if (absorbance_ + percent_ + fraction_ != 1)
            return std::nullopt;
        return absorbance_ ? TableValues::Absorbance
               : percent_  ? TableValues::PercentTransmittance
                           : TableValues::FractionTransmittance;
    }

    bool saysAny() const { return absorbance_ || percent_ || fraction_; }

private:
    static bool hasWord(const std::string& words, std::string_view word)
    {
        for (auto at = words.find(word); at != std::string::npos; at = words.find(word, at + 1)) {
            const bool startsWord = at == 0 || !std::isalpha(static_cast<unsigned char>(words[at - 1]));
            const auto end = at + word.size();
            const bool endsWord = end == words.size() || !std::isalpha(static_cast<unsigned char>(words[end]));
            if (startsWord && endsWord)
                return true;
        }
        return false;
    }

    bool absorbance_ = false;
    bool percent_ = false;
    bool fraction_ = false;
};

double absorbanceOf(double value, TableValues values)
{
    switch (values) {
    case TableValues::Absorbance:
        return value;
    case TableValues::PercentTransmittance:
        return -std::log10(value / 100);
    case TableValues::FractionTransmittance:
        break;
    }
    return -std::log10(value);
}

} // namespace

InstrumentTable readInstrumentTable(std::string_view text, std::optional<TableValues> values)
{
    std::vector<Row> rows = splitLines(text);
    if (rows.empty())
        throw ScanError("the file is empty");
    const char delimiter = delimiterOf(rows.back());
    LineSplitter splitter(delimiter);
    for (Row& row : rows)
        splitter.split(row);

    // The data rows run from the first that begins with a number to the end.
    std::size_t firstData = rows.size();
    while (firstData > 0 && !rows[firstData - 1].fields.empty() && readsAsNumber(rows[firstData - 1].fields[0]))
        --firstData;
    if (firstData == rows.size())
        throw ScanError(lineText(rows.back().line)
                        + ": the last row does not begin with a wavelength; an instrument table has the wavelengths "
                          "in nm in its first column");
    const Row* header = firstData > 0 ? &rows[firstData - 1] : nullptr;

    InstrumentTable table;
    for (std::size_t i = 0; header && i + 1 < firstData; ++i)
        table.metadata.push_back(rows[i].text);

    // Columns: as many as the header has, or the first data row where there
    // is none; empty columns at the end, as spreadsheets leave them, are not
    // samples.
    std::size_t columns = header ? header->fields.size() : rows[firstData].fields.size();
    for (std::size_t i = firstData; i < rows.size(); ++i)
        columns = std::max(columns, rows[i].fields.size());
    const auto emptyColumn = [&](std::size_t column) {
        for (std::size_t i = header ? firstData - 1 : firstData; i < rows.size(); ++i)
            if (column < rows[i].fields.size() && !trimmed(rows[i].fields[column]).empty())
                return false;
        return true;
    };
    while (columns > 1 && emptyColumn(columns - 1))
        --columns;
    if (columns < 2)
        throw ScanError(lineText(rows[firstData].line) + ": the table has a wavelength column but no sample column");

    if (!values) {
        ValueWords words;
        for (const std::string& line : table.metadata)
            words.lookAtLine(line);
        for (std::size_t column = 0; header && column < header->fields.size(); ++column)
            words.look(header->fields[column], column == 0);
        values = words.kind();
        if (!values)
            throw ScanError(std::string(words.saysAny() ? "the table's words name more than one kind of value"
                                                        : "the table does not say what its values are")
                            + ": give --values absorbance, --values percent (transmittance in %) or --values "
                              "fraction (transmittance from 0 to 1)");
    }

    // With ';' or TAB between fields, numbers may have a decimal comma.
    char32_t separator = U'.';
    if (delimiter != ',')
        for (std::size_t i = firstData; i < rows.size() && separator == U'.'; ++i)
            for (const std::string& field : rows[i].fields)
                if (field.find(',') != std::string::npos)
                    separator = U',';

    for (std::size_t column = 1; column < columns; ++column) {
        Scan& scan = table.scans.emplace_back();
        if (header && column < header->fields.size())
            scan.name = std::string(trimmed(header->fields[column]));
        scan.place = "column " + std::to_string(column + 1);
        scan.wavelengths.reserve(rows.size() - firstData);
        scan.absorbances.reserve(rows.size() - firstData);
    }
    const double full = *values == TableValues::PercentTransmittance ? 100 : 1;
    int direction = 0; // +1 rising wavelengths, -1 falling
    for (std::size_t i = firstData; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const auto where = [&](std::size_t column) {
            std::string text = lineText(row.line) + ", column " + std::to_string(column + 1);
            if (header && column < header->fields.size() && !trimmed(header->fields[column]).empty())
                text += " (" + std::string(trimmed(header->fields[column])) + ")";
            return text;
        };
        if (row.fields.size() < columns)
            throw ScanError(lineText(row.line) + ": " + std::to_string(row.fields.size())
                            + (row.fields.size() == 1 ? " field" : " fields") + " where the table has "
                            + std::to_string(columns));
        double wavelength = 0;
        try {
            wavelength = readReal(trimmed(row.fields[0]), separator);
        } catch (const ConversionError& e) {
            throw ScanError(where(0) + ": " + e.what());
        }
        if (i > firstData) {
            const double previous = table.scans.front().wavelengths.back();
            const int step = wavelength > previous ? 1 : wavelength < previous ? -1 : 0;
            if (step == 0 || (direction != 0 && step != direction))
                throw ScanError(where(0) + ": the wavelength " + std::string(trimmed(row.fields[0]))
                                + " does not follow the one above it; the wavelengths must rise or fall throughout");
            direction = step;
        }
        for (std::size_t column = 1; column < columns; ++column) {
            const std::string_view field = trimmed(row.fields[column]);
            if (field.empty())
                throw ScanError(where(column) + ": no value");
            double value = 0;
            try {
                value = readReal(field, separator);
            } catch (const ConversionError& e) {
                throw ScanError(where(column) + ": " + e.what());
            }
            if (*values != TableValues::Absorbance && (value <= 0 || value > full))
                throw ScanError(where(column) + ": a transmittance of " + std::string(field)
                                + (value <= 0  ? " is not above 0"
                                   : full == 1 ? " is above 1 (--values percent reads transmittance in %)"
                                               : " is above 100 %"));
            Scan& scan = table.scans[column - 1];
            scan.wavelengths.push_back(wavelength);
            scan.absorbances.push_back(absorbanceOf(value, *values));
        }
    }
    return table;
}

} // namespace vexa
