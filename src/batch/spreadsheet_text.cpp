#include "batch/spreadsheet_text.h"

#include "numbers/number_reading.h"

namespace vexa {
namespace {

bool needsApostrophe(std::string_view text)
{
    if (text.empty())
        return false;
    switch (text.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
    case '\'':
        return true;
    default:
        return false;
    }
}

bool isNumber(std::string_view text)
{
    try {
        readCellNumber(text, U'.');
        return true;
    } catch (const ConversionError&) {
        return false;
    }
}

} // namespace

std::string spreadsheetSafeText(std::string_view text)
{
    return needsApostrophe(text) ? "'" + std::string(text) : std::string(text);
}

std::string spreadsheetSafeValue(std::string_view text)
{
    return needsApostrophe(text) && !isNumber(text) ? "'" + std::string(text) : std::string(text);
}

std::string originalCellText(std::string text)
{
    if (text.starts_with('\''))
        text.erase(0, 1);
    return text;
}

} // namespace vexa
