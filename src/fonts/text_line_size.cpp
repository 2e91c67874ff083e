#include "fonts/text_line_size.h"

#include <QFontMetrics>
#include <QRect>

namespace vexa {

QSize textLineSize(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    // An empty label keeps the room of one average character.
    if (text.isEmpty())
        return QSize(metrics.averageCharWidth(), metrics.lineSpacing());
    // The same measurement QLabel makes for its preferred size: the text
    // set left-aligned in a 2000-pixel square, as wide as it runs.
    return metrics.boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, text).size();
}

} // namespace vexa
