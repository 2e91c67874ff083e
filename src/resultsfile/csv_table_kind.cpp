#include "resultsfile/csv_table_kind.h"

#include <algorithm>
#include <vector>

namespace vexa {

namespace {

std::string_view firstLine(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    return bytes.substr(0, bytes.find_first_of("\r\n"));
}

// The names of a header line, trimmed, unquoted and in lower case.
std::vector<std::string> headerNames(std::string_view line)
{
    const char delimiter =
        std::count(line.begin(), line.end(), ';') > std::count(line.begin(), line.end(), ',') ? ';' : ',';
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= line.size()) {
        const std::size_t end = std::min(line.find(delimiter, start), line.size());
        std::string_view name = line.substr(start, end - start);
        while (!name.empty() && (name.front() == ' ' || name.front() == '"'))
            name.remove_prefix(1);
        while (!name.empty() && (name.back() == ' ' || name.back() == '"'))
            name.remove_suffix(1);
        std::string lower(name);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); });
        names.push_back(std::move(lower));
        start = end + 1;
    }
    return names;
}

bool isWavelength(const std::string& name)
{
    std::string_view digits = name;
    if (digits.size() > 2 && digits.substr(digits.size() - 2) == "nm")
        digits.remove_suffix(2);
    return digits.size() == 3 && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

CsvTableKind csvTableKind(std::string_view bytes)
{
    const std::vector<std::string> names = headerNames(firstLine(bytes));
    if (names.size() < 2)
        return CsvTableKind::None;
    const auto has = [&](const char* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    if (has("x") && has("y") && has("z"))
        return CsvTableKind::Results;
    if (has("a450"))
        return CsvTableKind::Samples;
    if (has("pathlength_mm") && std::any_of(names.begin(), names.end(), isWavelength))
        return CsvTableKind::Spectra;
    return CsvTableKind::None;
}

std::string csvTableAdvice(CsvTableKind kind)
{
    switch (kind) {
    case CsvTableKind::Samples:
        return "it looks like a CSV file of samples, which 'vexa-batch compute' reads";
    case CsvTableKind::Spectra:
        return "it looks like a CSV file of spectra, which 'vexa-batch spectrum' reads";
    case CsvTableKind::Results:
        return "it looks like a CSV file of results, which 'vexa-batch convert' turns into a results file";
    case CsvTableKind::None:
        break;
    }
    return {};
}

} // namespace vexa
