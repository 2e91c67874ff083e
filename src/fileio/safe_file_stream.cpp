#include "fileio/safe_file_stream.h"

#include <string_view>

namespace vexa {

SafeFileStream::Buffer::Buffer(SafeFileWriter writer) : writer_(std::move(writer)), data_(1 << 16)
{
    setp(data_.data(), data_.data() + data_.size());
}

bool SafeFileStream::Buffer::writeOut()
{
    if (failure_)
        return false;
    try {
        writer_.write(std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())));
    } catch (const FileError& e) {
        failure_ = e;
        return false;
    }
    setp(data_.data(), data_.data() + data_.size());
    return true;
}

SafeFileStream::Buffer::int_type SafeFileStream::Buffer::overflow(int_type c)
{
    if (!writeOut())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof()))
        sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
}

int SafeFileStream::Buffer::sync()
{
    return writeOut() ? 0 : -1;
}

void SafeFileStream::Buffer::commit()
{
    writeOut();
    if (failure_)
        throw *failure_;
    writer_.commit();
}

SafeFileStream::SafeFileStream(SafeFileWriter writer) : std::ostream(nullptr), buffer_(std::move(writer))
{
    rdbuf(&buffer_);
}

void SafeFileStream::commit()
{
    buffer_.commit();
}

} // namespace vexa
