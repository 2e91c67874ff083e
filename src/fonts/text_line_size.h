#pragma once

#include <QFont>
#include <QSize>
#include <QString>

namespace vexa {

// The size a label gives itself for one line of plain text in `font`: what
// QLabel::sizeHint() answers for a left-aligned label without frame, margin,
// indent, word wrap or mnemonic. QLabel lays the text out three times to find
// that answer; this lays it out once, which matters for the many labels a
// window sizes while it is built.
QSize textLineSize(const QFont& font, const QString& text);

} // namespace vexa
