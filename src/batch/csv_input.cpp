#include "batch/csv_input.h"

#include "batch/batch_error.h"
#include "batch/csv_reader.h"
#include "batch/output_file.h"
#include "fileio/input_file.h"

namespace vexa {
namespace {

// Watches the bytes on their way to the reader: the length of the line and
// of the field being read. A quoted field may run over several lines, so a
// field's length counts from the last delimiter or line end outside quotes.
class LengthLimit {
public:
    void operator()(std::string_view data)
    {
        for (const char c : data) {
            if (c == '\n') {
                ++line_;
                lineLength_ = 0;
                if (quoted_)
                    countFieldByte();
                else
                    startField();
                continue;
            }
            if (++lineLength_ > kMaxCsvLength)
                throw CsvError("line " + std::to_string(line_)
                               + " is longer than 1 MiB, and a sample's line is a few dozen bytes");
            countFieldByte();
            if (c == '"')
                quoted_ = !quoted_;
            else if (!quoted_ && (c == ',' || c == ';'))
                startField();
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
            throw CsvError("line " + std::to_string(fieldLine_)
                           + ": a field runs on for more than 1 MiB, and a sample's field is a name or a number");
    }

    long line_ = 1;
    long fieldLine_ = 1;
    std::size_t lineLength_ = 0;
    std::size_t fieldLength_ = 0;
    bool quoted_ = false;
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
