#include "shell/grid_clipboard.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "shell/string_grid.h"
#include "spreadsheet/spreadsheet_text.h"

namespace vexa {

std::unique_ptr<QMimeData> gridSelectionMimeData(const StringGrid& grid, char32_t decimalSeparator)
{
    auto data = std::make_unique<QMimeData>();
    const StringGrid::Block block = grid.selectedBlock();
    if (block.cellCount <= 1) {
        const bool one = block.cellCount == 1;
        data->setText(grid.cell(one ? block.columns.front() : grid.selectedColumn(),
                                one ? block.rows.front() : grid.selectedRow()));
        return data;
    }
    const GridBlock cells{block.columns, block.rows,
                          [&grid](int column, int row) { return grid.cell(column, row).toStdString(); }};
    const auto rows = spreadsheetRows(cells, decimalSeparator);
    data->setText(QString::fromStdString(delimitedText(rows, '\t', "\n")));
    data->setData(QStringLiteral("text/csv"),
                  QByteArray::fromStdString(delimitedText(rows, csvDelimiterFor(decimalSeparator), "\r\n")));
    return data;
}

void copyGridSelection(const StringGrid& grid, char32_t decimalSeparator)
{
    QGuiApplication::clipboard()->setMimeData(gridSelectionMimeData(grid, decimalSeparator).release());
}

QAction* addCopyAction(StringGrid& grid)
{
    auto* copy = new QAction(QStringLiteral("Copy"), &grid);
    copy->setObjectName(QStringLiteral("CopyCells"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    grid.addAction(copy);
    return copy;
}

} // namespace vexa
