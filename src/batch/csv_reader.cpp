#include "batch/csv_reader.h"

#include <csv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <streambuf>
#include <string_view>

#include "numbers/utf8.h"
#include "numbers/windows1252.h"

namespace vexa {
namespace {

constexpr std::size_t kChunkSize = 1 << 16;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

int noSpaces(unsigned char)
{
    return 0;
}

bool isBlankLine(const std::string& line)
{
    return line.find_first_not_of("\r\n") == std::string::npos;
}

} // namespace

char detectDelimiter(const std::string& headerLine)
{
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    for (char c : headerLine) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == ',')
            ++commas;
        else if (!quoted && c == ';')
            ++semicolons;
    }
    return semicolons > commas ? ';' : ',';
}

struct CsvReader::Parser {
    Parser()
    {
        if (csv_init(&csv, CSV_STRICT | CSV_STRICT_FINI) != 0)
            throw CsvError("out of memory");
        // Spaces are data: a pathlength of "2 " must be refused as the window refuses it.
        csv_set_space_func(&csv, noSpaces);
    }
    ~Parser() { csv_free(&csv); }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    csv_parser csv{};
    CsvRecord current;
    std::size_t fieldCount = 0;
    std::deque<CsvRecord> ready;
    // Field vectors handed back by the reader's caller, for the next records.
    std::vector<std::vector<std::string>> spare;
    // The line the record being parsed starts on, once known.
    bool awaitingStart = true;
    long startLine = 0;
    long line = 0;

    static void onField(void* data, std::size_t length, void* self)
    {
        auto& p = *static_cast<Parser*>(self);
        if (p.awaitingStart) {
            p.startLine = p.line;
            p.awaitingStart = false;
        }
        // Field strings are reused from record to record.
        if (p.fieldCount == p.current.fields.size())
            p.current.fields.emplace_back();
        std::string& field = p.current.fields[p.fieldCount++];
        field.clear();
        field.append(static_cast<const char*>(data), length);
    }

    static void onRecordEnd(int, void* self)
    {
        auto& p = *static_cast<Parser*>(self);
        CsvRecord& record = p.ready.emplace_back();
        record.fields.swap(p.current.fields);
        record.fields.resize(p.fieldCount);
        record.line = p.startLine;
        if (!p.spare.empty()) {
            p.current.fields.swap(p.spare.back());
            p.spare.pop_back();
        }
        p.fieldCount = 0;
        p.awaitingStart = true;
    }
};

// Input that cannot go back, copied to an unnamed temporary file as it is
// looked through, and read again from there.
class CsvReader::Spool : public std::streambuf {
public:
    Spool() : file_(std::tmpfile()), stream_(this)
    {
        if (!file_)
            throw CsvError(std::string("the input cannot be held for reading: ") + std::strerror(errno));
    }
    ~Spool() override { std::fclose(file_); }
    Spool(const Spool&) = delete;
    Spool& operator=(const Spool&) = delete;

    void write(std::string_view bytes)
    {
        if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
            throw CsvError(std::string("the input cannot be held for reading: ") + std::strerror(errno));
    }
    // From the start of the copy, as a stream.
    std::istream& rewound()
    {
        if (std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0)
            throw CsvError(std::string("the input cannot be held for reading: ") + std::strerror(errno));
        return stream_;
    }

protected:
    int_type underflow() override
    {
        const std::size_t size = std::fread(buffer_, 1, sizeof buffer_, file_);
        if (size == 0)
            return traits_type::eof();
        setg(buffer_, buffer_, buffer_ + size);
        return traits_type::to_int_type(buffer_[0]);
    }

private:
    std::FILE* file_;
    std::istream stream_;
    char buffer_[kChunkSize];
};

CsvReader::CsvReader(std::istream& in) : in_(&in), parser_(std::make_unique<Parser>())
{
    chooseEncoding();
    // The header line decides the delimiter, so it is looked at before the
    // parser sees it. Blank lines before it are skipped.
    std::string first;
    bool found = false;
    while (readLine(first)) {
        if (!isBlankLine(first)) {
            found = true;
            break;
        }
    }
    if (!found)
        throw CsvError("the file is empty: a header line is needed");
    delimiter_ = detectDelimiter(first);
    lineEnd_ = first.ends_with("\r\n") ? "\r\n" : "\n";
    csv_set_delim(&parser_->csv, static_cast<unsigned char>(delimiter_));
    feed(first);
    atLineStart_ = first.ends_with('\n');
    if (!next(header_))
        throw CsvError("the file is empty: a header line is needed");
}

CsvReader::~CsvReader() = default;

void CsvReader::chooseEncoding()
{
    // Input that can go back is looked through up to its first byte that is
    // not UTF-8, then read from where it started; other input is copied whole.
    const std::istream::pos_type start = in_->tellg();
    if (start == std::istream::pos_type(-1))
        spool_ = std::make_unique<Spool>();
    utf8::Validator validator;
    raw_.resize(kChunkSize);
    for (bool first = true;; first = false) {
        in_->read(raw_.data(), static_cast<std::streamsize>(raw_.size()));
        if (in_->bad())
            throw CsvError("the file cannot be read");
        const std::string_view block(raw_.data(), static_cast<std::size_t>(in_->gcount()));
        if (block.empty())
            break;
        // A byte order mark says UTF-8; it is no part of the header.
        if (first)
            byteOrderMark_ = block.starts_with(kByteOrderMark);
        if (validator.stillPossible())
            validator.feed(block);
        if (spool_)
            spool_->write(block);
        else if (!validator.stillPossible())
            break;
    }
    windows1252_ = !validator.valid();
    if (spool_) {
        in_ = &spool_->rewound();
    } else {
        in_->clear();
        if (!in_->seekg(start))
            throw CsvError("the file cannot be read");
    }
    if (byteOrderMark_)
        in_->ignore(static_cast<std::streamsize>(kByteOrderMark.size()));
}

bool CsvReader::fillChunk()
{
    chunkPos_ = 0;
    std::string& target = windows1252_ ? raw_ : chunk_;
    target.resize(kChunkSize);
    in_->read(target.data(), static_cast<std::streamsize>(target.size()));
    if (in_->bad())
        throw CsvError("the file cannot be read");
    target.resize(static_cast<std::size_t>(in_->gcount()));
    if (windows1252_)
        chunk_ = windows1252ToUtf8(raw_);
    return !chunk_.empty();
}

bool CsvReader::readLine(std::string& line)
{
    line.clear();
    if (atEnd_)
        return false;
    for (;;) {
        if (chunkPos_ == chunk_.size() && !fillChunk()) {
            atEnd_ = true;
            if (line.empty())
                return false;
            ++lineNumber_;
            return true;
        }
        const char* begin = chunk_.data() + chunkPos_;
        const char* end = chunk_.data() + chunk_.size();
        const char* lf = static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)));
        if (lf) {
            line.append(begin, lf + 1);
            chunkPos_ += static_cast<std::size_t>(lf + 1 - begin);
            ++lineNumber_;
            return true;
        }
        line.append(begin, end);
        chunkPos_ = chunk_.size();
    }
}

void CsvReader::feed(const std::string& line)
{
    Parser& p = *parser_;
    p.line = lineNumber_;
    if (p.awaitingStart && !isBlankLine(line)) {
        p.startLine = lineNumber_;
        p.awaitingStart = false;
    }
    if (csv_parse(&p.csv, line.data(), line.size(), Parser::onField, Parser::onRecordEnd, &p) != line.size())
        throw parseError();
}

void CsvReader::finish()
{
    if (finished_)
        return;
    finished_ = true;
    Parser& p = *parser_;
    if (csv_fini(&p.csv, Parser::onField, Parser::onRecordEnd, &p) != 0)
        throw CsvError("line " + std::to_string(p.awaitingStart ? lineNumber_ : p.startLine)
                       + ": a quoted field has no closing quote");
}

bool CsvReader::takeReady(CsvRecord& record)
{
    if (parser_->ready.empty())
        return false;
    CsvRecord& front = parser_->ready.front();
    record.fields.swap(front.fields);
    record.line = front.line;
    parser_->spare.push_back(std::move(front.fields));
    parser_->ready.pop_front();
    return true;
}

bool CsvReader::feedMore()
{
    if (chunkPos_ == chunk_.size() && !fillChunk())
        return false;
    // Up to the end of the line or of the data read, straight from the
    // buffer: the parser keeps its place between pieces.
    const char* begin = chunk_.data() + chunkPos_;
    const char* end = chunk_.data() + chunk_.size();
    const char* lf = static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)));
    const char* pieceEnd = lf ? lf + 1 : end;

    Parser& p = *parser_;
    if (atLineStart_ && lf && p.awaitingStart && splitPlainLine(begin, lf)) {
        chunkPos_ += static_cast<std::size_t>(pieceEnd - begin);
        return true;
    }
    if (atLineStart_) {
        ++lineNumber_;
        p.line = lineNumber_;
        if (p.awaitingStart && *begin != '\r' && *begin != '\n') {
            p.startLine = lineNumber_;
            p.awaitingStart = false;
        }
    }
    const auto size = static_cast<std::size_t>(pieceEnd - begin);
    if (csv_parse(&p.csv, begin, size, Parser::onField, Parser::onRecordEnd, &p) != size)
        throw parseError();
    chunkPos_ += size;
    atLineStart_ = lf != nullptr;
    return true;
}

bool CsvReader::splitPlainLine(const char* begin, const char* lf)
{
    // Only a whole line between records, without quotes and without a
    // carriage return before its end, where the parser would take every
    // byte between delimiters as it stands; anything else goes through it.
    const char* end = lf > begin && lf[-1] == '\r' ? lf - 1 : lf;
    const auto length = static_cast<std::size_t>(end - begin);
    if (std::memchr(begin, '"', length) || std::memchr(begin, '\r', length))
        return false;
    Parser& p = *parser_;
    ++lineNumber_;
    if (length == 0)
        return true; // a blank line, which the parser skips as well
    p.line = lineNumber_;
    p.startLine = lineNumber_;
    p.awaitingStart = false;
    auto& fields = p.current.fields;
    for (const char* field = begin;;) {
        const char* stop =
            static_cast<const char*>(std::memchr(field, delimiter_, static_cast<std::size_t>(end - field)));
        const auto length = static_cast<std::size_t>((stop ? stop : end) - field);
        // Fields of a column have much the same length row after row, so
        // the strings are resized in place rather than reassigned.
        if (p.fieldCount == fields.size())
            fields.emplace_back();
        std::string& text = fields[p.fieldCount++];
        text.resize(length);
        std::memcpy(text.data(), field, length);
        if (!stop)
            break;
        field = stop + 1;
    }
    Parser::onRecordEnd(0, &p);
    return true;
}

CsvError CsvReader::parseError() const
{
    const int error = csv_error(&parser_->csv);
    const std::string where = "line " + std::to_string(lineNumber_) + ": ";
    if (error == CSV_EPARSE)
        return CsvError(where + "a quote stands where a field cannot have one");
    return CsvError(where + csv_strerror(error));
}

bool CsvReader::next(CsvRecord& record)
{
    while (parser_->ready.empty() && !finished_) {
        if (!feedMore())
            finish();
    }
    return takeReady(record);
}

} // namespace vexa
