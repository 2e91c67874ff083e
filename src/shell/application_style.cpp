#include "shell/application_style.h"

#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <QToolButton>

namespace vexa {

namespace {

// The name Qt gives the overflow button it puts in every menu bar.
const QLatin1String kOverflowButtonName("qt_menubar_ext_button");

bool isMenuBarOverflowButton(const QObject* object)
{
    return object->objectName() == kOverflowButtonName && qobject_cast<const QToolButton*>(object)
           && qobject_cast<const QMenuBar*>(object->parent());
}

} // namespace

ApplicationStyle::ApplicationStyle() : QProxyStyle(QApplication::style()->name())
{
}

QIcon ApplicationStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                     const QWidget* widget) const
{
    // The overflow button asks for its arrow as its menu bar is made, long
    // before anyone can see either: it gets no arrow yet, and the real one
    // when it is shown (eventFilter). Asked again later, on a menu bar already
    // on the screen, it gets the real one at once.
    if (standardIcon == SP_ToolBarHorizontalExtensionButton && qobject_cast<const QMenuBar*>(widget)
        && !widget->isVisible())
        return QIcon();
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

void ApplicationStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // Every widget is polished before it is first shown, the hidden overflow
    // button with its menu bar.
    if (isMenuBarOverflowButton(widget))
        widget->installEventFilter(this);
}

bool ApplicationStyle::eventFilter(QObject* watched, QEvent* event)
{
    // The show event comes before the button is first painted.
    if (event->type() == QEvent::Show && isMenuBarOverflowButton(watched)) {
        auto* button = static_cast<QToolButton*>(watched);
        if (button->icon().isNull())
            button->setIcon(
                QProxyStyle::standardIcon(SP_ToolBarHorizontalExtensionButton, nullptr, button->parentWidget()));
    }
    return QProxyStyle::eventFilter(watched, event);
}

} // namespace vexa
