#pragma once

// Small text helpers the scan readers share.

#include <string>
#include <string_view>

namespace vexa::scantext {

// The text without the spaces, tabs and carriage returns around it.
inline std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// "line 12", as messages name a line.
inline std::string lineText(long line)
{
    return "line " + std::to_string(line);
}

} // namespace vexa::scantext
