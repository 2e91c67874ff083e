#include "shell/scrolling_page.h"

#include <QApplication>
#include <QFocusEvent>

namespace vexa {

namespace {

// Room left round a control scrolled into view.
constexpr int kFocusMargin = 8;

} // namespace

ScrollingPage::ScrollingPage(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // Tab goes from control to control; the area itself is no stop.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    auto* page = new QWidget;
    // The page paints the window's face itself, as the window behind it would.
    page->setBackgroundRole(QPalette::Window);
    page->setAutoFillBackground(true);
    setWidget(page);
    // Focus moves reach the page's controls, not the area: watch them all.
    qApp->installEventFilter(this);
}

void ScrollingPage::keepRoomForControls(int margin)
{
    const QRect extent = page()->childrenRect();
    page()->setMinimumSize(extent.right() + 1 + margin, extent.bottom() + 1 + margin);
}

bool ScrollingPage::eventFilter(QObject* watched, QEvent* event)
{
    // A control clicked is under the pointer already; one reached by Tab, a
    // shortcut or a command may lie outside the part in view.
    if (event->type() == QEvent::FocusIn && watched->isWidgetType()
        && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
        auto* control = static_cast<QWidget*>(watched);
        if (control != page() && page()->isAncestorOf(control))
            ensureWidgetVisible(control, kFocusMargin, kFocusMargin);
    }
    return QScrollArea::eventFilter(watched, event);
}

} // namespace vexa
