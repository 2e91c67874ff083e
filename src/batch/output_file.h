#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "batch/batch_error.h"
#include "fileio/safe_file_stream.h"

namespace vexa {

// An output of vexa-batch, written through the safe writer: it appears only
// when complete, an existing file of that name stays as it was until then
// and keeps its permissions, and a link is written through. "-" and
// /dev/stdout are standard output; a device or pipe named as the output is
// written into, never replaced.
class OutputFile {
public:
    // Throws OutputError naming the output and the cause.
    explicit OutputFile(std::string path);

    const std::string& path() const { return path_; }

    // The file as a binary stream.
    std::ostream& stream() { return *stream_; }

    // Writes what the stream holds and commits the file. Throws OutputError
    // naming the output and the cause.
    void commit();

private:
    std::string path_;
    std::unique_ptr<SafeFileStream> stream_;
};

// Whether an output name means standard output: none, "-" or /dev/stdout.
bool isStandardOutput(const std::string& path);

// What an output's extension says it is. A name without one (such as
// /dev/stdout) is written as CSV by the commands that write CSV.
enum class OutputKind { Csv, ResultsFile, Picture, Pdf, NoExtension, Other };

OutputKind outputKind(const std::string& path);

// Whether the commands that compute samples write a results file there
// rather than CSV.
bool writesResultsFile(const std::string& path);

// An output whose extension names no file vexa-batch writes is refused, not
// filled with CSV under a name that promises something else. Throws
// OutputError.
void refuseUnknownOutput(const std::string& path);

// Where a command writes its CSV: the output file named, or the caller's
// standard output stream (see isStandardOutput).
class CsvOutput {
public:
    // Throws OutputError naming the output and the cause.
    CsvOutput(const std::string& path, std::ostream& standardOutput);

    std::ostream& stream() { return file_ ? file_->stream() : standardOutput_; }

    // Commits the file, or flushes standard output. Throws OutputError.
    void finish();

private:
    std::unique_ptr<OutputFile> file_;
    std::ostream& standardOutput_;
};

// Writes the bytes as the output file in one go. Throws OutputError.
void writeOutputFile(const std::string& path, std::string_view bytes);

// The text that tells the user why a file operation failed, as the system
// says it.
std::string failureText(const FileError& error);

// Refuses, with an OutputError, an output that is the input file itself:
// writing it would destroy what is still to be read.
void refuseOutputOverInput(const std::string& input, const std::string& output);

} // namespace vexa
