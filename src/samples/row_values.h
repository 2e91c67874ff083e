#pragma once

#include <functional>
#include <string>

#include "appearance/lab.h"
#include "numbers/conversion_error.h"

namespace vexa {

// A sample's values read back from its row of the results grid. The cell
// texts carry a point as the grid writes them, or a comma once the row has
// been selected; both read, as does the user's own separator.

// The text of the row's cell in a grid column (see result_columns.h).
using RowCellText = std::function<std::string(int column)>;

// A cell text that does not read as a number; what() is the conversion's
// text, column() the grid column it stands in.
class RowValueError : public ConversionError {
public:
    RowValueError(int column, const ConversionError& error) : ConversionError(error), column_(column) {}

    int column() const { return column_; }

private:
    int column_;
};

// The value of one cell. Throws RowValueError.
double readRowValue(const RowCellText& cell, int column, char32_t decimalSeparator);

// The point of a row on the a*-b* chart.
struct AbValues {
    double a = 0;
    double b = 0;
};

// The row's a* and b*, read in the order selecting the row reads them for
// its marker: b* first, then a*. Throws RowValueError for the first fault.
AbValues readRowAb(const RowCellText& cell, char32_t decimalSeparator);

// The row's L*, a* and b*, read b* first, then a*, then L*, as selecting
// the row reads them. Throws RowValueError for the first fault.
Lab readRowLab(const RowCellText& cell, char32_t decimalSeparator);

// Everything a row shows of its colour: L*, a* and b*, then C* and h.
struct RowColour {
    Lab lab;
    double chroma = 0;
    double hue = 0;
};

// Throws RowValueError for the first fault.
RowColour readRowColour(const RowCellText& cell, char32_t decimalSeparator);

} // namespace vexa
