// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A panel in the window's classic look: a flat colour, an outer and an inner
// 3-D edge, and a caption centred in one line.
#pragma once

#include "ui/bevel.h"

#include <QGroupBox>
#include <QWidget>

class Panel : public QWidget {
    Q_OBJECT
public:
    explicit Panel(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void setTextColor(const QColor &color);
    QColor textColor() const { return m_textColor; }
    void setColor(const QColor &color);
    void setBevels(Bevel outer, Bevel inner);
    // A panel given a caption reads as text to a screen reader, even while
    // the caption is empty; one that only frames other controls reads as a pane.
    bool hasCaption() const { return m_hasCaption; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
    QColor m_textColor = Qt::black;
    QColor m_color;
    Bevel m_outer = bvRaised;
    Bevel m_inner = bvNone;
    bool m_hasCaption = false;
};

// A static text in the classic look: drawn from the top left, greyed and
// embossed while disabled, transparent over its parent. It sizes itself to
// its text, as the classic labels do, its left edge staying put: the size it
// is given is its size for the text it has then, a new text makes it wider or
// narrower by the difference, and it is never narrower than its text.
class Label : public QWidget {
    Q_OBJECT
public:
    explicit Label(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void setTextColor(const QColor &color);
    void setAutoSize(bool on);
    bool autoSize() const { return m_autoSize; }

protected:
    void paintEvent(QPaintEvent *) override;
    void changeEvent(QEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void fitText();

    QString m_text;
    QColor m_textColor = Qt::black;
    bool m_autoSize = true;
    int m_givenWidth = -1; // the width given from outside, for m_givenText
    QString m_givenText;
    int m_fittedWidth = -1; // the width fitText() chose last
};


// A group box in the classic look: an etched frame whose top line runs
// through the middle of the title.
class GroupBox : public QGroupBox {
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent *) override;
};
