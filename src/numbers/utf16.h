#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vexa::utf16 {

// UTF-16 as Windows programs write "Unicode text" (Excel, Notepad): little-
// endian as a rule, big-endian from some other systems, told apart by the
// byte order mark that such files begin with.
enum class ByteOrder { LittleEndian, BigEndian };

// The byte order that a UTF-16 byte order mark at the start of `bytes` gives;
// nothing when they do not begin with one.
std::optional<ByteOrder> byteOrderMark(std::string_view bytes);

// Turns UTF-16 bytes into UTF-8, piece by piece as a file is read: a
// character split between two pieces is finished with the next one. A lone
// surrogate, or a byte left over at the end, becomes U+FFFD.
class Decoder {
public:
    explicit Decoder(ByteOrder order) : order_(order) {}

    // Appends the UTF-8 of the piece to `out`.
    void decode(std::string_view piece, std::string& out);
    // Appends what the last piece left unfinished, at the end of the input.
    void finish(std::string& out);

private:
    ByteOrder order_;
    int pendingByte_ = -1;       // the first byte of a unit that the last piece cut off
    char16_t highSurrogate_ = 0; // the first half of a pair, waiting for its second
};

} // namespace vexa::utf16
