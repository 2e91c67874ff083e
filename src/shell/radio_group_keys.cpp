#include "shell/radio_group_keys.h"

#include <QKeyEvent>
#include <QRadioButton>

namespace vexa {

RadioGroupKeys::RadioGroupKeys(QList<QRadioButton*> buttons, QObject* parent)
    : QObject(parent), buttons_(std::move(buttons))
{
    for (QRadioButton* button : buttons_)
        button->installEventFilter(this);
}

bool RadioGroupKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QObject::eventFilter(watched, event);

    int step = 0;
    switch (key->key()) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
    case Qt::Key_Left:
        step = -1;
        break;
    default:
        return QObject::eventFilter(watched, event);
    }
    const auto at = buttons_.indexOf(static_cast<QRadioButton*>(watched));
    if (at < 0)
        return QObject::eventFilter(watched, event);

    const auto count = buttons_.size();
    QRadioButton* next = buttons_[(at + step + count) % count];
    next->setFocus(Qt::OtherFocusReason);
    next->click(); // checks it, as a click of the mouse would
    return true;
}

} // namespace vexa
