#pragma once

#include <optional>
#include <ostream>
#include <streambuf>
#include <vector>

#include "fileio/safe_writer.h"

namespace vexa {

// A safe writer as a stream, for writers that take one. The first failed
// write is kept, with its cause, and thrown by commit(); nothing after it is
// written.
class SafeFileStream : public std::ostream {
public:
    explicit SafeFileStream(SafeFileWriter writer);

    // Writes what is buffered and commits the file. Throws FileError.
    void commit();

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(SafeFileWriter writer);
        void commit();

    protected:
        int_type overflow(int_type c) override;
        int sync() override;

    private:
        bool writeOut();

        SafeFileWriter writer_;
        std::vector<char> data_;
        std::optional<FileError> failure_;
    };

    Buffer buffer_;
};

} // namespace vexa
