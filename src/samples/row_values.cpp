#include "samples/row_values.h"

#include "numbers/number_reading.h"
#include "samples/result_columns.h"

namespace vexa {

double readRowValue(const RowCellText& cell, int column, char32_t decimalSeparator)
{
    try {
        return readCellNumber(cell(column), decimalSeparator);
    } catch (const ConversionError& e) {
        throw RowValueError(column, e);
    }
}

AbValues readRowAb(const RowCellText& cell, char32_t decimalSeparator)
{
    AbValues ab;
    ab.b = readRowValue(cell, kBColumn, decimalSeparator);
    ab.a = readRowValue(cell, kAColumn, decimalSeparator);
    return ab;
}

Lab readRowLab(const RowCellText& cell, char32_t decimalSeparator)
{
    const AbValues ab = readRowAb(cell, decimalSeparator);
    return {readRowValue(cell, kLightnessColumn, decimalSeparator), ab.a, ab.b};
}

RowColour readRowColour(const RowCellText& cell, char32_t decimalSeparator)
{
    RowColour colour;
    colour.lab = readRowLab(cell, decimalSeparator);
    colour.chroma = readRowValue(cell, kChromaColumn, decimalSeparator);
    colour.hue = readRowValue(cell, kHueColumn, decimalSeparator);
    return colour;
}

} // namespace vexa
