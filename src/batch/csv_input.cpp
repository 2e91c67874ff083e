#include "batch/csv_input.h"

#include "batch/batch_error.h"
#include "batch/csv_reader.h"
#include "batch/output_file.h"
#include "fileio/input_file.h"

#include <array>

namespace vexa {
namespace {

// Watches the bytes on their way to the reader: the length of the line and
// of the field being read. A quoted field may run over several lines, so a
// field's length counts from the last delimiter or line end outside quotes.
// CR LF, LF and a lone CR each end a line, as the reader counts them.
class LengthLimit {
public:
    void operator()(std::string_view data)
    {
        const char* p = data.data();
        const char* const end = p + data.size();
        while (p != end) {
            // A run of bytes that neither end a line, a field nor a quote
            // only lengthens the line and the field: counted in one step.
            const char* const run = p;
            while (p != end && !kSpecial[static_cast<unsigned char>(*p)])
                ++p;
            if (p != run) {
                countOrdinaryBytes(static_cast<std::size_t>(p - run));
                afterCr_ = false;
            }
            if (p == end)
                break;
            const char c = *p++;
            if (c == '\n' && afterCr_) {
                afterCr_ = false; // the LF of a CR LF: the line has ended already
                if (quoted_)
                    countFieldByte();
                continue;
            }
            afterCr_ = c == '\r';
            if (c == '\n' || c == '\r') {
                ++line_;
                lineLength_ = 0;
                if (quoted_)
                    countFieldByte();
                else
                    startField();
                continue;
            }
            if (++lineLength_ > kMaxCsvLength)
                throwLineTooLong();
            countFieldByte();
            if (c == '"')
                quoted_ = !quoted_;
            else if (!quoted_)
                startField(); // a delimiter
        }
    }

private:
    void startField()
    {
        fieldLength_ = 0;
        fieldLine_ = line_;
    }

    void countFieldByte()
    {
        if (++fieldLength_ > kMaxCsvLength)
            throwFieldTooLong();
    }

    // Byte by byte, the line's length is checked before the field's. Both
    // grow alike over the run, so the longer one crosses its limit first,
    // and the line when they are equal.
    void countOrdinaryBytes(std::size_t count)
    {
        lineLength_ += count;
        fieldLength_ += count;
        if (lineLength_ <= kMaxCsvLength && fieldLength_ <= kMaxCsvLength)
            return;
        if (lineLength_ >= fieldLength_)
            throwLineTooLong();
        throwFieldTooLong();
    }

    [[noreturn]] void throwLineTooLong() const
    {
        throw CsvError("line " + std::to_string(line_)
                       + " is longer than 1 MiB, and a sample's line is a few dozen bytes");
    }

    [[noreturn]] void throwFieldTooLong() const
    {
        throw CsvError("line " + std::to_string(fieldLine_)
                       + ": a field runs on for more than 1 MiB, and a sample's field is a name or a number");
    }

    // The bytes that end a line, toggle quoting or may end a field.
    static constexpr std::array<bool, 256> kSpecial = [] {
        std::array<bool, 256> special{};
        for (unsigned char c : {'\n', '\r', '"', ',', ';', '\t'})
            special[c] = true;
        return special;
    }();

    long line_ = 1;
    long fieldLine_ = 1;
    std::size_t lineLength_ = 0;
    std::size_t fieldLength_ = 0;
    bool quoted_ = false;
    bool afterCr_ = false;
};

} // namespace

std::unique_ptr<std::istream> openCsvInput(const std::string& path)
{
    try {
        InputFile file = path == "-" ? InputFile::standardInput() : InputFile(path);
        return std::make_unique<InputFileStream>(std::move(file), LengthLimit());
    } catch (const FileError& e) {
        throw BatchError("cannot read it: " + failureText(e));
    }
}

} // namespace vexa
