#include "fileio/input_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexa {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;

} // namespace

InputFile::InputFile(int fd, bool owned) : fd_(fd), owned_(owned)
{
}

InputFile::InputFile(const std::string& path)
{
    // O_NONBLOCK: opening a pipe without a writer returns at once, so that
    // it can be refused; a regular file reads the same with or without it.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0)
        throw FileError(errno);
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        const int error = errno;
        ::close(fd_);
        throw FileError(error);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd_);
        throw notAFile(st.st_mode);
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    size_ = static_cast<std::int64_t>(st.st_size);
}

InputFile InputFile::standardInput()
{
    InputFile file(STDIN_FILENO, false);
    struct stat st {};
    if (::fstat(STDIN_FILENO, &st) == 0 && S_ISREG(st.st_mode))
        file.size_ = static_cast<std::int64_t>(st.st_size);
    return file;
}

InputFile::InputFile(InputFile&& other) noexcept : fd_(other.fd_), owned_(other.owned_), size_(other.size_)
{
    other.fd_ = -1;
}

InputFile::~InputFile()
{
    if (fd_ >= 0 && owned_)
        ::close(fd_);
}

std::size_t InputFile::read(char* data, std::size_t size)
{
    for (;;) {
        const ssize_t got = ::read(fd_, data, size);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            throw FileError(errno);
    }
}

bool InputFile::seek(std::int64_t offset)
{
    return ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

std::int64_t InputFile::position() const
{
    return static_cast<std::int64_t>(::lseek(fd_, 0, SEEK_CUR));
}

std::string readFileWithin(const std::string& path, std::size_t limit, const std::string& tooLarge)
{
    InputFile file(path);
    if (file.size() > static_cast<std::int64_t>(limit))
        throw FileError(EFBIG, tooLarge);
    // The size is a first guess only: a file may grow while it is read, and
    // one under /proc tells 0. Whatever it tells, no more than one byte past
    // the limit is read, which is enough to know the file is too large.
    const std::size_t most = limit + 1;
    std::string bytes;
    bytes.resize(std::min(most, static_cast<std::size_t>(file.size()) + 1));
    std::size_t have = 0;
    while (have < most) {
        if (have == bytes.size())
            bytes.resize(std::min(most, bytes.size() * 2 + kBufferSize));
        const std::size_t got = file.read(bytes.data() + have, bytes.size() - have);
        if (got == 0)
            break;
        have += got;
    }
    if (have > limit)
        throw FileError(EFBIG, tooLarge);
    bytes.resize(have);
    return bytes;
}

InputFileStream::Buffer::Buffer(InputFile file, Inspector inspect)
    : file_(std::move(file)), inspect_(std::move(inspect)), data_(kBufferSize)
{
    setg(data_.data(), data_.data(), data_.data());
}

InputFileStream::Buffer::int_type InputFileStream::Buffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    dataStart_ += egptr() - eback();
    const std::size_t got = file_.read(data_.data(), data_.size());
    setg(data_.data(), data_.data(), data_.data() + got);
    if (got == 0)
        return traits_type::eof();
    const std::int64_t end = dataStart_ + static_cast<std::int64_t>(got);
    if (inspect_ && end > inspectedTo_) {
        const auto skip = static_cast<std::size_t>(std::max<std::int64_t>(0, inspectedTo_ - dataStart_));
        inspect_(std::string_view(data_.data() + skip, got - skip));
        inspectedTo_ = end;
    }
    return traits_type::to_int_type(*gptr());
}

InputFileStream::Buffer::pos_type InputFileStream::Buffer::seekoff(off_type offset, std::ios_base::seekdir direction,
                                                                   std::ios_base::openmode mode)
{
    if (direction == std::ios_base::cur)
        return seekpos(pos_type(dataStart_ + (gptr() - eback()) + offset), mode);
    if (direction == std::ios_base::beg)
        return seekpos(pos_type(offset), mode);
    return pos_type(off_type(-1));
}

InputFileStream::Buffer::pos_type InputFileStream::Buffer::seekpos(pos_type position, std::ios_base::openmode)
{
    const auto target = static_cast<std::int64_t>(position);
    const std::int64_t here = dataStart_ + (gptr() - eback());
    if (target == here && file_.position() >= 0)
        return position;
    if (target < 0 || !file_.seek(target))
        return pos_type(off_type(-1));
    dataStart_ = target;
    setg(data_.data(), data_.data(), data_.data());
    return position;
}

InputFileStream::InputFileStream(InputFile file, Inspector inspect)
    : std::istream(nullptr), buffer_(std::move(file), std::move(inspect))
{
    rdbuf(&buffer_);
    // A read error reaches the reader as the FileError itself, with its cause.
    exceptions(std::ios::badbit);
}

} // namespace vexa
