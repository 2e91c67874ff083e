#pragma once

#include <string>
#include <string_view>

namespace vexa {

// Spreadsheets that open a CSV file take a cell beginning with =, +, -, @,
// a TAB or a CR for a formula and may run it: a sample named
// =HYPERLINK("...") would be a link, +cmd|... a command. Such a text cell is
// written with an apostrophe in front, as common guidance on CSV injection
// recommends, and the spreadsheet shows it as text. A text that already
// begins with an apostrophe gets one more, so that dropping one leading
// apostrophe on reading always gives the original back.
std::string spreadsheetSafeText(std::string_view text);

// The same for a cell of a value column: a number (a negative a* or b*) is
// written as it stands; any other text is treated as above.
std::string spreadsheetSafeValue(std::string_view text);

// The text a cell held before spreadsheetSafeText or spreadsheetSafeValue:
// one leading apostrophe dropped.
std::string originalCellText(std::string text);

} // namespace vexa
