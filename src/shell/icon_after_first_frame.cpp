#include "shell/icon_after_first_frame.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <utility>

#include "infowindows/pictures.h"

namespace vexa {

namespace {

using Windows = QList<QPointer<QWidget>>;

void giveFullIcon(const Windows& windows)
{
    const QIcon icon = applicationIcon();
    QApplication::setWindowIcon(icon);
    for (const QPointer<QWidget>& window : windows)
        if (window)
            window->setWindowIcon(icon);
}

// Waits for a window's first exposure, gives the icon after the frame it
// asks for is painted, and then goes away.
class FirstFrameWatch : public QObject {
public:
    FirstFrameWatch(QWindow& window, Windows windows) : QObject(&window), window_(window), windows_(std::move(windows))
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::Expose && window_.isExposed()) {
            window_.removeEventFilter(this);
            // Queued: the window paints while this exposure is delivered.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    giveFullIcon(windows_);
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWindow& window_;
    Windows windows_;
};

} // namespace

void giveFullIconAfterFirstFrame(QWidget& mainWindow, const QList<QWidget*>& windows)
{
    const Windows guarded(windows.begin(), windows.end());
    QWindow* handle = mainWindow.windowHandle();
    if (handle && !handle->isExposed())
        new FirstFrameWatch(*handle, guarded);
    else
        giveFullIcon(guarded);
}

} // namespace vexa
