#pragma once

#include <string>
#include <string_view>

namespace vexa {

// `text` with A-Z made a-z; other bytes, UTF-8 included, unchanged.
inline std::string lowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// A name as it is compared, in a column header or a cell: without case, and
// without the spaces and tabs around it.
inline std::string caselessKey(std::string_view name)
{
    const auto first = name.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = name.find_last_not_of(" \t");
    return lowerAscii(name.substr(first, last - first + 1));
}

} // namespace vexa
