#include "shell/screen_fit.h"

namespace vexa {

QRect frameWithin(const QRect& designed, const QRect& available)
{
    QRect frame = designed;
    if (designed.width() > available.width()) {
        frame.setLeft(available.left());
        frame.setWidth(available.width());
    }
    if (designed.height() > available.height()) {
        frame.setTop(available.top());
        frame.setHeight(available.height());
    }
    return frame;
}

} // namespace vexa
