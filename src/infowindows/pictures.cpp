#include "infowindows/pictures.h"

#include "infowindows/resources.h"

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QResource>

#include <map>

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

// One drawing of the icon, stored unpacked: `side` x `side` pixels, rows top
// to bottom, four bytes each in the order red, green, blue, alpha (not
// premultiplied). Unpacking the PNG drawings was the costliest picture work at
// start-up; these need no decoding, only one pass into the pixmap's
// premultiplied format. A resource of the wrong size gives no picture.
QPixmap rawIconPicture(int side)
{
    const QResource resource(QStringLiteral(":/vexa/vexa-%1.rgba").arg(side));
    const qint64 bytes = qint64(side) * side * 4;
    if (resource.compressionAlgorithm() != QResource::NoCompression || resource.size() != bytes)
        return QPixmap();
    const QImage pixels(resource.data(), side, side, side * 4, QImage::Format_RGBA8888);
    return QPixmap::fromImage(pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

} // namespace

QPixmap logoPicture(qreal devicePixelRatio)
{
    // Read once per ratio: the main window and the splash both show it at
    // start-up. Let go with the application, before Qt's picture support is.
    static std::map<qreal, QPixmap> read;
    if (const auto found = read.find(devicePixelRatio); found != read.end())
        return found->second;
    if (read.empty())
        qAddPostRoutine([] { read.clear(); });

    ensureInfoResources();
    QPixmap logo;
    if (devicePixelRatio <= 1) {
        logo = readPicture(QStringLiteral(":/vexa/logo.bmp"), "bmp");
    } else {
        logo = readPicture(QStringLiteral(":/vexa/logo@2x.png"), "png");
        const QSize size(qRound(120 * devicePixelRatio), qRound(60 * devicePixelRatio));
        if (logo.size() != size)
            logo = logo.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        logo.setDevicePixelRatio(devicePixelRatio);
    }
    read.emplace(devicePixelRatio, logo);
    return logo;
}

// Each is made once per application and shared by the windows that carry it,
// and let go with the application, before Qt's picture support is gone. Every
// size is offered, so that the title bar, the task bar and the window
// switcher each take the one drawn for their size instead of scaling another.
QIcon smallApplicationIcon()
{
    static QIcon icon;
    if (icon.isNull()) {
        ensureInfoResources();
        // The 16-colour 32 x 32 drawing comes first.
        for (int size : {32, 16, 22, 24, 48, 64})
            icon.addPixmap(rawIconPicture(size));
        qAddPostRoutine([] { icon = QIcon(); });
    }
    return icon;
}

// The small icon's drawings, shared rather than unpacked again, and the two
// large ones.
QIcon applicationIcon()
{
    static QIcon icon;
    if (icon.isNull()) {
        icon = smallApplicationIcon();
        for (int size : {128, 256})
            icon.addPixmap(rawIconPicture(size));
        qAddPostRoutine([] { icon = QIcon(); });
    }
    return icon;
}

} // namespace vexa
