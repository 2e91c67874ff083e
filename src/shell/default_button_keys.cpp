#include "shell/default_button_keys.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace vexa {

DefaultButtonKeys::DefaultButtonKeys(QAbstractButton& defaultButton, const QList<QWidget*>& controls, QObject* parent)
    : QObject(parent), defaultButton_(defaultButton)
{
    for (QWidget* control : controls)
        control->installEventFilter(this);
}

bool DefaultButtonKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<const QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            defaultButton_.click();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vexa
