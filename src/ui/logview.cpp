#include "ui/logview.h"

#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <algorithm>

static constexpr int Margin = 4;

LogView::LogView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

QString LogView::line(int i) const
{
    const int from = m_start[i];
    const int to = i + 1 < lineCount() ? m_start[i + 1] : m_text.size();
    return QString::fromUtf8(m_text.constData() + from, to - from);
}

QStringList LogView::lines() const
{
    QStringList all;
    all.reserve(lineCount());
    for (int i = 0; i < lineCount(); ++i)
        all << line(i);
    return all;
}

int LogView::textWidth() const
{
    return qMax(1, viewport()->width() - 2 * Margin);
}

// Lay a line out at the view's width; its rows are drawn from top to bottom.
static void layOut(QTextLayout &layout, int width)
{
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
        row.setLineWidth(width);
        row.setPosition(QPointF(0, y));
        y += row.height();
    }
    layout.endLayout();
}

int LogView::wrappedRows(const QString &text) const
{
    QTextLayout layout(text, font());
    layOut(layout, textWidth());
    return qMax(1, layout.lineCount());
}

void LogView::appendPlainText(const QString &text)
{
    m_start.push_back(m_text.size());
    m_text += text.toUtf8();
    const int before = m_rowsEnd.empty() ? 0 : m_rowsEnd.back();
    m_rowsEnd.push_back(before + wrappedRows(text));
    updateScrollBar();
    // The newest line is always on show.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    viewport()->update();
}

void LogView::clear()
{
    m_text.clear();
    m_start.clear();
    m_rowsEnd.clear();
    updateScrollBar();
    viewport()->update();
}

void LogView::relayout()
{
    int rows = 0;
    for (int i = 0; i < lineCount(); ++i) {
        rows += wrappedRows(line(i));
        m_rowsEnd[i] = rows;
    }
    updateScrollBar();
}

void LogView::updateScrollBar()
{
    const int rowHeight = fontMetrics().lineSpacing();
    const int visibleRows = qMax(1, (viewport()->height() - 2 * Margin) / rowHeight);
    const int total = m_rowsEnd.empty() ? 0 : m_rowsEnd.back();
    verticalScrollBar()->setRange(0, qMax(0, total - visibleRows));
    verticalScrollBar()->setPageStep(visibleRows);
    verticalScrollBar()->setSingleStep(1);
}

void LogView::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    relayout();
}

void LogView::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::Text));
    const int rowHeight = fontMetrics().lineSpacing();
    const int topRow = verticalScrollBar()->value();
    // The first line with a row at or below the top of the view.
    int i = static_cast<int>(std::upper_bound(m_rowsEnd.begin(), m_rowsEnd.end(), topRow) - m_rowsEnd.begin());
    auto firstRow = [this](int line) { return line > 0 ? m_rowsEnd[line - 1] : 0; };
    for (int y = Margin - (topRow - firstRow(i)) * rowHeight; i < lineCount() && y < viewport()->height(); ++i) {
        QTextLayout layout(line(i), font());
        layOut(layout, textWidth());
        layout.draw(&p, QPointF(Margin, y));
        y += (m_rowsEnd[i] - firstRow(i)) * rowHeight;
    }
}
