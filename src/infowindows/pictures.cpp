#include "infowindows/pictures.h"

#include "infowindows/resources.h"

namespace vexa {

QPixmap logoPicture(qreal devicePixelRatio)
{
    ensureInfoResources();
    if (devicePixelRatio <= 1)
        return QPixmap(QStringLiteral(":/vexa/logo.bmp"));
    QPixmap logo(QStringLiteral(":/vexa/logo@2x.png"));
    const QSize size(qRound(120 * devicePixelRatio), qRound(60 * devicePixelRatio));
    if (logo.size() != size)
        logo = logo.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    logo.setDevicePixelRatio(devicePixelRatio);
    return logo;
}

QIcon applicationIcon()
{
    ensureInfoResources();
    // Every size is offered, so that the title bar, the task bar and the
    // window switcher each take the one drawn for their size instead of
    // scaling another.
    QIcon icon(QStringLiteral(":/vexa/vexa.ico"));
    for (int size : {16, 22, 24, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/vexa/vexa-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace vexa
