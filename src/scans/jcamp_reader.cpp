#include "scans/jcamp_reader.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "scans/scan_error.h"
#include "scans/scan_text.h"

namespace vexa {
namespace {

using scantext::lineText;
using scantext::trimmed;

// A number in a data line is a few digits; one longer than this is not a
// number but a fault (or an attack) and is refused before it is converted.
constexpr std::size_t kMaxNumberLength = 64;

std::string upper(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return result;
}

// Labels are compared without case, spaces, hyphens, slashes and
// underscores, as the format asks: ##DATA TYPE and ##DATATYPE are one label.
std::string labelKey(std::string_view label)
{
    std::string key;
    for (char c : upper(label))
        if (c != ' ' && c != '-' && c != '/' && c != '_' && c != '\t')
            key += c;
    return key;
}

[[noreturn]] void fail(long line, const std::string& message)
{
    throw ScanError(lineText(line) + ": " + message);
}

// The shortest text that reads back as the value, for messages.
std::string numberText(double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::optional<double> affnNumber(std::string_view text)
{
    text = trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// One token of a data line.
struct Token {
    enum Kind { Value, Difference, Duplicate, Missing } kind = Value;
    double value = 0;      // Value: the number; Difference: the step
    std::size_t count = 0; // Duplicate: how many times the token before stands
};

// Splits data lines into numbers in any of the forms of ASDF and AFFN:
//   AFFN/PAC: 123, -1.5E-3, +12 (a sign also ends the number before it)
//   SQZ: @ A-I a-i start a value with 0, 1..9 or -1..-9 as its first digit
//   DIF: % J-R j-r start a difference from the value before
//   DUP: S-Z s say the token before stands 1..9 times in all
class DataLine {
public:
    DataLine(std::string_view text, long line) : text_(text), line_(line) {}

    bool next(Token& token)
    {
        while (pos_ < text_.size() && isSeparator(text_[pos_]))
            ++pos_;
        if (pos_ == text_.size())
            return false;
        const char c = text_[pos_];
        if (c == '?') {
            ++pos_;
            token = {Token::Missing};
            return true;
        }
        if (c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9')) {
            token = {Token::Value, readAffn()};
            return true;
        }
        if (const int digit = sqzDigit(c); digit != kNone) {
            ++pos_;
            token = {Token::Value, readCompressed(digit)};
            return true;
        }
        if (const int digit = difDigit(c); digit != kNone) {
            ++pos_;
            token = {Token::Difference, readCompressed(digit)};
            return true;
        }
        if (const int digit = dupDigit(c); digit != kNone) {
            ++pos_;
            token = {Token::Duplicate, 0, readCount(digit)};
            return true;
        }
        fail(line_, std::string("'") + c + "' is neither a number nor a character of the compressed forms");
    }

private:
    static constexpr int kNone = 100;

    static bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '\r'; }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    static int sqzDigit(char c)
    {
        if (c == '@')
            return 0;
        if (c >= 'A' && c <= 'I')
            return c - 'A' + 1;
        if (c >= 'a' && c <= 'i')
            return -(c - 'a' + 1);
        return kNone;
    }
    static int difDigit(char c)
    {
        if (c == '%')
            return 0;
        if (c >= 'J' && c <= 'R')
            return c - 'J' + 1;
        if (c >= 'j' && c <= 'r')
            return -(c - 'j' + 1);
        return kNone;
    }
    static int dupDigit(char c)
    {
        if (c >= 'S' && c <= 'Z')
            return c - 'S' + 1;
        if (c == 's')
            return 9;
        return kNone;
    }

    std::string_view takeDigits(std::size_t start, bool point)
    {
        while (pos_ < text_.size() && (isDigit(text_[pos_]) || (point && text_[pos_] == '.')))
            ++pos_;
        return text_.substr(start, pos_ - start);
    }

    void checkLength(std::size_t length) const
    {
        if (length > kMaxNumberLength)
            fail(line_, "a number runs on for more than " + std::to_string(kMaxNumberLength) + " characters");
    }

    double readAffn()
    {
        const std::size_t start = pos_;
        if (text_[pos_] == '+' || text_[pos_] == '-')
            ++pos_;
        takeDigits(pos_, true);
        // An exponent only with its sign: a bare E or e is a SQZ character.
        if (pos_ + 2 < text_.size() && (text_[pos_] == 'E' || text_[pos_] == 'e')
            && (text_[pos_ + 1] == '+' || text_[pos_ + 1] == '-') && isDigit(text_[pos_ + 2])) {
            pos_ += 2;
            takeDigits(pos_, false);
        }
        const std::string_view number = text_.substr(start, pos_ - start);
        checkLength(number.size());
        const auto value = affnNumber(number);
        if (!value)
            fail(line_, "'" + std::string(number) + "' is not a number");
        return *value;
    }

    // The rest of a SQZ or DIF number after its first character.
    double readCompressed(int firstDigit)
    {
        const std::string_view rest = takeDigits(pos_, true);
        checkLength(rest.size() + 1);
        std::string digits = std::to_string(firstDigit < 0 ? -firstDigit : firstDigit);
        digits += rest;
        const auto value = affnNumber(digits);
        if (!value)
            fail(line_, "'" + digits + "' is not a number");
        return firstDigit < 0 ? -*value : *value;
    }

    std::size_t readCount(int firstDigit)
    {
        const std::string_view rest = takeDigits(pos_, false);
        std::size_t count = static_cast<std::size_t>(firstDigit);
        for (char c : rest) {
            count = count * 10 + static_cast<std::size_t>(c - '0');
            // Counts beyond any file's points are refused before they grow
            // further: no overflow, and no loop over them.
            if (count > kMaxJcampPoints)
                fail(line_, "a repeat count of more than " + std::to_string(kMaxJcampPoints) + " points");
        }
        return count;
    }

    std::string_view text_;
    long line_;
    std::size_t pos_ = 0;
};

// What ##YUNITS says the values are.
enum class YUnits { Absorbance, Transmittance, PercentTransmittance };

// One block as its labels describe it; its data lines are read once its
// ##END is reached, whatever order its labels came in.
struct Block {
    long startLine = 0;
    std::string title;
    std::string version;
    std::string dataType;
    std::string dataClass;
    std::string xUnits;
    std::string yUnits;
    std::optional<double> xFactor, yFactor, firstX, lastX, deltaX;
    std::optional<long> nPoints;
    std::optional<long> blocks; // a compound file's count
    long children = 0;

    std::string dataLabel; // XYDATA, XYPOINTS, PEAKTABLE, NTUPLES ...
    std::string dataForm;
    long dataLine = 0;
    std::size_t firstDataLine = 0; // indices into the file's lines
    std::size_t endDataLine = 0;
};

// The points of a block's data, with the line each came from.
class Points {
public:
    Points(const Block& block, YUnits units, std::size_t& pointsInFile, Scan& scan)
        : block_(block), units_(units), pointsInFile_(pointsInFile), scan_(scan)
    {
    }

    void add(double x, double y, long line)
    {
        if (++pointsInFile_ > kMaxJcampPoints)
            fail(line, "the file holds more than " + std::to_string(kMaxJcampPoints) + " points");
        if (!std::isfinite(x) || !std::isfinite(y))
            fail(line, "a value is out of range");
        scan_.wavelengths.push_back(x);
        scan_.absorbances.push_back(absorbance(y, line));
    }

    std::size_t size() const { return scan_.absorbances.size(); }

private:
    double absorbance(double y, long line) const
    {
        if (units_ == YUnits::Absorbance)
            return y;
        const double full = units_ == YUnits::PercentTransmittance ? 100 : 1;
        if (y <= 0 || y > full)
            fail(line, "a transmittance of " + numberText(y) + (y <= 0 ? " is not above 0" : " is above ")
                           + (y <= 0 ? std::string() : numberText(full)) + " (" + block_.yUnits + ")");
        return -std::log10(y / full);
    }

    const Block& block_;
    YUnits units_;
    std::size_t& pointsInFile_;
    Scan& scan_;
};

class JcampReader {
public:
    explicit JcampReader(std::string_view text) { splitLines(text); }

    std::vector<Scan> read()
    {
        std::vector<Block> open; // the block being read, inside its compound file if any
        bool dataFollows = false;
        for (std::size_t index = 0; index < lines_.size(); ++index) {
            const long line = static_cast<long>(index) + 1;
            const std::string_view text = withoutComment(lines_[index]);
            const std::string_view content = trimmed(text);
            if (!content.starts_with("##")) {
                if (!content.empty() && open.empty())
                    fail(line, "text outside a block (a block begins with ##TITLE=)");
                continue; // a block's data, or the rest of a label's value
            }
            if (dataFollows)
                open.back().endDataLine = index;
            dataFollows = false;

            const auto equals = content.find('=');
            const std::string key =
                labelKey(content.substr(2, equals == std::string_view::npos ? content.npos : equals - 2));
            const std::string_view value =
                equals == std::string_view::npos ? std::string_view() : trimmed(content.substr(equals + 1));
            if (key == "TITLE") {
                if (!open.empty() && !open.back().blocks)
                    fail(line, "a block begins before the block begun on " + lineText(open.back().startLine)
                                   + " has ended (##END=)");
                if (!open.empty())
                    ++open.back().children;
                open.emplace_back();
                open.back().startLine = line;
                open.back().title = std::string(value);
                continue;
            }
            if (open.empty())
                fail(line, "##" + key + " outside a block (a block begins with ##TITLE=)");
            Block& block = open.back();
            if (key == "END") {
                finish(block, open.size() > 1);
                open.pop_back();
                continue;
            }
            if (label(block, key, value, line)) {
                block.dataLine = line;
                block.firstDataLine = index + 1;
                block.endDataLine = lines_.size();
                dataFollows = true;
            }
        }
        if (!open.empty())
            fail(open.back().startLine, "the block begun here has no ##END=; the file is cut short");
        if (scans_.empty())
            throw ScanError("the file holds no block (a JCAMP-DX file begins with ##TITLE=)");
        return std::move(scans_);
    }

private:
    void splitLines(std::string_view text)
    {
        std::size_t start = 0;
        while (start < text.size()) {
            auto end = text.find_first_of("\r\n", start);
            if (end == std::string_view::npos)
                end = text.size();
            lines_.push_back(text.substr(start, end - start));
            if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n')
                ++end;
            start = end + 1;
        }
    }

    static std::string_view withoutComment(std::string_view line)
    {
        const auto comment = line.find("$$");
        return comment == std::string_view::npos ? line : line.substr(0, comment);
    }

    static double realValue(std::string_view value, const std::string& key, long line)
    {
        const auto number = affnNumber(value);
        if (!number)
            fail(line, "##" + key + "=" + std::string(value) + " is not a number");
        return *number;
    }

    static long countValue(std::string_view value, const std::string& key, long line, long most)
    {
        const std::string_view digits = trimmed(value);
        long count = 0;
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), count);
        if (result.ec == std::errc::result_out_of_range || (result.ec == std::errc() && count > most))
            fail(line, "##" + key + "=" + std::string(digits) + " is more than a file of scans holds (at most "
                           + std::to_string(most) + ")");
        if (result.ec != std::errc() || result.ptr != digits.data() + digits.size() || count < 1)
            fail(line, "##" + key + "=" + std::string(digits) + " is not a count above 0");
        return count;
    }

    // Takes one label; returns true when data lines follow it.
    bool label(Block& block, const std::string& key, std::string_view value, long line)
    {
        if (key == "JCAMPDX")
            block.version = std::string(value);
        else if (key == "DATATYPE")
            block.dataType = upper(value);
        else if (key == "DATACLASS")
            block.dataClass = upper(value);
        else if (key == "XUNITS")
            block.xUnits = upper(value);
        else if (key == "YUNITS")
            block.yUnits = upper(value);
        else if (key == "XFACTOR")
            block.xFactor = realValue(value, key, line);
        else if (key == "YFACTOR")
            block.yFactor = realValue(value, key, line);
        else if (key == "FIRSTX")
            block.firstX = realValue(value, key, line);
        else if (key == "LASTX")
            block.lastX = realValue(value, key, line);
        else if (key == "DELTAX")
            block.deltaX = realValue(value, key, line);
        else if (key == "NPOINTS")
            block.nPoints = countValue(value, key, line, static_cast<long>(kMaxJcampPoints));
        else if (key == "BLOCKS")
            block.blocks = countValue(value, key, line, kMaxJcampBlocks);
        else if (key == "XYDATA" || key == "XYPOINTS" || key == "PEAKTABLE" || key == "NTUPLES" || key == "DATATABLE"
                 || key == "XYWPOINTS" || key == "ASSIGNMENTS" || key == "PEAKASSIGNMENTS") {
            if (!block.dataLabel.empty())
                fail(line, "a second table of data in the block begun on " + lineText(block.startLine));
            block.dataLabel = key;
            block.dataForm = labelKey(value);
            return true;
        }
        return false;
    }

    // What a block is, in a sentence, where it is no UV/VIS spectrum in nm.
    static std::optional<std::string> notAVisibleSpectrum(const Block& block)
    {
        const std::string& type = block.dataType;
        const auto has = [&](const char* word) { return type.find(word) != std::string::npos; };
        if (block.dataLabel == "PEAKTABLE" || block.dataLabel == "PEAKASSIGNMENTS" || block.dataLabel == "ASSIGNMENTS"
            || block.dataClass.find("PEAK") != std::string::npos || has("PEAK"))
            return "it is a peak table, not a whole spectrum";
        if (has("NMR") || has("NUCLEAR"))
            return "it is an NMR spectrum (##DATA TYPE=" + type + ")";
        if (has("MASS"))
            return "it is a mass spectrum (##DATA TYPE=" + type + ")";
        if (has("RAMAN"))
            return "it is a Raman spectrum (##DATA TYPE=" + type + ")";
        if (has("INFRARED") || type.starts_with("IR") || has(" IR") || block.xUnits == "1/CM")
            return "it is an infrared spectrum (##DATA TYPE=" + type + ", ##XUNITS=" + block.xUnits + ")";
        if (block.dataLabel == "NTUPLES" || block.dataClass.find("NTUPLES") != std::string::npos)
            return "it holds a multi-dimensional table (##NTUPLES), as NMR and mass spectra are kept";
        if (!type.empty() && !has("UV") && !has("VIS") && !has("ULTRAVIOLET"))
            return "it is a " + type + " (##DATA TYPE), not a UV/VIS spectrum";
        if (block.dataLabel.empty())
            return "it holds no spectrum (no ##XYDATA or ##XYPOINTS)";
        if (block.xUnits != "NANOMETERS" && block.xUnits != "NM")
            return "its wavelengths are in "
                   + (block.xUnits.empty() ? std::string("no unit (no ##XUNITS)") : block.xUnits)
                   + ", not in nanometres (##XUNITS=NANOMETERS)";
        return std::nullopt;
    }

    YUnits yUnits(const Block& block) const
    {
        const std::string& units = block.yUnits;
        if (units == "ABSORBANCE" || units == "ABS")
            return YUnits::Absorbance;
        if (units.find("TRANSMITTANCE") != std::string::npos || units == "%T" || units == "T%") {
            if (units.find('%') != std::string::npos || units.find("PERCENT") != std::string::npos)
                return YUnits::PercentTransmittance;
            return YUnits::Transmittance;
        }
        fail(block.startLine, "the values are " + (units.empty() ? std::string("of no unit (no ##YUNITS)") : units)
                                  + "; a UV/VIS spectrum's are ABSORBANCE or TRANSMITTANCE");
    }

    void finish(const Block& block, bool inCompound)
    {
        if (block.blocks) {
            if (block.children != *block.blocks)
                fail(block.startLine, "##BLOCKS=" + std::to_string(*block.blocks) + " but the file holds "
                                          + std::to_string(block.children)
                                          + (block.children == 1 ? " block" : " blocks"));
            return;
        }
        if (block.dataType == "LINK")
            return;
        ++dataBlocks_;
        if (const auto what = notAVisibleSpectrum(block))
            throw ScanError(lineText(block.startLine) + ": "
                            + (inCompound ? "block " + std::to_string(dataBlocks_) + " is" : "the file is")
                            + " no UV/VIS spectrum in nm: " + *what);
        if (!block.version.empty() && !block.version.starts_with('4') && !block.version.starts_with('5'))
            fail(block.startLine, "JCAMP-DX " + block.version + ", where VEXA reads versions 4.24 and 5.01");

        Scan& scan = scans_.emplace_back();
        scan.name = block.title;
        if (inCompound)
            scan.place = "block " + std::to_string(dataBlocks_);
        Points points(block, yUnits(block), pointsInFile_, scan);
        if (block.dataLabel == "XYDATA")
            readXyData(block, points);
        else if (block.dataLabel == "XYPOINTS")
            readXyPoints(block, points);
        else
            fail(block.dataLine, "##" + block.dataLabel + " holds no spectrum VEXA reads (##XYDATA or ##XYPOINTS)");
    }

    void readXyData(const Block& block, Points& points)
    {
        if (block.dataForm != "(X++(Y..Y))")
            fail(block.dataLine, "##XYDATA=" + block.dataForm + " is not a spectrum's form; (X++(Y..Y)) is");
        if (!block.firstX || !block.lastX || !block.nPoints)
            fail(block.dataLine, "##XYDATA needs ##FIRSTX, ##LASTX and ##NPOINTS before the block's ##END");
        const double xFactor = block.xFactor.value_or(1);
        const double yFactor = block.yFactor.value_or(1);
        const auto count = static_cast<std::size_t>(*block.nPoints);
        const double first = *block.firstX;
        const double step = count > 1 ? (*block.lastX - *block.firstX) / static_cast<double>(count - 1) : 0;
        if (block.deltaX && std::abs(*block.deltaX - step) > 0.01 * std::abs(step) + 1e-9)
            fail(block.dataLine, "##DELTAX=" + numberText(*block.deltaX) + " does not agree with ##FIRSTX, ##LASTX and "
                                     + "##NPOINTS, which put the points " + numberText(step) + " apart");

        const std::size_t start = points.size();
        const auto xOf = [&](std::size_t i) { return first + static_cast<double>(i) * step; };
        double y = 0;          // the last value, before the factor
        double difference = 0; // the last difference
        bool haveValue = false;
        bool checkPending = false; // the line before ended in DIF form: this one repeats its last value
        for (std::size_t index = block.firstDataLine; index < block.endDataLine; ++index) {
            const long line = static_cast<long>(index) + 1;
            DataLine data(withoutComment(lines_[index]), line);
            Token token;
            if (!data.next(token))
                continue;
            if (token.kind != Token::Value)
                fail(line, "a line of data begins with its X value");
            // The X value says which point the line starts at: a lost or
            // extra line shows here.
            const std::size_t at = points.size() - start - (checkPending ? 1 : 0);
            const double x = token.value * xFactor;
            if (std::abs(x - xOf(at)) > 0.5 * std::abs(step) + 1e-9 * std::abs(x))
                fail(line, "the line begins at X=" + numberText(x) + " where point " + std::to_string(at + 1)
                               + " of ##FIRSTX, ##LASTX and ##NPOINTS is " + numberText(xOf(at)));
            bool firstY = true;
            enum { None, Value, Difference } last = None;
            while (data.next(token)) {
                const auto add = [&] {
                    if (points.size() - start == count)
                        fail(line, "more points than ##NPOINTS=" + std::to_string(count));
                    points.add(xOf(points.size() - start), y * yFactor, line);
                };
                switch (token.kind) {
                case Token::Missing:
                    fail(line, "a value is missing ('?'), which a spectrum cannot have");
                case Token::Value:
                    if (firstY && checkPending) {
                        if (token.value != y)
                            fail(line, "the check value " + numberText(token.value)
                                           + " differs from the last value of the line before, " + numberText(y)
                                           + ": a line is damaged");
                    } else {
                        y = token.value;
                        add();
                    }
                    haveValue = true;
                    last = Value;
                    break;
                case Token::Difference:
                    if (!haveValue || (firstY && checkPending))
                        fail(line, "a difference (DIF) where a value should stand");
                    difference = token.value;
                    y += difference;
                    add();
                    last = Difference;
                    break;
                case Token::Duplicate:
                    if (last == None)
                        fail(line, "a repeat count (DUP) with nothing before it to repeat");
                    if (token.count == 0)
                        fail(line, "a repeat count of 0");
                    if (token.count - 1 > count - (points.size() - start))
                        fail(line, "more points than ##NPOINTS=" + std::to_string(count));
                    for (std::size_t i = 1; i < token.count; ++i) {
                        if (last == Difference)
                            y += difference;
                        add();
                    }
                    break;
                }
                firstY = false;
            }
            if (firstY && checkPending)
                fail(line, "the line has no check value after its X value");
            checkPending = last == Difference;
        }
        const std::size_t read = points.size() - start;
        if (read != count)
            fail(block.dataLine, "##XYDATA holds " + std::to_string(read) + (read == 1 ? " point" : " points")
                                     + " where ##NPOINTS says " + std::to_string(count));
    }

    void readXyPoints(const Block& block, Points& points)
    {
        if (block.dataForm != "(XY..XY)")
            fail(block.dataLine, "##XYPOINTS=" + block.dataForm + " is not a spectrum's form; (XY..XY) is");
        const double xFactor = block.xFactor.value_or(1);
        const double yFactor = block.yFactor.value_or(1);
        const std::size_t start = points.size();
        double x = 0;
        bool haveX = false; // an X read, waiting for its Y
        long xLine = 0;
        for (std::size_t index = block.firstDataLine; index < block.endDataLine; ++index) {
            const long line = static_cast<long>(index) + 1;
            DataLine data(withoutComment(lines_[index]), line);
            Token token;
            while (data.next(token)) {
                if (token.kind == Token::Missing)
                    fail(line, "a value is missing ('?'), which a spectrum cannot have");
                if (token.kind != Token::Value)
                    fail(line, "##XYPOINTS holds plain numbers, X and Y in pairs");
                if (!haveX) {
                    x = token.value * xFactor;
                    haveX = true;
                    xLine = line;
                    continue;
                }
                if (block.nPoints && points.size() - start == static_cast<std::size_t>(*block.nPoints))
                    fail(line, "more points than ##NPOINTS=" + std::to_string(*block.nPoints));
                points.add(x, token.value * yFactor, line);
                haveX = false;
            }
        }
        if (haveX)
            fail(xLine, "the last X value has no Y value");
        const std::size_t read = points.size() - start;
        if (block.nPoints && read != static_cast<std::size_t>(*block.nPoints))
            fail(block.dataLine, "##XYPOINTS holds " + std::to_string(read) + (read == 1 ? " point" : " points")
                                     + " where ##NPOINTS says " + std::to_string(*block.nPoints));
        if (read == 0)
            fail(block.dataLine, "##XYPOINTS holds no point");
    }

    std::vector<std::string_view> lines_;
    std::vector<Scan> scans_;
    std::size_t pointsInFile_ = 0;
    long dataBlocks_ = 0;
};

} // namespace

bool looksLikeJcampDx(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text.substr(first).starts_with("##");
}

std::vector<Scan> readJcampDx(std::string_view text)
{
    return JcampReader(text).read();
}

} // namespace vexa
