#pragma once

// Reading files within bounds. Only a regular file is opened by name: a
// folder, a pipe, a device or a socket is refused by what it is, and opening
// never waits (a pipe with no writer would otherwise hold the open forever).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/file_error.h"

namespace vexa {

class InputFile {
public:
    // Throws FileError.
    explicit InputFile(const std::string& path);
    // Standard input, whatever it is: the user chose to give it.
    static InputFile standardInput();
    ~InputFile();
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&&) = delete;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Reads up to `size` bytes; 0 at the end. Throws FileError.
    std::size_t read(char* data, std::size_t size);
    // Moves to a byte offset; false where the input cannot move (a pipe).
    bool seek(std::int64_t offset);
    // The byte offset reached, or -1 where the input cannot tell.
    std::int64_t position() const;
    // The size of a regular file when it was opened; -1 for anything else.
    std::int64_t size() const { return size_; }

private:
    InputFile(int fd, bool owned);
    int fd_ = -1;
    bool owned_ = true;
    std::int64_t size_ = -1;
};

// The whole of a file at `path`, refused with FileError(EFBIG, tooLarge)
// when it holds more than `limit` bytes; no more than that is ever read.
std::string readFileWithin(const std::string& path, std::size_t limit, const std::string& tooLarge);

// An input file as a stream, for readers that take one. A read error leaves
// the reading call as the FileError itself. `inspect`, when given, sees every
// byte of the file once, in order, before the reader does, and may refuse it
// by throwing.
class InputFileStream : public std::istream {
public:
    using Inspector = std::function<void(std::string_view)>;
    explicit InputFileStream(InputFile file, Inspector inspect = {});

private:
    class Buffer : public std::streambuf {
    public:
        Buffer(InputFile file, Inspector inspect);

    protected:
        int_type underflow() override;
        pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode) override;
        pos_type seekpos(pos_type position, std::ios_base::openmode) override;

    private:
        InputFile file_;
        Inspector inspect_;
        std::vector<char> data_;
        std::int64_t dataStart_ = 0;   // file offset of data_[0]
        std::int64_t inspectedTo_ = 0; // data read again after a seek back is not inspected twice
    };

    Buffer buffer_;
};

} // namespace vexa
