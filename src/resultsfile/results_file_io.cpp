// Saving and reading results files on disk.
#include <unistd.h>

#include "fileio/input_file.h"
#include "fileio/safe_writer.h"
#include "resultsfile/results_file.h"

namespace vexa {

WriteCall replaceWriteCall(WriteCall call)
{
    WriterCalls calls = systemWriterCalls();
    const WriterCalls current = replaceWriterCalls(calls);
    calls = current;
    calls.write = call ? call : &::write;
    replaceWriterCalls(calls);
    return current.write;
}

void saveResultsFile(const std::string& path, const ResultsTable& table)
{
    SafeWriteOptions options;
    options.inPlaceWhenFolderIsLocked = true;
    writeFileSafely(path, encodeResultsFile(table), options);
}

ResultsTable readResultsFile(const std::string& path)
{
    return decodeResultsFile(readFileWithin(path, kMaxResultsFileSize,
                                            "It is larger than 1 MiB, and a results file of 50 samples is a few kB"));
}

} // namespace vexa
