// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/logview.h"

#include "drill/recordlog.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>

namespace {

// Rounds towards minus infinity, so that a point above the first row is in
// the row before it.
int floorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

LogView::LogView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    updateScrollBar();
}

// ---- The text ---------------------------------------------------------------

void LogView::setLog(const RecordLog *log)
{
    if (m_log)
        m_log->setWatcher(nullptr);
    cleared();
    m_log = log;
    if (!m_log)
        return;
    while (lineCount() < m_log->size())
        lineAdded();
    m_log->setWatcher([this](int line) {
        if (line < 0)
            cleared();
        else
            lineAdded();
    });
}

QString LogView::line(int i) const
{
    return m_log->line(i);
}

QStringList LogView::lines() const
{
    QStringList all;
    all.reserve(lineCount());
    for (int i = 0; i < lineCount(); ++i)
        all << line(i);
    return all;
}

int LogView::lineOfOffset(int offset) const
{
    const auto after = std::upper_bound(m_charStart.begin(), m_charStart.end(), offset);
    return qMax(0, static_cast<int>(after - m_charStart.begin()) - 1);
}

int LogView::lineEnd(int i) const
{
    return i + 1 < lineCount() ? m_charStart[i + 1] - 1 : m_chars;
}

QString LogView::text(int from, int to) const
{
    from = qBound(0, from, m_chars);
    to = qBound(0, to, m_chars);
    if (from >= to)
        return QString();
    QString part;
    part.reserve(to - from);
    const int last = lineOfOffset(to);
    for (int i = lineOfOffset(from); i <= last; ++i) {
        const int start = m_charStart[i];
        const int lo = qMax(from, start) - start;
        const int hi = qMin(to, lineEnd(i)) - start;
        if (hi > lo)
            part += line(i).mid(lo, hi - lo);
        if (i < last)
            part += QLatin1Char('\n');
    }
    return part;
}

// The log's next line has been added.
void LogView::lineAdded()
{
    const QString text = line(lineCount());
    const int at = m_chars; // where the new text goes: its '\n', then the line
    const bool first = m_charStart.empty();
    if (!first)
        ++m_chars;
    m_charStart.push_back(m_chars);
    m_chars += text.size();
    QTextLayout layout;
    layOut(layout, lineCount() - 1);
    m_rowsEnd.push_back(firstRow(lineCount() - 1) + qMax(1, layout.lineCount()));
    updateScrollBar();
    // The newest line is always on show.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleTextInsertEvent inserted(this, at, first ? text : QLatin1Char('\n') + text);
        QAccessible::updateAccessibility(&inserted);
    }
}

void LogView::cleared()
{
    const QString before = QAccessible::isActive() ? toPlainText() : QString();
    m_charStart.clear();
    m_rowsEnd.clear();
    m_chars = 0;
    m_anchor = m_position = 0;
    m_dragging = false;
    m_dragScroll.stop();
    updateScrollBar();
    viewport()->update();
    if (!before.isEmpty()) {
        QAccessibleTextRemoveEvent removed(this, 0, before);
        QAccessible::updateAccessibility(&removed);
    }
}

// ---- Rows -------------------------------------------------------------------

int LogView::rowHeight() const
{
    return qMax(1, fontMetrics().lineSpacing());
}

int LogView::textWidth() const
{
    return qMax(1, viewport()->width() - 2 * Margin);
}

int LogView::lineOfRow(int row) const
{
    const auto after = std::upper_bound(m_rowsEnd.begin(), m_rowsEnd.end(), row);
    return qMin(static_cast<int>(after - m_rowsEnd.begin()), lineCount() - 1);
}

// Lays line i out at the view's width, breaking at word boundaries or, for a
// word wider than a row, anywhere; a bracketed word ([スタート], [テ終了]),
// which the line-breaking rules of Japanese would break between its kana, is
// kept whole on a row. Every row is one line spacing high, so that a row's
// place follows from its number alone.
void LogView::layOut(QTextLayout &layout, int i) const
{
    const QString text = line(i);
    layout.setText(text);
    layout.setFont(font());
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const int width = textWidth();
    const int height = rowHeight();
    layout.beginLayout();
    for (int row = 0;; ++row) {
        QTextLine l = layout.createLine();
        if (!l.isValid())
            break;
        l.setLineWidth(width);
        // A row that ends inside a bracketed word ends before it instead,
        // unless the word begins the row (it is wider than a row).
        const int end = l.textStart() + l.textLength();
        const int open = end > 0 ? text.lastIndexOf(QLatin1Char('['), end - 1) : -1;
        if (open > l.textStart() && end < text.size()) {
            const int close = text.indexOf(QLatin1Char(']'), open);
            if (close >= end)
                l.setLineWidth(l.cursorToX(open) + 0.5);
        }
        l.setPosition(QPointF(0, row * height));
    }
    layout.endLayout();
}

// Counts every line's rows again at a new width or font, keeping the line
// at the top (or the end, when it was on show) where it was.
void LogView::relayout()
{
    QScrollBar *bar = verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    const int topLine = lineCount() ? lineOfRow(bar->value()) : 0;
    m_layoutWidth = textWidth();
    QTextLayout layout;
    int rows = 0;
    for (int i = 0; i < lineCount(); ++i) {
        layOut(layout, i);
        rows += qMax(1, layout.lineCount());
        m_rowsEnd[i] = rows;
    }
    updateScrollBar();
    bar->setValue(atEnd ? bar->maximum() : firstRow(topLine));
    viewport()->update();
}

// The scroll bar counts rows; at its end the last row is whole above the
// bottom margin.
void LogView::updateScrollBar()
{
    QScrollBar *bar = verticalScrollBar();
    const int height = rowHeight();
    const int content = totalRows() * height + 2 * Margin;
    const int view = viewport()->height();
    bar->setRange(0, content > view ? (content - view + height - 1) / height : 0);
    bar->setPageStep(qMax(1, (view - 2 * Margin) / height));
    bar->setSingleStep(1);
}

void LogView::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    if (textWidth() != m_layoutWidth) {
        relayout();
    } else {
        QScrollBar *bar = verticalScrollBar();
        const bool atEnd = bar->value() == bar->maximum();
        updateScrollBar();
        if (atEnd)
            bar->setValue(bar->maximum());
    }
}

void LogView::changeEvent(QEvent *e)
{
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        relayout();
}

// ---- Where characters are ---------------------------------------------------

QRect LogView::characterRect(int offset) const
{
    const int height = rowHeight();
    const int top = verticalScrollBar()->value();
    if (lineCount() == 0)
        return QRect(Margin, Margin - top * height, 1, height);
    offset = qBound(0, offset, m_chars);
    const int i = lineOfOffset(offset);
    const int pos = offset - m_charStart[i];
    QTextLayout layout;
    layOut(layout, i);
    QTextLine row = layout.lineForTextPosition(pos);
    if (!row.isValid())
        row = layout.lineAt(layout.lineCount() - 1);
    // A blank hanging past the row's end is drawn nowhere: kept at the edge.
    const int width = textWidth();
    const int left = qMin(qRound(row.cursorToX(pos)), width);
    const int right = pos < lineEnd(i) - m_charStart[i] ? qMin(qRound(row.cursorToX(pos + 1)), width) : left + 1;
    const int y = Margin + (firstRow(i) + row.lineNumber() - top) * height;
    return QRect(Margin + left, y, qMax(1, right - left), height);
}

int LogView::hit(const QPoint &point, bool onCharacter) const
{
    if (lineCount() == 0)
        return 0;
    const int row = verticalScrollBar()->value() + floorDiv(point.y() - Margin, rowHeight());
    if (row < 0)
        return 0;
    if (row >= totalRows())
        return m_chars;
    const int i = lineOfRow(row);
    QTextLayout layout;
    layOut(layout, i);
    const QTextLine l = layout.lineAt(qMin(row - firstRow(i), layout.lineCount() - 1));
    const int pos = l.xToCursor(point.x() - Margin,
                                onCharacter ? QTextLine::CursorOnCharacter : QTextLine::CursorBetweenCharacters);
    return m_charStart[i] + pos;
}

void LogView::ensureVisible(int offset)
{
    if (lineCount() == 0)
        return;
    offset = qBound(0, offset, m_chars);
    const int i = lineOfOffset(offset);
    QTextLayout layout;
    layOut(layout, i);
    const QTextLine at = layout.lineForTextPosition(offset - m_charStart[i]);
    const int row = firstRow(i) + (at.isValid() ? at.lineNumber() : 0);
    QScrollBar *bar = verticalScrollBar();
    if (row < bar->value())
        bar->setValue(row);
    else if (row >= bar->value() + bar->pageStep())
        bar->setValue(row - bar->pageStep() + 1);
}

// ---- Painting ---------------------------------------------------------------

void LogView::paintEvent(QPaintEvent *e)
{
    if (lineCount() == 0)
        return;
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::Text));
    const int height = rowHeight();
    const int top = verticalScrollBar()->value();
    const QRect area = e->rect();
    const int fromRow = qMax(0, top + floorDiv(area.top() - Margin, height));
    const int toRow = top + floorDiv(area.bottom() - Margin, height);
    const int selFrom = selectionStart();
    const int selTo = selectionEnd();
    QTextLayout layout;
    for (int i = lineOfRow(fromRow); i < lineCount() && firstRow(i) <= toRow; ++i) {
        layOut(layout, i);
        const QPointF at(Margin, Margin + (firstRow(i) - top) * height);
        const int start = m_charStart[i];
        const int end = lineEnd(i);
        QList<QTextLayout::FormatRange> selected;
        if (selFrom < end && selTo > start) {
            QTextLayout::FormatRange range;
            range.start = qMax(selFrom, start) - start;
            range.length = qMin(selTo, end) - start - range.start;
            range.format.setBackground(palette().brush(QPalette::Highlight));
            range.format.setForeground(palette().brush(QPalette::HighlightedText));
            selected << range;
        }
        layout.draw(&p, at, selected);
        // The line's end is in the selection: a blank's width of highlight
        // after its last row shows that copying takes the line break too.
        if (selFrom <= end && selTo > end) {
            const QTextLine last = layout.lineAt(layout.lineCount() - 1);
            const QRectF mark(at.x() + last.naturalTextWidth(), at.y() + last.y(),
                              fontMetrics().horizontalAdvance(QLatin1Char(' ')), last.height());
            p.fillRect(mark, palette().brush(QPalette::Highlight));
        }
    }
    if (m_caretShown && hasFocus()) {
        const QRect caret = characterRect(m_position);
        p.fillRect(QRect(caret.left(), caret.top(), 1, caret.height()), palette().brush(QPalette::Text));
    }
}

// ---- Selection and copying --------------------------------------------------

void LogView::setSelection(int anchor, int position)
{
    anchor = qBound(0, anchor, m_chars);
    position = qBound(0, position, m_chars);
    if (anchor == m_anchor && position == m_position)
        return;
    m_anchor = anchor;
    m_position = position;
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleTextSelectionEvent changed(this, selectionStart(), selectionEnd());
        changed.setCursorPosition(m_position);
        QAccessible::updateAccessibility(&changed);
    }
}

void LogView::copy() const
{
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

// Puts the caret (and an empty selection) at `offset`, brings its row into
// view and tells a screen reader, which reads the line the caret is on.
void LogView::moveCaret(int offset)
{
    setSelection(offset, offset);
    ensureVisible(m_position);
    m_caretShown = true;
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent moved(this, m_position);
        QAccessible::updateAccessibility(&moved);
    }
}

void LogView::keyPressEvent(QKeyEvent *e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const int line = lineOfOffset(m_position);
    // Up and down keep the place along the line, as far as the line reaches.
    const auto toLine = [&](int to) {
        to = qBound(0, to, qMax(0, lineCount() - 1));
        return lineCount() ? qMin(m_charStart[to] + m_position - m_charStart[line], lineEnd(to)) : 0;
    };
    const int page = qMax(1, verticalScrollBar()->pageStep());
    if (e->matches(QKeySequence::Copy) || (ctrl && (e->key() == Qt::Key_C || e->key() == Qt::Key_Insert))) {
        copy();
    } else if (e->matches(QKeySequence::SelectAll) || (ctrl && e->key() == Qt::Key_A)) {
        selectAll();
    } else if (e->key() == Qt::Key_Up) {
        moveCaret(toLine(line - 1));
    } else if (e->key() == Qt::Key_Down) {
        moveCaret(toLine(line + 1));
    } else if (e->key() == Qt::Key_PageUp) {
        moveCaret(toLine(line - page));
    } else if (e->key() == Qt::Key_PageDown) {
        moveCaret(toLine(line + page));
    } else if (ctrl && e->key() == Qt::Key_Home) {
        moveCaret(0);
    } else if (ctrl && e->key() == Qt::Key_End) {
        moveCaret(m_chars);
    } else if (e->key() == Qt::Key_Home) {
        moveCaret(lineCount() ? m_charStart[line] : 0);
    } else if (e->key() == Qt::Key_End) {
        moveCaret(lineCount() ? lineEnd(line) : 0);
    } else {
        // Read-only: nothing typed goes in.
        e->ignore();
        return;
    }
    e->accept();
}

void LogView::focusInEvent(QFocusEvent *e)
{
    QAbstractScrollArea::focusInEvent(e);
    viewport()->update(); // the caret
}

void LogView::focusOutEvent(QFocusEvent *e)
{
    QAbstractScrollArea::focusOutEvent(e);
    // A selection goes with the focus (a key or a click elsewhere), so that
    // no highlight is left in the log the child has moved on from; the
    // context menu and another window leave it.
    if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason)
        setSelection(m_position, m_position);
    viewport()->update();
}

void LogView::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint at = e->position().toPoint();
    // The third click of a triple click selects the whole line.
    if (m_sinceDoubleClick.isValid() && m_sinceDoubleClick.elapsed() < QApplication::doubleClickInterval()
        && (at - m_doubleClickPoint).manhattanLength() < QApplication::startDragDistance()) {
        m_sinceDoubleClick.invalidate();
        const int i = lineOfOffset(hit(at, true));
        if (lineCount())
            setSelection(m_charStart[i], lineEnd(i));
        return;
    }
    const int offset = offsetAt(at);
    setSelection(e->modifiers() & Qt::ShiftModifier ? m_anchor : offset, offset);
    m_dragging = true;
    m_dragPoint = at;
}

void LogView::dragTo(const QPoint &point)
{
    m_dragPoint = point;
    setSelection(m_anchor, offsetAt(point));
}

void LogView::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_dragging || !(e->buttons() & Qt::LeftButton))
        return;
    dragTo(e->position().toPoint());
    // Past the top or the bottom, the view scrolls on while the mouse is held.
    if (m_dragPoint.y() < 0 || m_dragPoint.y() >= viewport()->height())
        m_dragScroll.start(50, this);
    else
        m_dragScroll.stop();
}

void LogView::timerEvent(QTimerEvent *e)
{
    if (e->timerId() != m_dragScroll.timerId()) {
        QAbstractScrollArea::timerEvent(e);
        return;
    }
    QScrollBar *bar = verticalScrollBar();
    bar->triggerAction(m_dragPoint.y() < 0 ? QAbstractSlider::SliderSingleStepSub
                                           : QAbstractSlider::SliderSingleStepAdd);
    dragTo(m_dragPoint);
}

void LogView::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    m_dragScroll.stop();
    // As in any X11 program, a selection can be pasted with the middle button.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void LogView::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || lineCount() == 0)
        return;
    m_dragging = false;
    const QPoint at = e->position().toPoint();
    const int offset = hit(at, true);
    const int i = lineOfOffset(offset);
    const QString text = line(i);
    const int pos = offset - m_charStart[i];
    // The word under the mouse: from the word boundary at or before it to
    // the next one.
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    words.setPosition(pos);
    int from = words.isAtBoundary() ? pos : words.toPreviousBoundary();
    words.setPosition(pos);
    int to = words.toNextBoundary();
    setSelection(m_charStart[i] + qMax(0, from), m_charStart[i] + (to < 0 ? int(text.size()) : to));
    m_sinceDoubleClick.start();
    m_doubleClickPoint = at;
}

void LogView::contextMenuEvent(QContextMenuEvent *e)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *copying = menu->addAction(QStringLiteral("コピー"), this, [this] { copy(); });
    copying->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    copying->setShortcutContext(Qt::WidgetShortcut);
    copying->setEnabled(hasSelection());
    QAction *all = menu->addAction(QStringLiteral("すべて選択"), this, [this] { selectAll(); });
    all->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    all->setShortcutContext(Qt::WidgetShortcut);
    all->setEnabled(m_chars > 0);
    menu->popup(e->globalPos());
}
