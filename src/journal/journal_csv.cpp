#include "journal/journal_csv.h"

#include "spreadsheet/spreadsheet_text.h"

namespace vexa {

namespace {

constexpr const char* kHeaders[] = {"time",
                                    "id",
                                    "name",
                                    "pathlength_mm",
                                    "wine",
                                    "A450",
                                    "A520",
                                    "A570",
                                    "A630",
                                    "X",
                                    "Y",
                                    "Z",
                                    "L*",
                                    "C*",
                                    "h",
                                    "a*",
                                    "b*",
                                    "method",
                                    "method_version",
                                    "program_version",
                                    "user",
                                    "host",
                                    "source",
                                    "file",
                                    "file_sha256",
                                    "file_part",
                                    "name_typed",
                                    "row"};

} // namespace

JournalCsv::JournalCsv(char delimiter, std::string lineEnd) : delimiter_(delimiter), lineEnd_(std::move(lineEnd))
{
}

std::string JournalCsv::header() const
{
    std::string line;
    bool first = true;
    for (const char* header : kHeaders) {
        if (!first)
            line += delimiter_;
        first = false;
        appendCsvField(line, header, delimiter_);
    }
    return line + lineEnd_;
}

std::string JournalCsv::number(double value) const
{
    std::string text = exactNumberText(value);
    if (csvDecimalSeparator(delimiter_) == U',')
        for (char& c : text)
            if (c == '.')
                c = ',';
    return text;
}

std::string JournalCsv::row(const JournalRecord& r) const
{
    const ColourCoordinates& c = r.colour;
    const std::string fields[] = {
        r.time,
        r.id,
        spreadsheetSafeText(r.name),
        std::to_string(r.pathlength),
        spreadsheetSafeText(r.wine),
        number(r.absorbances.a450),
        number(r.absorbances.a520),
        number(r.absorbances.a570),
        number(r.absorbances.a630),
        number(c.X),
        number(c.Y),
        number(c.Z),
        number(c.L),
        number(c.C),
        number(c.h),
        number(c.a),
        number(c.b),
        journalMethodName(r.method),
        std::to_string(r.methodVersion),
        r.programVersion,
        spreadsheetSafeText(r.user),
        spreadsheetSafeText(r.host),
        journalSourceName(r.source),
        spreadsheetSafeText(r.file),
        r.fileSha256,
        spreadsheetSafeText(r.filePart),
        spreadsheetSafeText(r.nameTyped),
        std::to_string(r.row),
    };
    static_assert(std::size(fields) == std::size(kHeaders));
    std::string line;
    bool first = true;
    for (const std::string& field : fields) {
        if (!first)
            line += delimiter_;
        first = false;
        appendCsvField(line, field, delimiter_);
    }
    return line + lineEnd_;
}

} // namespace vexa
