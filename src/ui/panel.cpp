// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/panel.h"

#include "ui/accessible.h"
#include "ui/colors.h"

#include <QEvent>
#include <QPainter>

// Draws three simple widgets with QPainter: a bevelled panel with a centred caption, a text label
// and an etched group box. Setters store a value and ask for a repaint, and paintEvent() draws
// from the stored state. The label also manages its own width: new text, a font change or a resize
// leads to fitText(), whose own resize() comes back through resizeEvent(). m_fittedWidth tells
// that echo from a width set outside.
Panel::Panel(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Panel::setText(const QString &text)
{
    if (text == m_text)
        return;
    // The old text is kept because the notification goes out after m_text already holds the new
    // one.
    const QString before = m_text;
    m_text = text;
    m_hasCaption = true;
    update();
    notifyTextChanged(this, before);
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
        // Centred in the whole widget, not inside the bevels, so changing the edges never shifts
        // the caption.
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
    const QString before = m_text;
    m_text = text;
    fitText();
    update();
    notifyTextChanged(this, before);
}

void Label::setAutoSize(bool on)
{
    m_autoSize = on;
    fitText();
}

// "0 時間 0 分 13 秒" is wider than "0 時間 0 分 0 秒": all of it stays in sight.
void Label::fitText()
{
    // Until a first resize has given a width, there is nothing to measure the difference from.
    if (!m_autoSize || m_givenWidth < 0)
        return;
    const QFontMetrics fm(font());
    const int textWidth = fm.horizontalAdvance(m_text);
    // Given 100 for a text 80 wide, a text 95 wide gets 115 and one 60 wide gets 80; given only 50
    // for the 80, it gets 80.
    const int w = qMax(m_givenWidth + textWidth - fm.horizontalAdvance(m_givenText), textWidth);
    // Must be set before resize(), or resizeEvent() would take the fitted width for a given one.
    m_fittedWidth = w;
    if (w != width())
        resize(w, height());
}

void Label::resizeEvent(QResizeEvent *e)
{
    // A width from outside (the layout's) is the width for the text it has now.
    QWidget::resizeEvent(e);
    if (width() != m_fittedWidth) {
        m_givenWidth = width();
        m_givenText = m_text;
        fitText(); // the layout's font may draw it wider than the layout thought
    }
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
    // Both texts are measured again in the new font, while the given width stays.
    if (e->type() == QEvent::FontChange)
        fitText();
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
        // The highlight copy goes first, so that the shadow text lies on top of it.
        p.drawText(rect().translated(1, 1), flags, m_text);
        p.setPen(Colors::rgb(Colors::clBtnShadow));
        p.drawText(rect(), flags, m_text);
    }
}

void GroupBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    const QFontMetrics fm(font());
    const int top = fm.height() / 2;
    const QRect frameRect = rect().adjusted(0, top, -1, -1);
    // Etched: a shadow line with a highlight line just inside it.
    p.setPen(Colors::rgb(Colors::clBtnShadow));
    // A one-pixel pen reaches one pixel past the rectangle's size: in a box 100 wide, the shadow
    // spans columns 0 to 98 and the highlight 1 to 99.
    p.drawRect(frameRect.adjusted(0, 0, -1, -1));
    p.setPen(Colors::rgb(Colors::clBtnHighlight));
    p.drawRect(frameRect.adjusted(1, 1, 0, 0));
    const QString text = title();
    if (!text.isEmpty()) {
        const QRect textRect(8, 0, fm.horizontalAdvance(text) + 4, fm.height());
        // Clears the frame lines behind the title, with two pixels to spare on either side.
        p.fillRect(textRect, palette().color(QPalette::Window));
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(textRect, Qt::AlignCenter, text);
    }
}
