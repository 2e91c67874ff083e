// The JCAMP-DX reader of scan files, and the reading of scan files whole.
//
// Input: a mode byte, then
//   '0' (or any byte worth 0 mod 4): the bytes of a file (runs expanded, see
//       expandRuns). The reader gives spectra or refuses with a ScanError that
//       says where; it never gives more points than its limit, every spectrum
//       has as many wavelengths as values, and every value is a finite number.
//   '2' (or 2 mod 4): the bytes of any scan file, read by its content as
//       JCAMP-DX or an instrument table, the kind of a table's values from
//       the next byte (told by its words, or one of the three). The same
//       holds: spectra of as many wavelengths as values, finite numbers, or a
//       refusal that says where or what.
//   '1' (or odd): a series of whole numbers written as a file's ##XYDATA in one of the
//       forms (AFFN, PAC, SQZ, DIF, DIF with DUP), the form and the values per
//       line from the next two bytes, each value from the two bytes after.
//       The reader gives back exactly that series.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "scans/jcamp_reader.h"
#include "scans/scan_error.h"
#include "scans/scan_file.h"

using namespace vexa::fuzz;

namespace {

enum Form { Affn, Pac, Sqz, Dif, DifDup, kFormCount };

// A compressed number: its first digit replaced by the form's character for
// that digit and the sign.
VEXA_FUZZ_REFERENCE std::string compressed(long value, char zero, char positive, char negative)
{
    const std::string digits = std::to_string(value < 0 ? -value : value);
    const int first = digits[0] - '0';
    char lead = zero;
    if (first > 0)
        lead = static_cast<char>((value < 0 ? negative : positive) + first - 1);
    return lead + digits.substr(1);
}

VEXA_FUZZ_REFERENCE std::string sqz(long value)
{
    return compressed(value, '@', 'A', 'a');
}

VEXA_FUZZ_REFERENCE std::string dif(long value)
{
    return compressed(value, '%', 'J', 'j');
}

VEXA_FUZZ_REFERENCE std::string dup(std::size_t count)
{
    const std::string digits = std::to_string(count);
    const int first = digits[0] - '0';
    return (first == 9 ? 's' : static_cast<char>('S' + first - 1)) + digits.substr(1);
}

VEXA_FUZZ_REFERENCE std::string plain(long value, Form form)
{
    if (form == Pac)
        return (value < 0 ? "" : "+") + std::to_string(value);
    if (form == Affn)
        return " " + std::to_string(value);
    return sqz(value);
}

// The data lines of the series in a form: each line begins with the X of
// its first value; in the DIF forms a line that ended in a difference is
// followed by one that repeats its last value as a check.
VEXA_FUZZ_REFERENCE std::string encode(const std::vector<long>& values, Form form, std::size_t perLine)
{
    const bool differences = form == Dif || form == DifDup;
    std::string text;
    std::size_t i = 0;
    bool check = false;
    while (i < values.size()) {
        const std::size_t first = check ? i - 1 : i;
        std::vector<std::string> tokens;
        long previous = values[first];
        tokens.push_back(differences ? sqz(previous) : plain(previous, form));
        if (!check)
            ++i;
        bool endsInDifference = false;
        while (i < values.size() && tokens.size() < perLine) {
            tokens.push_back(differences ? dif(values[i] - previous) : plain(values[i], form));
            endsInDifference = differences;
            previous = values[i++];
        }
        text += std::to_string(450 + first);
        for (std::size_t t = 0; t < tokens.size();) {
            std::size_t run = 1;
            if (form == DifDup)
                while (t + run < tokens.size() && tokens[t + run] == tokens[t] && t > 0)
                    ++run;
            text += tokens[t];
            if (run > 1)
                text += dup(run);
            t += run;
        }
        text += '\n';
        check = endsInDifference;
    }
    return text;
}

VEXA_FUZZ_REFERENCE std::string fileOf(const std::vector<long>& values, const std::string& data)
{
    return "##TITLE=Series\n##JCAMP-DX=4.24\n##DATA TYPE=UV/VIS SPECTRUM\n##XUNITS=NANOMETERS\n"
           "##YUNITS=ABSORBANCE\n##FIRSTX=450\n##LASTX="
           + std::to_string(450 + values.size() - 1) + "\n##NPOINTS=" + std::to_string(values.size())
           + "\n##XYDATA=(X++(Y..Y))\n" + data + "##END=\n";
}

void checkSpectra(const std::string& text, bool anyScanFile, std::uint8_t values)
{
    std::vector<vexa::Scan> scans;
    try {
        if (anyScanFile) {
            const std::optional<vexa::TableValues> kind =
                values % 4 == 0 ? std::nullopt : std::optional(static_cast<vexa::TableValues>(values % 4 - 1));
            scans = vexa::readScanText(text, kind).scans;
        } else {
            scans = vexa::readJcampDx(text);
        }
    } catch (const vexa::ScanError& e) {
        const std::string message = e.what();
        require(!anyScanFile ? message.starts_with("line ") || message.starts_with("the file") : !message.empty(),
                "a refusal that does not say where: " + asCString(message));
        return;
    }
    std::size_t total = 0;
    for (const vexa::Scan& scan : scans) {
        require(scan.wavelengths.size() == scan.absorbances.size(), "wavelengths and values differ in number");
        total += scan.absorbances.size();
        for (std::size_t i = 0; i < scan.absorbances.size(); ++i)
            require(std::isfinite(scan.wavelengths[i]) && std::isfinite(scan.absorbances[i]),
                    "a value that is not a finite number");
    }
    require(total <= vexa::kMaxJcampPoints, "more points than the limit");
}

void checkSeries(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return;
    const auto form = static_cast<Form>(data[0] % kFormCount);
    const std::size_t perLine = 1 + data[1] % 12;
    std::vector<long> values;
    for (std::size_t i = 2; i + 1 < size; i += 2)
        values.push_back(static_cast<long>(static_cast<std::int16_t>(data[i] | data[i + 1] << 8)) * (data[i] % 7));
    if (values.empty())
        return;
    const std::string text = fileOf(values, encode(values, form, perLine));
    std::vector<vexa::Scan> scans;
    try {
        scans = vexa::readJcampDx(text);
    } catch (const vexa::ScanError& e) {
        fail("a series in form " + std::to_string(form) + " refused: " + e.what() + "\n" + text);
    }
    require(scans.size() == 1 && scans[0].absorbances.size() == values.size(), "a series of another length");
    for (std::size_t i = 0; i < values.size(); ++i)
        require(scans[0].absorbances[i] == static_cast<double>(values[i])
                    && scans[0].wavelengths[i] == 450.0 + static_cast<double>(i),
                "point " + std::to_string(i) + " read otherwise in form " + std::to_string(form) + "\n" + text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] % 2 == 1)
        checkSeries(data + 1, size - 1);
    else if (data[0] % 4 == 0)
        checkSpectra(expandRuns(data + 1, size - 1), false, 0);
    else if (size > 1)
        checkSpectra(expandRuns(data + 2, size - 2), true, data[1]);
    return 0;
}
