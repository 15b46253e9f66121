#include "ui/keybutton.h"

#include <QKeyEvent>

KeyButton::KeyButton(QWidget *parent) : QPushButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
}

static bool pressesButton(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

void KeyButton::keyPressEvent(QKeyEvent *e)
{
    const bool press = pressesButton(e->key()) && !e->isAutoRepeat() && isEnabled();
    if (press)
        click();
    if (pressesButton(e->key()))
        e->accept();
    else
        QPushButton::keyPressEvent(e);
}

void KeyButton::keyReleaseEvent(QKeyEvent *e)
{
    if (pressesButton(e->key()))
        e->accept();
    else
        QPushButton::keyReleaseEvent(e);
}
