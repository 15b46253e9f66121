// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The record log on screen: it shows the drill's RecordLog itself, whose lines
// are only ever added, newest at the bottom and always brought into view; long
// lines wrap at the box's width. The child can select with the mouse and copy
// (Ctrl+C, or the context menu), but nothing typed goes in; a screen reader
// reads it as text. The keys move a caret: the arrow keys from line to line,
// Home and End along a line, Page Up and Page Down by a box full, Ctrl+Home
// and Ctrl+End to the first and the newest line; a screen reader reads the
// line it reaches, and the box shows the caret from then on while it has the
// focus.
//
// A day of answers is thousands of lines: the view keeps no copy of the text,
// only where each line starts and each line's count of screen rows at the
// box's width; only the lines in view are laid out, to paint them or to find a
// character. Every screen row is one line spacing high, and the scroll bar
// counts rows.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QByteArray>
#include <QElapsedTimer>
#include <QPoint>
#include <QStringList>
#include <vector>

class QTextLayout;
class RecordLog;

class LogView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit LogView(QWidget *parent = nullptr);

    // Shows `log` from now on, and each line added to it: the view scrolls to
    // a new line, even when the child had scrolled back to read older ones.
    // The log must outlive the view's use of it.
    void setLog(const RecordLog *log);

    int lineCount() const { return static_cast<int>(m_charStart.size()); }
    QString line(int i) const;
    QStringList lines() const;

    // The whole text is the lines joined by '\n'; offsets into it count
    // UTF-16 code units, as QString does.
    QString toPlainText() const { return text(0, characterCount()); }
    int characterCount() const { return m_chars; }
    QString text(int from, int to) const;

    // The selection runs from the anchor (where the mouse was pressed) to the
    // position (where it is now); either may be the larger.
    int selectionStart() const { return qMin(m_anchor, m_position); }
    int selectionEnd() const { return qMax(m_anchor, m_position); }
    int selectionPosition() const { return m_position; }
    bool hasSelection() const { return m_anchor != m_position; }
    QString selectedText() const { return text(selectionStart(), selectionEnd()); }
    void setSelection(int anchor, int position);
    void selectAll() { setSelection(0, characterCount()); }
    // Puts the selection on the clipboard as plain text.
    void copy() const;

    // Where the character at `offset` is drawn, in the viewport's
    // coordinates; at the end of a line, a 1-pixel rectangle after it.
    QRect characterRect(int offset) const;
    // The offset of the place between characters nearest to `point` (in the
    // viewport's coordinates); above the text 0, below it the end.
    int offsetAt(const QPoint &point) const { return hit(point, false); }
    // Scrolls as little as needed to show the row of `offset`.
    void ensureVisible(int offset);

    // The view's margin around its text, as the stock text box has it.
    static constexpr int Margin = 4;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void changeEvent(QEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
    void focusInEvent(QFocusEvent *) override;
    void focusOutEvent(QFocusEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void mouseDoubleClickEvent(QMouseEvent *) override;
    void contextMenuEvent(QContextMenuEvent *) override;
    void timerEvent(QTimerEvent *) override;

private:
    int rowHeight() const;
    int textWidth() const;
    int totalRows() const { return m_rowsEnd.empty() ? 0 : m_rowsEnd.back(); }
    int firstRow(int line) const { return line > 0 ? m_rowsEnd[line - 1] : 0; }
    int lineOfRow(int row) const;
    int lineOfOffset(int offset) const;
    int lineEnd(int line) const;
    void layOut(QTextLayout &layout, int line) const;
    void relayout();
    void updateScrollBar();
    int hit(const QPoint &point, bool onCharacter) const;
    void dragTo(const QPoint &point);
    void lineAdded();
    void cleared();
    void moveCaret(int offset);

    const RecordLog *m_log = nullptr;
    std::vector<int> m_charStart;  // where each line starts in the whole text
    std::vector<int> m_rowsEnd;    // screen rows up to and including each line
    int m_chars = 0;               // UTF-16 length of the whole text
    int m_layoutWidth = -1;        // the width the rows were counted at
    int m_anchor = 0;
    int m_position = 0;
    bool m_dragging = false;
    bool m_caretShown = false;     // once the keys have moved the caret
    QPoint m_dragPoint;            // the mouse while dragging, for scrolling on
    QBasicTimer m_dragScroll;      // scrolls while the mouse is dragged past an edge
    QElapsedTimer m_sinceDoubleClick; // a click soon after a double click selects the line
    QPoint m_doubleClickPoint;
};
