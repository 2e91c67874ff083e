#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "shell/scan_import.h"

namespace vexa {

class NumberSettings;
class StringGrid;

// Hovering over a sample's row of the results grid shows what the sample
// looks like: a swatch of its colour on screen and its L*, C* and h. When
// the selected cell lies in another sample's row, the tooltip adds how far
// the two samples lie apart (CIE76 and CIEDE2000).
//
// The values come from the row's cell texts, read like the marker does it
// (the comma or the user's separator), so samples loaded from a file or
// typed into the grid show too. A row whose texts do not read as numbers
// has no tooltip, and no error is shown for it.
class SampleTooltip : public QObject {
    Q_OBJECT

public:
    // `sampleRowEnd` gives the first grid row that holds no sample (rows 1
    // up to it hold samples). The tooltip watches the grid's cells and its
    // row-number column.
    SampleTooltip(StringGrid& grid, std::function<int()> sampleRowEnd, const NumberSettings& numberSettings,
                  QObject* parent = nullptr);

    // For rows that came from a whole scan: the reference method's colour,
    // which the tooltip shows too.
    using ScanComparisonOf = std::function<std::optional<ScanComparison>(int row)>;
    void setScanComparison(ScanComparisonOf comparison) { scanComparison_ = std::move(comparison); }

    // The tooltip of a grid row as rich text; empty for a row that holds no
    // readable sample.
    QString toolTip(int row) const;

    // More lines for a row's tooltip, as rich text (its inputs and when it
    // was calculated); empty for none.
    void setRowDetails(std::function<QString(int row)> details) { rowDetails_ = std::move(details); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    StringGrid& grid_;
    std::function<int()> sampleRowEnd_;
    const NumberSettings& numberSettings_;
    std::function<QString(int row)> rowDetails_;
    ScanComparisonOf scanComparison_;
};

} // namespace vexa
