#include "numbers/utf16.h"

#include "numbers/utf8.h"

namespace vexa::utf16 {

namespace {

constexpr char32_t kReplacement = U'\uFFFD';

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::optional<ByteOrder> byteOrderMark(std::string_view bytes)
{
    if (bytes.starts_with("\xFF\xFE"))
        return ByteOrder::LittleEndian;
    if (bytes.starts_with("\xFE\xFF"))
        return ByteOrder::BigEndian;
    return std::nullopt;
}

void Decoder::decode(std::string_view piece, std::string& out)
{
    out.reserve(out.size() + piece.size());
    std::size_t at = 0;
    while (at < piece.size()) {
        unsigned first = 0;
        if (pendingByte_ >= 0) {
            first = static_cast<unsigned>(pendingByte_);
            pendingByte_ = -1;
        } else {
            first = static_cast<unsigned char>(piece[at++]);
            if (at == piece.size()) {
                pendingByte_ = static_cast<int>(first);
                return;
            }
        }
        const unsigned second = static_cast<unsigned char>(piece[at++]);
        const auto unit =
            static_cast<char16_t>(order_ == ByteOrder::LittleEndian ? first | second << 8 : first << 8 | second);
        if (highSurrogate_ != 0) {
            const char16_t high = highSurrogate_;
            highSurrogate_ = 0;
            if (isLowSurrogate(unit)) {
                utf8::append(out, 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(unit) - 0xDC00));
                continue;
            }
            utf8::append(out, kReplacement);
        }
        if (isHighSurrogate(unit))
            highSurrogate_ = unit;
        else if (isLowSurrogate(unit))
            utf8::append(out, kReplacement);
        else if (unit < 0x80)
            out += static_cast<char>(unit); // most of a CSV file: digits, names, delimiters
        else
            utf8::append(out, unit);
    }
}

void Decoder::finish(std::string& out)
{
    if (highSurrogate_ != 0 || pendingByte_ >= 0)
        utf8::append(out, kReplacement);
    highSurrogate_ = 0;
    pendingByte_ = -1;
}

} // namespace vexa::utf16
