#include "infowindows/pictures.h"

#include "infowindows/resources.h"

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>

namespace vexa {

namespace {

// A picture from the resources in the format it is stored in. Naming the
// format and leaving out the guessing keeps Qt from loading and asking
// every image plugin installed.
QPixmap readPicture(const QString& path, const char* format)
{
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace

QPixmap logoPicture(qreal devicePixelRatio)
{
    ensureInfoResources();
    if (devicePixelRatio <= 1)
        return readPicture(QStringLiteral(":/vexa/logo.bmp"), "bmp");
    QPixmap logo = readPicture(QStringLiteral(":/vexa/logo@2x.png"), "png");
    const QSize size(qRound(120 * devicePixelRatio), qRound(60 * devicePixelRatio));
    if (logo.size() != size)
        logo = logo.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    logo.setDevicePixelRatio(devicePixelRatio);
    return logo;
}

QIcon applicationIcon()
{
    // Decoded once per application: the application and the main window
    // both carry it, and its larger drawings are the costliest pictures
    // read at start-up. Let go with the application, before Qt's
    // picture support is gone.
    static QIcon icon;
    if (!icon.isNull())
        return icon;
    ensureInfoResources();
    // Every size is offered, so that the title bar, the task bar and the
    // window switcher each take the one drawn for their size instead of
    // scaling another.
    icon.addPixmap(readPicture(QStringLiteral(":/vexa/vexa.ico"), "ico"));
    for (int size : {16, 22, 24, 48, 64, 128, 256})
        icon.addPixmap(readPicture(QStringLiteral(":/vexa/vexa-%1.png").arg(size), "png"));
    qAddPostRoutine([] { icon = QIcon(); });
    return icon;
}

} // namespace vexa
