#include "batch/scan_rows.h"

#include <algorithm>
#include <utility>

#include "batch/results_csv.h"
#include "numbers/number_reading.h"

namespace vexa {
namespace {

// Below 5 nm a spectrum is read at the CIE table's 5 nm points; 10 nm
// spectra are summed on their own grid.
constexpr std::array<int, 4> kSpectrumSteps{1, 2, 5, 10};
constexpr std::array<int, 4> kQuickWavelengths{450, 520, 570, 630};
constexpr std::array<int, 3> kGloriesWavelengths{420, 520, 620};
// Spectrophotometers often stop at 770 nm; the last value then stands for
// the rest of the range.
constexpr int kShortEnd = 770;

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string nm(int wavelength)
{
    return std::to_string(wavelength) + " nm";
}

} // namespace

std::optional<int> wavelengthOfHeader(std::string_view header)
{
    std::string_view text = trimmed(header);
    if (text.size() > 2) {
        const std::string_view unit = text.substr(text.size() - 2);
        if ((unit[0] == 'n' || unit[0] == 'N') && (unit[1] == 'm' || unit[1] == 'M'))
            text = trimmed(text.substr(0, text.size() - 2));
    }
    if (text.empty() || text.size() > 4)
        return std::nullopt;
    int wavelength = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        wavelength = wavelength * 10 + (c - '0');
    }
    return wavelength;
}

bool isSpectrumHeader(const std::vector<std::string>& header)
{
    if (hasColumn(header, kAbsorbanceHeaders[0]))
        return false;
    return std::any_of(header.begin(), header.end(),
                       [](const std::string& field) { return wavelengthOfHeader(field).has_value(); });
}

SpectrumColumns findSpectrumColumns(const std::vector<std::string>& header)
{
    SpectrumColumns columns;
    columns.fieldCount = header.size();
    columns.name = findColumn(header, "name", false);
    columns.sample = findColumn(header, kSampleHeader, false);
    columns.pathlength = findColumn(header, kPathlengthHeader, true);
    columns.wine = findColumn(header, kWineHeader, true);

    std::vector<std::pair<int, int>> found; // wavelength, field
    for (std::size_t i = 0; i < header.size(); ++i) {
        const auto wavelength = wavelengthOfHeader(header[i]);
        if (wavelength && *wavelength >= kCieFirstWavelength && *wavelength <= kCieLastWavelength)
            found.emplace_back(*wavelength, static_cast<int>(i));
    }
    if (found.empty())
        throw BatchError("the header names no wavelength from " + nm(kCieFirstWavelength) + " to "
                         + nm(kCieLastWavelength) + " (columns 380, 385, ... or 380nm, 385nm, ...)");
    std::sort(found.begin(), found.end());
    int step = kCieLastWavelength;
    for (std::size_t i = 1; i < found.size(); ++i) {
        const int gap = found[i].first - found[i - 1].first;
        if (gap == 0)
            throw BatchError("the header names the wavelength " + nm(found[i].first) + " twice");
        step = std::min(step, gap);
    }
    if (std::find(kSpectrumSteps.begin(), kSpectrumSteps.end(), step) == kSpectrumSteps.end())
        throw BatchError("the wavelengths are " + nm(step) + " apart; a spectrum needs steps of 1, 2, 5 or 10 nm");

    std::vector<int> indexOf(kCieLastWavelength + 1, -1);
    for (const auto& [wavelength, field] : found) {
        indexOf[wavelength] = static_cast<int>(columns.fields.size());
        columns.fields.push_back(field);
        columns.headers.push_back(std::string(trimmed(header[field])));
        columns.wavelengths.push_back(wavelength);
    }
    const int last = found.back().first;
    columns.step = step;
    columns.endsAt770 = last == kShortEnd;
    const int end = columns.endsAt770 ? kShortEnd : kCieLastWavelength;
    for (int wavelength = kCieFirstWavelength; wavelength <= end; wavelength += step)
        if (indexOf[wavelength] < 0)
            throw BatchError("the header has no column " + std::to_string(wavelength) + " (a spectrum in " + nm(step)
                             + " steps needs every wavelength from " + nm(kCieFirstWavelength) + " to "
                             + nm(kCieLastWavelength) + ", or to " + nm(kShortEnd) + ")");

    columns.methodStep = step == 10 ? 10 : kCieStep;
    for (int wavelength = kCieFirstWavelength; wavelength <= kCieLastWavelength; wavelength += columns.methodStep) {
        if (wavelength > last)
            columns.points.push_back({indexOf[last], indexOf[last]});
        else if (indexOf[wavelength] >= 0)
            columns.points.push_back({indexOf[wavelength], indexOf[wavelength]});
        else
            columns.points.push_back({indexOf[wavelength - 1], indexOf[wavelength + 1]});
    }
    for (std::size_t i = 0; i < kQuickWavelengths.size(); ++i)
        columns.quick[i] = indexOf[kQuickWavelengths[i]];
    if (std::all_of(kGloriesWavelengths.begin(), kGloriesWavelengths.end(),
                    [&](int wavelength) { return indexOf[wavelength] >= 0; }))
        columns.glories = {indexOf[kGloriesWavelengths[0]], indexOf[kGloriesWavelengths[1]],
                           indexOf[kGloriesWavelengths[2]]};
    columns.used.assign(columns.fields.size(), 0);
    for (const auto& point : columns.points)
        columns.used[point[0]] = columns.used[point[1]] = 1;
    for (int column : columns.quick)
        columns.used[column] = 1;
    if (columns.glories)
        for (int column : *columns.glories)
            columns.used[column] = 1;
    return columns;
}

std::vector<std::string> spectrumNotes(const SpectrumColumns& columns)
{
    std::vector<std::string> notes;
    if (columns.step == 10)
        notes.push_back("the spectra are in 10 nm steps and are summed every 10 nm; steps of 5 nm or less are "
                        "recommended");
    if (columns.endsAt770)
        notes.push_back("the spectra end at 770 nm; 775 and 780 nm take the value at 770 nm");
    return notes;
}

SpectrumRowReader::SpectrumRowReader(SpectrumColumns columns, char32_t decimalSeparator, ReferredPath referTo)
    : columns_(std::move(columns)),
      decimalSeparator_(decimalSeparator),
      referTo_(referTo),
      method_(columns_.methodStep),
      absorbances_(columns_.fields.size()),
      transmittance_(columns_.points.size())
{
}

SpectrumSample SpectrumRowReader::read(const CsvRecord& record)
{
    const auto& fields = record.fields;
    if (fields.size() != columns_.fieldCount)
        throw RowError(record.line, "", fieldCountFault(fields, columns_.fieldCount, decimalSeparator_));
    const std::string& pathlengthText = fields[columns_.pathlength];
    if (pathlengthText.empty())
        throw RowError(record.line, kPathlengthHeader, "no value");
    for (std::size_t i = 0; i < columns_.fields.size(); ++i)
        if (fields[columns_.fields[i]].empty())
            throw RowError(record.line, columns_.headers[i], "no value");

    std::int32_t pathlength = 0;
    try {
        pathlength = readInteger(pathlengthText);
    } catch (const ConversionError& e) {
        throw RowError(record.line, kPathlengthHeader, e.what());
    }
    if (pathlength <= 0)
        throw RowError(record.line, kPathlengthHeader, "'" + pathlengthText + "' is not a pathlength above 0 mm");
    std::size_t at = 0;
    try {
        for (; at < columns_.fields.size(); ++at) {
            const std::string text = csvNumberField(fields[columns_.fields[at]], decimalSeparator_);
            if (columns_.used[at])
                absorbances_[at] = readReal(text, decimalSeparator_);
            else
                checkReal(text, decimalSeparator_);
        }
    } catch (const ConversionError& e) {
        throw RowError(record.line, columns_.headers[at], e.what());
    }
    const std::string& wineText = fields[columns_.wine];
    const auto wine = readWineType(wineText);
    if (!wine)
        throw RowError(record.line, kWineHeader, "'" + wineText + "' is not a wine type (red, rose, white or brandy)");
    const std::int32_t reference = referTo_ ? *referTo_ : referencePathlength(*wine);

    SpectrumSample sample;
    sample.line = record.line;
    if (columns_.name >= 0)
        sample.name = fields[columns_.name];
    sample.group = columns_.sample >= 0 ? fields[columns_.sample] : sample.name;
    if (columns_.glories) {
        const auto& g = *columns_.glories;
        sample.glories = gloriesIndices(absorbances_[g[0]], absorbances_[g[1]], absorbances_[g[2]], pathlength);
    }
    try {
        const auto& q = columns_.quick;
        sample.quick = computeColourCoordinates(
            {absorbances_[q[0]], absorbances_[q[1]], absorbances_[q[2]], absorbances_[q[3]]}, pathlength, reference);
        for (std::size_t i = 0; i < columns_.points.size(); ++i) {
            const auto [first, second] = columns_.points[i];
            const double absorbance =
                first == second ? absorbances_[first] : (absorbances_[first] + absorbances_[second]) / 2;
            transmittance_[i] = transmittance(absorbance, pathlength, reference);
        }
        sample.reference = method_.colour(transmittance_);
    } catch (const ArithmeticError& e) {
        throw RowError(record.line, "", e.what());
    }
    SampleRowInputs& inputs = sample.inputs;
    inputs.line = record.line;
    inputs.wine = wineText;
    inputs.pathlengthText = pathlengthText;
    inputs.pathlength = pathlength;
    const auto& q = columns_.quick;
    for (int i = 0; i < 4; ++i)
        inputs.absorbanceTexts[i] = fields[columns_.fields[q[i]]];
    inputs.absorbances = {absorbances_[q[0]], absorbances_[q[1]], absorbances_[q[2]], absorbances_[q[3]]};
    return sample;
}

long computeSpectra(CsvReader& reader, const std::function<void(const SpectrumSample&)>& add,
                    const std::function<void(const std::string&)>& note, ReferredPath referTo)
{
    SpectrumRowReader rows(findSpectrumColumns(reader.header().fields), csvDecimalSeparator(reader.delimiter()),
                           referTo);
    return computeSpectra(reader, rows, add, note);
}

long computeSpectra(CsvReader& reader, SpectrumRowReader& rows, const std::function<void(const SpectrumSample&)>& add,
                    const std::function<void(const std::string&)>& note)
{
    if (note)
        for (const std::string& text : spectrumNotes(rows.columns()))
            note(text);
    long count = 0;
    CsvRecord record;
    while (reader.next(record)) {
        if (isEmptyRecord(record))
            continue;
        add(rows.read(record));
        ++count;
    }
    return count;
}

} // namespace vexa
