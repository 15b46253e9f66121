#include "ui/logview.h"

#include <QScrollBar>
#include <QTextBlock>

LogView::LogView(QWidget *parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    // As a read-only box on Windows: the mouse and the keys select, Ctrl+C copies.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setUndoRedoEnabled(false); // nothing to undo in a log, and no history to keep
}

void LogView::appendPlainText(const QString &line)
{
    QPlainTextEdit::appendPlainText(line);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

QStringList LogView::lines() const
{
    QStringList all;
    if (document()->isEmpty())
        return all;
    all.reserve(document()->blockCount());
    for (QTextBlock b = document()->firstBlock(); b.isValid(); b = b.next())
        all << b.text();
    return all;
}
