#include "batch/output_file.h"

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "batch/batch_error.h"
#include "common/caseless_key.h"

namespace vexa {
namespace {

OutputError cannotWrite(const std::string& path, const FileError& error)
{
    return OutputError("cannot write " + (isStandardOutput(path) ? std::string("standard output") : path) + ": "
                       + failureText(error));
}

SafeFileWriter openWriter(const std::string& path)
{
    if (isStandardOutput(path))
        return SafeFileWriter::standardOutput();
    SafeWriteOptions options;
    options.writeIntoDevices = true; // named on the command line, so meant
    return SafeFileWriter(path, options);
}

// `compute - < f >> f`: the output would be appended to the input while it
// is read. A terminal or pipe that is both is no file to destroy.
bool standardInputIsStandardOutput()
{
    struct stat in {};
    struct stat out {};
    return ::fstat(STDIN_FILENO, &in) == 0 && ::fstat(STDOUT_FILENO, &out) == 0 && S_ISREG(in.st_mode)
           && S_ISREG(out.st_mode) && in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

} // namespace

bool isStandardOutput(const std::string& path)
{
    return path.empty() || path == "-" || path == "/dev/stdout";
}

std::string failureText(const FileError& error)
{
    return error.hasOwnMessage() ? std::string(error.what()) : std::string(std::strerror(error.errorNumber()));
}

OutputFile::OutputFile(std::string path) : path_(std::move(path))
{
    try {
        stream_ = std::make_unique<SafeFileStream>(openWriter(path_));
    } catch (const FileError& e) {
        throw cannotWrite(path_, e);
    }
}

void OutputFile::commit()
{
    try {
        stream_->commit();
    } catch (const FileError& e) {
        throw cannotWrite(path_, e);
    }
}

CsvOutput::CsvOutput(const std::string& path, std::ostream& standardOutput) : standardOutput_(standardOutput)
{
    if (!isStandardOutput(path))
        file_ = std::make_unique<OutputFile>(path);
}

void CsvOutput::finish()
{
    if (file_) {
        file_->commit();
        return;
    }
    standardOutput_.flush();
    if (!standardOutput_)
        throw OutputError("cannot write the results to standard output");
}

void writeOutputFile(const std::string& path, std::string_view bytes)
{
    try {
        SafeFileWriter writer = openWriter(path);
        writer.write(bytes);
        writer.commit();
    } catch (const FileError& e) {
        throw cannotWrite(path, e);
    }
}

void refuseOutputOverInput(const std::string& input, const std::string& output)
{
    const bool outputIsStandard = isStandardOutput(output);
    bool same = false;
    if (input == "-" && outputIsStandard)
        same = standardInputIsStandardOutput();
    else if (input == "-")
        same = isSameFileAsDescriptor(output, STDIN_FILENO);
    else if (outputIsStandard)
        same = isSameFileAsDescriptor(input, STDOUT_FILENO);
    else
        same = isSameFile(input, output);
    if (same)
        throw OutputError("the output " + (outputIsStandard ? std::string("(standard output)") : output)
                          + " is the input file itself, which writing it would destroy; choose another output");
}

OutputKind outputKind(const std::string& path)
{
    const std::string name = path.substr(path.rfind('/') + 1);
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return OutputKind::NoExtension;
    const std::string extension = lowerAscii(name.substr(dot + 1));
    if (extension == "csv")
        return OutputKind::Csv;
    // Results files as vexa-batch names them, and as the window's save dialog does.
    if (extension == "qrl" || extension == "txt")
        return OutputKind::ResultsFile;
    if (extension == "png")
        return OutputKind::Picture;
    if (extension == "pdf")
        return OutputKind::Pdf;
    return OutputKind::Other;
}

bool writesResultsFile(const std::string& path)
{
    return !isStandardOutput(path) && outputKind(path) == OutputKind::ResultsFile;
}

void refuseUnknownOutput(const std::string& path)
{
    if (outputKind(path) == OutputKind::Other)
        throw OutputError("the output " + path
                          + " is not a kind of file vexa-batch writes: it writes CSV (.csv), results files (.qrl or "
                            ".txt), PNG pictures (.png) and PDF files (.pdf)");
}

} // namespace vexa
