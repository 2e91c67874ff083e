#include "shell/sample_tooltip.h"

#include <QBuffer>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QToolTip>
#include <exception>
#include <optional>

#include "appearance/colour_difference.h"
#include "appearance/srgb.h"
#include "numbers/number_settings.h"
#include "samples/row_values.h"
#include "samples/shown_number.h"
#include "shell/string_grid.h"

namespace vexa {

namespace {

constexpr int kSwatchWidth = 48;
constexpr int kSwatchHeight = 24;
const QString kDot = QStringLiteral(" \u00B7 ");

// The swatch as an inline PNG, framed in grey so that a pale colour still
// shows its edge against the tooltip's background.
QString swatchImage(const SrgbColour& colour)
{
    QImage swatch(kSwatchWidth, kSwatchHeight, QImage::Format_RGB32);
    swatch.fill(QColor(colour.red, colour.green, colour.blue));
    {
        QPainter painter(&swatch);
        painter.setPen(QColor(128, 128, 128));
        painter.drawRect(0, 0, kSwatchWidth - 1, kSwatchHeight - 1);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    swatch.save(&buffer, "PNG");
    return QStringLiteral("<img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%3\">")
        .arg(QString::fromLatin1(png.toBase64()))
        .arg(kSwatchWidth)
        .arg(kSwatchHeight);
}

QString number(double value, int decimals)
{
    return QString::fromStdString(shownNumberText(value, decimals));
}

} // namespace

SampleTooltip::SampleTooltip(StringGrid& grid, std::function<int()> sampleRowEnd,
                             const NumberSettings& numberSettings, QObject* parent)
    : QObject(parent), grid_(grid), sampleRowEnd_(std::move(sampleRowEnd)), numberSettings_(numberSettings)
{
    grid_.viewport()->installEventFilter(this);
    grid_.verticalHeader()->viewport()->installEventFilter(this);
}

QString SampleTooltip::toolTip(int row) const
{
    const auto readSample = [this](int r) -> std::optional<RowColour> {
        if (r < 1 || r >= sampleRowEnd_())
            return std::nullopt;
        // The cells are read as selecting the row reads them once it has put a
        // comma in place of the point: so a row holds the same sample whether
        // it was selected or not, under any separator setting.
        const auto remarked = [&](int column) {
            QString text = grid_.cell(column, r);
            if (const auto point = text.indexOf(QLatin1Char('.')); point >= 0)
                text[point] = QLatin1Char(',');
            return text.toStdString();
        };
        try {
            return readRowColour(remarked, numberSettings_.decimalSeparator());
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };

    const std::optional<RowColour> sample = readSample(row);
    if (!sample)
        return {};

    try {
        const SrgbColour colour = labToSrgb(sample->lab);
        QString lines = QStringLiteral("L* ") + number(sample->lab.L, 1) + kDot + QStringLiteral("C* ") +
                        number(sample->chroma, 2) + kDot + QStringLiteral("h ") + number(sample->hue, 2);
        if (!colour.inGamut)
            lines += QStringLiteral("<br>outside sRGB");
        if (const auto scan = scanComparison_ ? scanComparison_(row) : std::nullopt) {
            lines += QStringLiteral("<br>whole scan: L* ") + number(scan->reference.L, 1) + kDot + QStringLiteral("a* ")
                     + number(scan->reference.a, 2) + kDot + QStringLiteral("b* ") + number(scan->reference.b, 2) + kDot
                     + QStringLiteral("\u0394E00 ") + number(scan->deltaE00, 2);
        }

        if (rowDetails_)
            if (const QString details = rowDetails_(row); !details.isEmpty())
                lines += QStringLiteral("<br>") + details;

        const int selected = grid_.selectedRow();
        if (selected != row) {
            if (const std::optional<RowColour> other = readSample(selected)) {
                lines += QStringLiteral("<br>\u0394E*ab ") + number(deltaE76(sample->lab, other->lab), 1) + kDot +
                         QStringLiteral("\u0394E00 ") + number(deltaE2000(sample->lab, other->lab), 1) +
                         QStringLiteral(" from sample %1").arg(selected);
            }
        }

        return QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\"><tr>"
                              "<td valign=\"middle\">%1</td>"
                              "<td valign=\"middle\" style=\"padding-left: 6px; white-space: pre\">%2</td>"
                              "</tr></table>")
            .arg(swatchImage(colour), lines);
    } catch (const std::exception&) {
        // A tooltip is a courtesy: when the colour cannot be worked out, none shows.
        return {};
    }
}

bool SampleTooltip::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QObject::eventFilter(watched, event);

    const auto* help = static_cast<QHelpEvent*>(event);
    QWidget* area = static_cast<QWidget*>(watched);
    QHeaderView* rows = grid_.verticalHeader();
    // Model row r is grid row r + 1, in the cells and in the row-number column alike.
    const int modelRow =
        area == rows->viewport() ? rows->logicalIndexAt(help->pos()) : grid_.indexAt(help->pos()).row();
    const QString text = modelRow >= 0 ? toolTip(modelRow + 1) : QString();
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // The tooltip stays while the pointer stays in the row.
    const QRect rowArea(0, rows->sectionViewportPosition(modelRow), area->width(), rows->sectionSize(modelRow));
    QToolTip::showText(help->globalPos(), text, area, rowArea);
    return true;
}

} // namespace vexa
