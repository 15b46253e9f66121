// A push button of the keypad. Every character typed while it has the focus
// is reported (the window's key handler acts on it), then the button handles
// the key itself; Enter and Space press it, as on Windows. Disabled, its
// caption is greyed and embossed, whatever colour the palette gives it.
#pragma once

#include <QPushButton>

class KeyButton : public QPushButton {
    Q_OBJECT
public:
    explicit KeyButton(QWidget *parent = nullptr);

signals:
    void charTyped(QWidget *sender, const QString &text);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
};
