#include "ui/panel.h"

#include "ui/colors.h"

#include <QEvent>
#include <QPainter>

Panel::Panel(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Panel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void Panel::setTextColor(const QColor &color)
{
    if (color == m_textColor)
        return;
    m_textColor = color;
    update();
}

void Panel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void Panel::setBevels(Bevel outer, Bevel inner)
{
    m_outer = outer;
    m_inner = inner;
    update();
}

void Panel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_color);
    QRect r = drawBevel(p, rect(), m_outer);
    drawBevel(p, r, m_inner);
    if (!m_text.isEmpty()) {
        p.setFont(font());
        p.setPen(m_textColor);
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_text);
    }
}

Label::Label(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void Label::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void Label::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

void Label::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(e);
}

void Label::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(font());
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    if (isEnabled()) {
        p.setPen(m_textColor);
        p.drawText(rect(), flags, m_text);
    } else {
        p.setPen(Colors::rgb(Colors::clBtnHighlight));
        p.drawText(rect().translated(1, 1), flags, m_text);
        p.setPen(Colors::rgb(Colors::clBtnShadow));
        p.drawText(rect(), flags, m_text);
    }
}
