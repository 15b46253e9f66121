// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The record log's box on its own, as the child meets it: long lines wrap at
// its width, the newest line is on show after every append, each scroll
// position shows its rows, the mouse and the keys select and Ctrl+C or the
// context menu copies exactly what is selected, nothing typed goes in, and a
// screen reader reads it as text.
//
// What the box draws is compared pixel for pixel with a picture of the rows it
// should show, each row's text drawn on its own with QPainter, one line
// spacing apart inside the margin. Where the box breaks a long line comes from
// its character rectangles and is checked against the rules of wrapping with
// the font's own widths.
#include "ui/accessible.h"
#include "ui/colors.h"
#include "drill/recordlog.h"
#include "ui/logview.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBoundaryFinder>

namespace {

constexpr int Margin = LogView::Margin;
constexpr int BoxFullBelow = 1000; // a line as many lines down as the box shows rows

QString recordLine(int i)
{
    return QStringLiteral("%1 : %2 * %3 = %4 -> ○").arg(i + 1).arg(i % 9 + 1).arg(i / 9 % 9 + 1).arg(i % 81);
}

QString withoutTrailingBlanks(QString s)
{
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

// A log as the test writes it, with the screen rows it must take: a line that
// fits takes one row, a line made by Box::twoRows() the two rows it was made of.
struct Log {
    QStringList lines;
    QStringList rows;
    QList<int> firstRow; // of each line
    QList<int> rowStart; // of each row, as an offset in the whole text

    void add(const QString &line, const QStringList &lineRows)
    {
        int at = offsetOf(int(lines.size()));
        firstRow << int(rows.size());
        lines << line;
        for (const QString &row : lineRows) {
            rows << row;
            rowStart << at;
            at += int(row.size()) + 1; // its blank or its line break
        }
    }
    int offsetOf(int line) const
    {
        int offset = 0;
        for (int i = 0; i < line; ++i)
            offset += int(lines[i].size()) + 1;
        return offset;
    }
    QString text() const { return lines.join(QLatin1Char('\n')); }
    int rowOf(int offset) const
    {
        int r = 0;
        while (r + 1 < rowStart.size() && rowStart[r + 1] <= offset)
            ++r;
        return r;
    }
};

// The record log's box as the window has it: 185 × 113, its 12-pixel font.
struct Box {
    RecordLog records; // what the view shows; outlives it
    QWidget top;
    LogView *view;
    explicit Box(QSize size = QSize(185, 113))
    {
        top.resize(size + QSize(16, 16));
        view = new LogView(&top);
        view->setGeometry(QRect(QPoint(8, 8), size));
        view->setFont(windowFont(12));
        view->setLog(&records);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
    }
    QWidget *area() const { return view->viewport(); }
    QScrollBar *bar() const { return view->verticalScrollBar(); }
    int rowHeight() const { return QFontMetrics(view->font()).lineSpacing(); }
    int textWidth() const { return area()->width() - 2 * Margin; }
    int rowsShown() const { return (area()->height() - 2 * Margin) / rowHeight(); }
    qreal advance(const QString &s) const { return QFontMetricsF(view->font()).horizontalAdvance(s); }

    // A line that fits on one row.
    void add(Log &log, const QString &line)
    {
        QVERIFY2(advance(line) <= textWidth(), qPrintable(line + QStringLiteral(" does not fit on a row")));
        log.add(line, {line});
        records.add(line);
    }
    // Two numbers, each wider than half a row and narrower than a row, with a
    // blank between: the line wraps at its blank into exactly these two rows
    // (a run of digits offers no other place to break).
    QStringList twoRows(int seed) const
    {
        QStringList parts;
        for (int n = 0; n < 2; ++n) {
            QString digits;
            for (int k = 0; advance(digits + QLatin1Char('0')) < textWidth() * 0.75; ++k)
                digits += QChar(u'0' + (seed + n + k * 7) % 10);
            parts << digits;
        }
        return parts;
    }
    void addTwoRows(Log &log, int seed)
    {
        const QStringList rows = twoRows(seed);
        log.add(rows.join(QLatin1Char(' ')), rows);
        records.add(rows.join(QLatin1Char(' ')));
    }

    QImage textArea() const { return area()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The text area as it should look with `rows` scrolled to row `first`:
    // each row's text drawn at its place, on the box's background.
    QImage expected(const QStringList &rows, int first) const
    {
        QImage image(area()->size(), QImage::Format_RGB32);
        image.fill(view->palette().color(QPalette::Base));
        QPainter p(&image);
        p.setFont(view->font());
        p.setPen(view->palette().color(QPalette::Text));
        const qreal ascent = QFontMetricsF(view->font()).ascent();
        for (int r = 0; r < rows.size(); ++r) {
            const int y = Margin + (r - first) * rowHeight();
            if (y + rowHeight() > 0 && y < image.height())
                p.drawText(QPointF(Margin, y + ascent), rows[r]);
        }
        return image;
    }

    // Where the box's picture differs from `want`, or nothing.
    QString difference(const QImage &want) const
    {
        const QImage got = textArea();
        if (got.size() != want.size())
            return QStringLiteral("the text area is %1 × %2, expected %3 × %4")
                .arg(got.width()).arg(got.height()).arg(want.width()).arg(want.height());
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x)
                if (got.pixel(x, y) != want.pixel(x, y))
                    return QStringLiteral("the pictures differ first at %1,%2 (on screen row %3 from the top margin)")
                        .arg(x).arg(y).arg(qFloor(double(y - Margin) / rowHeight()));
        return QString();
    }

    // A point on character `ch` of log line `line`, in the text area: 1 pixel
    // right of the place before it, or (onCharacter) on its middle; ch = -1
    // is past the end of the line's last row.
    QPoint point(const Log &log, int line, int ch, bool onCharacter = false) const
    {
        const int lastRow = line + 1 < log.firstRow.size() ? log.firstRow[line + 1] - 1 : int(log.rows.size()) - 1;
        int row = log.firstRow[line];
        qreal x = 0;
        if (ch < 0) {
            row = lastRow;
            x = textWidth() - 1;
        } else {
            while (row < lastRow && ch > log.rows[row].size()) {
                ch -= int(log.rows[row].size()) + 1;
                ++row;
            }
            const QString text = log.rows[row];
            x = advance(text.left(ch)) + (onCharacter ? advance(text.mid(ch, 1)) / 2 : 1);
        }
        return QPoint(Margin + qFloor(x), Margin + (row - bar()->value()) * rowHeight() + rowHeight() / 2);
    }
};

// Pixels of the palette's highlight inside a band of rows of the picture.
int highlighted(const QImage &image, int top, int height, QColor highlight)
{
    int n = 0;
    for (int y = qMax(0, top); y < qMin(image.height(), top + height); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == highlight.rgb();
    return n;
}

} // namespace

class TestLogView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installAccessibility(); }

    void keepsItsLinesInOrder();
    void longLinesWrapAtTheBoxWidth_data();
    void longLinesWrapAtTheBoxWidth();
    void newestLineOnShowAfterEveryAppend_data();
    void newestLineOnShowAfterEveryAppend();
    void scrollPositionShowsItsRows_data();
    void scrollPositionShowsItsRows();
    void wheelScrolls_data();
    void wheelScrolls();
    void keysMoveTheCaret_data();
    void keysMoveTheCaret();
    void mouseSelectsAndCtrlCCopies_data();
    void mouseSelectsAndCtrlCCopies();
    void keysSelectAllAndCopy_data();
    void keysSelectAllAndCopy();
    void contextMenuCopiesAndSelectsAll();
    void aSelectionGoesWithTheFocus();
    void typedKeysInsertNothing_data();
    void typedKeysInsertNothing();
    void screenReaderReadsItAsText();
};

void TestLogView::keepsItsLinesInOrder()
{
    Box box;
    QCOMPARE(box.view->lines(), QStringList());
    QCOMPARE(box.view->toPlainText(), QString());
    box.records.add(QStringLiteral("2026/12/15 5:46:43 [スタート]"));
    box.records.add(QString());
    box.records.add(QStringLiteral("1 : 3 * 4 = 12 -> ○"));
    QCOMPARE(box.view->lines(), QStringList({"2026/12/15 5:46:43 [スタート]", "", "1 : 3 * 4 = 12 -> ○"}));
    const QString all = QStringLiteral("2026/12/15 5:46:43 [スタート]\n\n1 : 3 * 4 = 12 -> ○");
    QCOMPARE(box.view->toPlainText(), all);
    QCOMPARE(box.view->characterCount(), int(all.size()));
    // Any part of the text, across line breaks and the empty line.
    for (const auto &[from, to] :
         {std::pair(0, 4), std::pair(19, 31), std::pair(26, 28), std::pair(27, 33), std::pair(31, 48)})
        QCOMPARE(box.view->text(from, to), all.mid(from, to - from));
    box.records.clear();
    QCOMPARE(box.view->lines(), QStringList());
    QCOMPARE(box.view->characterCount(), 0);
    QCOMPARE(box.bar()->maximum(), 0);
    box.records.add(QStringLiteral("after clearing"));
    QCOMPARE(box.view->lines(), QStringList({"after clearing"}));
    QCOMPARE(box.difference(box.expected({"after clearing"}, 0)), QString());
}

void TestLogView::longLinesWrapAtTheBoxWidth_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("builtAt"); // the box's size while the lines came, when another
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("words"); // rows break where the text allows a break
    const QString redo = (QStringLiteral("2026/12/15 17:46:43 [×なおし] ")
                          + QStringLiteral("12 : 3 * 4 = 12 -> × ").repeated(6))
                             .trimmed();
    const QSize window(185, 113);
    QTest::newRow("time-stamped words, window size") << window << QSize() << redo << true;
    QTest::newRow("time-stamped words, wide box") << QSize(400, 113) << QSize() << redo + QLatin1Char(' ') + redo
                                                  << true;
    QTest::newRow("time-stamped words, narrow box") << QSize(90, 300) << QSize() << redo << true;
    QTest::newRow("one long number breaks anywhere") << window << QSize() << QStringLiteral("1234567890").repeated(8)
                                                     << false;
    QTest::newRow("Japanese without blanks") << window << QSize()
                                             << QStringLiteral("まちがいなおしをしよう").repeated(3) << true;
    // The line-breaking rules of Japanese allow a break between kana, but a
    // bracketed word of the log stays whole.
    const QString bracketed = QStringLiteral("2026/12/15 5:46:43 [スタート] 2026/12/15 5:46:44 [テ終了] [エンド]");
    for (int w : {100, 110, 120, 130, 140, 150, 160, 170})
        QTest::newRow(qPrintable(QStringLiteral("bracketed words kept whole, %1 px").arg(w)))
            << QSize(w, 300) << QSize() << bracketed << true;
    QTest::newRow("wrapped again when the box narrows") << window << QSize(400, 113) << redo << true;
    QTest::newRow("wrapped again when the box widens") << QSize(400, 113) << window << redo + QLatin1Char(' ') + redo
                                                       << true;
}

void TestLogView::longLinesWrapAtTheBoxWidth()
{
    QFETCH(QSize, size);
    QFETCH(QSize, builtAt);
    QFETCH(QString, line);
    QFETCH(bool, words);
    Box box(builtAt.isValid() ? builtAt : size);
    box.records.add(QStringLiteral("short"));
    box.records.add(line);
    box.records.add(QStringLiteral("after"));
    if (builtAt.isValid()) {
        box.top.resize(size + QSize(16, 16));
        box.view->resize(size);
    }
    box.bar()->setValue(0);
    const int width = box.textWidth();
    const int from = 6; // "short\n"
    LogView *view = box.view;
    // Where a row may begin: after a blank, or where the line-breaking rules
    // of the text allow a break.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, line);
    // Never inside a bracketed word ("[テ終了]").
    auto insideBrackets = [&](int i) {
        const int open = i > 0 ? int(line.lastIndexOf(QLatin1Char('['), i - 1)) : -1;
        return open >= 0 && line.indexOf(QLatin1Char(']'), open) >= i;
    };
    auto breakable = [&](int i) {
        finder.setPosition(i);
        return i <= 0 || i >= line.size()
               || ((line.at(i - 1) == QLatin1Char(' ') || finder.isAtBoundary()) && !insideBrackets(i));
    };
    auto previousBreak = [&](int i) { while (!breakable(i)) --i; return i; };
    auto nextBreak = [&](int i) { do ++i; while (!breakable(i)); return i; };
    // The rows as the box lays them out: a new row where a character is a
    // row lower than the one before it.
    QList<int> starts{0};
    for (int i = 1; i < line.size(); ++i) {
        const int drop = view->characterRect(from + i).top() - view->characterRect(from + i - 1).top();
        QVERIFY2(drop == 0 || drop == box.rowHeight(),
                 qPrintable(QStringLiteral("character %1 %2 pixels lower").arg(i).arg(drop)));
        if (drop > 0)
            starts << i;
    }
    QVERIFY2(starts.size() > 1, "the long line stays on one row");
    starts << int(line.size());
    QStringList rows{QStringLiteral("short")};
    for (int k = 0; k + 1 < starts.size(); ++k) {
        const QString row = line.mid(starts[k], starts[k + 1] - starts[k]);
        const QString shown = withoutTrailingBlanks(row);
        QVERIFY2(box.advance(shown) <= width + 0.5,
                 qPrintable(QStringLiteral("row %1 is %2 pixels wide in a box for %3: \"%4\"")
                                .arg(k).arg(box.advance(shown)).arg(width).arg(shown)));
        for (int j = 0; j < shown.size(); ++j) {
            const int x = view->characterRect(from + starts[k] + j).left();
            const qreal want = Margin + box.advance(row.left(j));
            QVERIFY2(qAbs(x - want) <= 1,
                     qPrintable(QStringLiteral("character %1 of row %2 at x %3, not %4")
                                    .arg(j).arg(k).arg(x).arg(want)));
        }
        rows << shown;
        if (k + 2 == starts.size())
            break;
        // The next row begins inside a word only when that word alone is
        // wider than a row; and this row is as full as it can be: the next
        // row's first word (or character) would not have fitted behind it.
        const int start = starts[k + 1];
        const int wordFrom = words ? previousBreak(start) : start;
        const int wordTo = words ? nextBreak(start) : start + 1;
        if (wordFrom != start)
            QVERIFY2(box.advance(withoutTrailingBlanks(line.mid(wordFrom, wordTo - wordFrom))) > width - 0.5,
                     qPrintable(QStringLiteral("row %1 starts inside a word: %2 / %3")
                                    .arg(k + 1)
                                    .arg(line.left(start), line.mid(start))));
        const int grownTo = wordFrom == start ? wordTo : start + 1;
        const QString grown = withoutTrailingBlanks(line.mid(starts[k], grownTo - starts[k]));
        QVERIFY2(box.advance(grown) > width - 0.5,
                 qPrintable(QStringLiteral("row %1 could have held \"%2\" (%3 of %4 pixels)")
                                .arg(k).arg(grown).arg(box.advance(grown)).arg(width)));
    }
    // The next line on the row right below.
    QCOMPARE(view->characterRect(from + int(line.size()) + 1).top(),
             view->characterRect(from + int(line.size()) - 1).top() + box.rowHeight());
    rows << QStringLiteral("after");
    // What is drawn: each row's text at its place, and nothing else.
    QCOMPARE(box.difference(box.expected(rows, 0)), QString());
}

void TestLogView::newestLineOnShowAfterEveryAppend_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("readBack"); // the child scrolled back to the top first
    QTest::addColumn<bool>("longLast"); // the newest line wraps over rows
    QTest::newRow("a few lines") << 3 << false << false;
    QTest::newRow("more than the box holds") << 40 << false << false;
    QTest::newRow("after scrolling back to the top") << 40 << true << false;
    QTest::newRow("a wrapped newest line") << 40 << false << true;
    QTest::newRow("a wrapped newest line after scrolling back") << 40 << true << true;
    QTest::newRow("thousands of lines") << 3000 << false << false;
}

void TestLogView::newestLineOnShowAfterEveryAppend()
{
    QFETCH(int, count);
    QFETCH(bool, readBack);
    QFETCH(bool, longLast);
    Box box;
    Log log;
    const int height = box.area()->height();
    for (int i = 0; i < count; ++i) {
        if (readBack && i == count - 1) {
            box.bar()->setValue(0);
            QCOMPARE(box.bar()->value(), 0);
        }
        if (longLast && i == count - 1)
            box.addTwoRows(log, i);
        else
            box.add(log, recordLine(i));
        if (i + 3 < count && i % 10 != 0)
            continue; // look at every tenth line and the last ones
        const int top = box.bar()->value();
        // The newest line whole in the box, and at its bottom: no row left
        // empty below it.
        const int lineTop = Margin + (log.firstRow.last() - top) * box.rowHeight();
        const int lineBottom = Margin + (int(log.rows.size()) - top) * box.rowHeight();
        QVERIFY2(lineTop >= 0 && lineBottom <= height,
                 qPrintable(QStringLiteral("line %1 from y %2 to %3, the box %4 high")
                                .arg(i).arg(lineTop).arg(lineBottom).arg(height)));
        QVERIFY2(lineBottom > height - Margin - box.rowHeight() || top == 0,
                 qPrintable(QStringLiteral("line %1 ends at y %2, rows left empty below it").arg(i).arg(lineBottom)));
        QCOMPARE(top, box.bar()->maximum());
        if (i + 3 >= count || i % 200 == 0)
            QCOMPARE(box.difference(box.expected(log.rows, top)), QString());
    }
}

void TestLogView::scrollPositionShowsItsRows_data()
{
    QTest::addColumn<int>("first"); // the row at the top; -1: as far down as it goes
    // Every third line wraps over two rows: rows 3, 7, 11 ... are the second
    // rows of their lines.
    QTest::newRow("top") << 0;
    QTest::newRow("second row") << 1;
    QTest::newRow("the second row of a wrapped line") << 3;
    QTest::newRow("middle") << 22;
    QTest::newRow("the end") << -1;
}

// Scrolled to a row, the box shows that row at the top and the ones after it,
// the wrapped lines before it counted by their rows.
void TestLogView::scrollPositionShowsItsRows()
{
    QFETCH(int, first);
    Box box;
    Log log;
    for (int i = 0; i < 40; ++i) {
        if (i % 3 == 2)
            box.addTwoRows(log, i);
        else
            box.add(log, recordLine(i));
    }
    QScrollBar *bar = box.bar();
    bar->setValue(first < 0 ? bar->maximum() : first);
    if (first < 0) {
        // At the end the last row is whole above the bottom margin, and the
        // box is full.
        first = bar->value();
        const int bottom = Margin + (int(log.rows.size()) - first) * box.rowHeight();
        QVERIFY2(bottom <= box.area()->height() - Margin && bottom > box.area()->height() - Margin - box.rowHeight(),
                 qPrintable(QStringLiteral("the last row ends at y %1 of %2").arg(bottom).arg(box.area()->height())));
    }
    QCOMPARE(bar->value(), first);
    QCOMPARE(box.difference(box.expected(log.rows, first)), QString());
}

void TestLogView::wheelScrolls_data()
{
    QTest::addColumn<int>("start"); // row at the top; -1: the end
    QTest::addColumn<int>("wheel"); // notches towards the child
    QTest::newRow("wheel away: back up") << -1 << -1;
    QTest::newRow("wheel towards: down") << 10 << 1;
}

void TestLogView::wheelScrolls()
{
    QFETCH(int, start);
    QFETCH(int, wheel);
    Box box;
    Log log;
    for (int i = 0; i < 60; ++i)
        box.add(log, recordLine(i));
    QScrollBar *bar = box.bar();
    const int last = bar->maximum();
    QVERIFY(last > 40);
    bar->setValue(start < 0 ? last : start);
    start = bar->value();
    // A notch scrolls the system's lines per notch, at most a page.
    const int rows = wheel * qMin(QApplication::wheelScrollLines(), box.rowsShown());
    const QPoint at = box.area()->rect().center();
    QWheelEvent notch(at, box.area()->mapToGlobal(at), QPoint(), QPoint(0, -120 * wheel), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box.area(), &notch);
    const int want = qBound(0, start + rows, last);
    QCOMPARE(bar->value(), want);
    QCOMPARE(box.difference(box.expected(log.rows, want)), QString());
    QCOMPARE(box.view->lines(), log.lines);
}

void TestLogView::keysMoveTheCaret_data()
{
    // The log: 60 record lines, one row each; line 9 ("10 : ...") is one
    // character longer than line 8.
    QTest::addColumn<int>("line"); // where the caret starts: line and place along it
    QTest::addColumn<int>("ch");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("toLine"); // where it ends; -1 for the place: the line's end
    QTest::addColumn<int>("toCh");
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("Down: the next line, same place") << 20 << 4 << int(Qt::Key_Down) << 0 << 21 << 4;
    QTest::newRow("Up: the line before") << 20 << 4 << int(Qt::Key_Up) << 0 << 19 << 4;
    QTest::newRow("Up on the first line stays") << 0 << 2 << int(Qt::Key_Up) << 0 << 0 << 2;
    QTest::newRow("Down on the newest line stays") << 59 << 0 << int(Qt::Key_Down) << 0 << 59 << 0;
    QTest::newRow("Up to a shorter line: its end") << 9 << -1 << int(Qt::Key_Up) << 0 << 8 << -1;
    QTest::newRow("Page Down: a box full further") << 20 << 0 << int(Qt::Key_PageDown) << 0 << BoxFullBelow << 0;
    QTest::newRow("Page Up near the top: the first line") << 2 << 0 << int(Qt::Key_PageUp) << 0 << 0 << 0;
    QTest::newRow("Home: the line's start") << 20 << 4 << int(Qt::Key_Home) << 0 << 20 << 0;
    QTest::newRow("End: the line's end") << 20 << 4 << int(Qt::Key_End) << 0 << 20 << -1;
    QTest::newRow("Ctrl+Home: the first line") << 40 << 3 << int(Qt::Key_Home) << ctrl << 0 << 0;
    QTest::newRow("Ctrl+End: the newest line") << 3 << 0 << int(Qt::Key_End) << ctrl << 59 << -1;
}

void TestLogView::keysMoveTheCaret()
{
    QFETCH(int, line);
    QFETCH(int, ch);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, toLine);
    QFETCH(int, toCh);
    Box box;
    Log log;
    for (int i = 0; i < 60; ++i)
        box.add(log, recordLine(i));
    QVERIFY(QTest::qWaitForWindowActive(&box.top));
    if (toLine == BoxFullBelow)
        toLine = line + box.rowsShown();
    auto offset = [&](int l, int c) { return log.offsetOf(l) + (c < 0 ? int(log.lines[l].size()) : c); };
    box.view->setSelection(offset(line, ch), offset(line, ch));
    box.view->setFocus();
    QTest::keyClick(box.view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(box.view->selectionPosition(), offset(toLine, toCh));
    QVERIFY(!box.view->hasSelection());
    // The caret's row is in view, and drawn there.
    const int row = log.firstRow[toLine];
    const int top = box.bar()->value();
    QVERIFY2(row >= top && row < top + box.rowsShown(),
             qPrintable(QStringLiteral("line %1 is not in view from row %2").arg(toLine).arg(top)));
    const QImage withCaret = box.textArea();
    box.view->clearFocus();
    const QImage without = box.textArea();
    QCOMPARE(box.difference(box.expected(log.rows, top)), QString());
    const QRect caret = box.view->characterRect(offset(toLine, toCh));
    int drawn = 0;
    for (int y = 0; y < without.height(); ++y)
        for (int x = 0; x < without.width(); ++x)
            if (withCaret.pixel(x, y) != without.pixel(x, y)) {
                QVERIFY2(x == caret.left() && y >= caret.top() && y <= caret.bottom(),
                         qPrintable(QStringLiteral("drawn at %1,%2, the caret is at %3,%4").arg(x).arg(y)
                                        .arg(caret.left()).arg(caret.top())));
                ++drawn;
            }
    QVERIFY(drawn > 0);
    // A screen reader reads the line the caret is on.
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(box.view)->textInterface();
    QCOMPARE(text->cursorPosition(), offset(toLine, toCh));
    int start = -1, end = -1;
    const QString read = text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end);
    QCOMPARE(read.trimmed(), log.lines[toLine]);
    QCOMPARE(box.view->lines(), log.lines);
}

void TestLogView::mouseSelectsAndCtrlCCopies_data()
{
    // The log: line 0 a time and a word, line 3 a number wrapped over two rows,
    // the others record lines.
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("scroll"); // the row at the top; the box shows six rows or more
    QTest::addColumn<int>("fromLine");
    QTest::addColumn<int>("fromChar");
    QTest::addColumn<int>("toLine");
    QTest::addColumn<int>("toChar"); // -1: past the end of the line's last row
    QTest::addColumn<QString>("want"); // none: the text between the two points
    QTest::newRow("drag over a line, past its end") << "drag" << 0 << 1 << 0 << 1 << -1 << QString();
    QTest::newRow("drag inside a line") << "drag" << 0 << 2 << 4 << 2 << 9 << QString();
    QTest::newRow("drag up over a line break") << "drag" << 0 << 2 << 3 << 1 << 5 << QString();
    QTest::newRow("drag over the two rows of a wrapped line") << "drag" << 0 << 3 << 2 << 3 << 20 << QString();
    QTest::newRow("drag from a wrapped line to the next") << "drag" << 0 << 3 << 20 << 4 << 6 << QString();
    QTest::newRow("drag after scrolling down") << "drag" << 6 << 8 << 0 << 9 << 6 << QString();
    QTest::newRow("drag down over several lines after scrolling") << "drag" << 2 << 2 << 3 << 6 << -1 << QString();
    QTest::newRow("Shift+click extends") << "shift-click" << 0 << 0 << 2 << 2 << 7 << QString();
    QTest::newRow("Shift+click extends after scrolling") << "shift-click" << 5 << 6 << 7 << 9 << 2 << QString();
    QTest::newRow("double click selects a word") << "double-click" << 0 << 0 << 11 << 0 << 11 << "スタート";
    QTest::newRow("double click on a number") << "double-click" << 7 << 11 << 1 << 11 << 1 << "12";
    QTest::newRow("triple click selects the line") << "triple-click" << 0 << 2 << 5 << 2 << 5 << recordLine(2);
}

void TestLogView::mouseSelectsAndCtrlCCopies()
{
    QFETCH(QString, gesture);
    QFETCH(int, scroll);
    QFETCH(int, fromLine);
    QFETCH(int, fromChar);
    QFETCH(int, toLine);
    QFETCH(int, toChar);
    QFETCH(QString, want);
    Box box;
    Log log;
    box.add(log, QStringLiteral("17:46:43 [スタート]"));
    for (int i = 1; i < 14; ++i) {
        if (i == 3)
            box.addTwoRows(log, i);
        else
            box.add(log, recordLine(i));
    }
    box.bar()->setValue(scroll);
    QCOMPARE(box.bar()->value(), scroll);
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->setText(QStringLiteral("before"));
    QWidget *area = box.area();
    const QPoint from = box.point(log, fromLine, fromChar, gesture.endsWith(QLatin1String("click")));
    const QPoint to = box.point(log, toLine, toChar, gesture.endsWith(QLatin1String("click")));
    QVERIFY(area->rect().contains(from) && area->rect().contains(to));
    if (gesture == QLatin1String("drag")) {
        QTest::mousePress(area, Qt::LeftButton, {}, from);
        QTest::mouseMove(area, (from + to) / 2);
        QTest::mouseMove(area, to);
        QTest::mouseRelease(area, Qt::LeftButton, {}, to);
    } else if (gesture == QLatin1String("shift-click")) {
        QTest::mouseClick(area, Qt::LeftButton, {}, from);
        QTest::mouseClick(area, Qt::LeftButton, Qt::ShiftModifier, to);
    } else {
        QTest::mouseClick(area, Qt::LeftButton, {}, from);
        QTest::mouseDClick(area, Qt::LeftButton, {}, from);
        QTest::mouseRelease(area, Qt::LeftButton, {}, from);
        if (gesture == QLatin1String("triple-click"))
            QTest::mouseClick(area, Qt::LeftButton, {}, from);
    }
    QCOMPARE(box.bar()->value(), scroll);
    const QString all = log.text();
    auto offset = [&](int line, int ch) {
        return log.offsetOf(line) + (ch < 0 ? int(log.lines[line].size()) : ch);
    };
    const int a = offset(fromLine, fromChar);
    const int b = offset(toLine, toChar);
    int selFrom = qMin(a, b);
    if (want.isNull())
        want = all.mid(selFrom, qAbs(a - b));
    else
        selFrom = log.offsetOf(fromLine) + int(log.lines[fromLine].indexOf(want));
    // The selection is drawn on its rows and nowhere else (a line break
    // selected shows behind its line's last row).
    const QImage image = box.textArea();
    const QColor highlight = box.view->palette().color(QPalette::Highlight);
    const int first = box.bar()->value();
    for (int r = first; r < first + box.rowsShown() && r < log.rows.size(); ++r) {
        const int rowFrom = log.rowStart[r];
        const int rowTo = rowFrom + int(log.rows[r].size()) + 1; // with its blank or line break
        const bool selected = selFrom < rowTo && selFrom + want.size() > rowFrom;
        const int y = Margin + (r - first) * box.rowHeight();
        QVERIFY2((highlighted(image, y, box.rowHeight(), highlight) > 0) == selected,
                 qPrintable(QStringLiteral("row %1 \"%2\" %3")
                                .arg(r)
                                .arg(log.rows[r], selected ? "not highlighted" : "highlighted")));
    }
    box.view->setFocus();
    QTest::keyClick(box.view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), want);
    QCOMPARE(box.view->lines(), log.lines); // copying changes nothing
}

void TestLogView::keysSelectAllAndCopy_data()
{
    QTest::addColumn<int>("selectKey");
    QTest::addColumn<int>("copyKey");
    QTest::addColumn<bool>("copies");
    QTest::newRow("Ctrl+A, Ctrl+C") << int(Qt::Key_A) << int(Qt::Key_C) << true;
    QTest::newRow("Ctrl+A, Ctrl+Insert") << int(Qt::Key_A) << int(Qt::Key_Insert) << true;
    QTest::newRow("nothing selected: the clipboard keeps its text") << 0 << int(Qt::Key_C) << false;
}

void TestLogView::keysSelectAllAndCopy()
{
    QFETCH(int, selectKey);
    QFETCH(int, copyKey);
    QFETCH(bool, copies);
    Box box;
    Log log;
    for (int i = 0; i < 30; ++i)
        box.add(log, recordLine(i));
    QApplication::clipboard()->setText(QStringLiteral("before"));
    box.view->setFocus();
    if (selectKey)
        QTest::keyClick(box.view, Qt::Key(selectKey), Qt::ControlModifier);
    QTest::keyClick(box.view, Qt::Key(copyKey), Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), copies ? log.text() : QStringLiteral("before"));
    // Every row in view is drawn selected, or none.
    const QImage image = box.textArea();
    const QColor highlight = box.view->palette().color(QPalette::Highlight);
    for (int r = 0; r < box.rowsShown(); ++r)
        QCOMPARE(highlighted(image, Margin + r * box.rowHeight(), box.rowHeight(), highlight) > 0, copies);
}

void TestLogView::contextMenuCopiesAndSelectsAll()
{
    Box box;
    Log log;
    for (int i = 0; i < 5; ++i)
        box.add(log, recordLine(i));
    QApplication::clipboard()->setText(QStringLiteral("before"));
    auto openMenu = [&box]() -> QMenu * {
        const QPoint at = box.area()->rect().center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, box.area()->mapToGlobal(at));
        QApplication::sendEvent(box.area(), &click);
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    };
    auto choose = [](QMenu *menu, int index) {
        QAction *action = menu->actions().at(index);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        QTRY_VERIFY(!QApplication::activePopupWidget());
    };
    QMenu *menu = openMenu();
    QVERIFY(menu);
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << action->text();
    QCOMPARE(texts, QStringList({"コピー", "すべて選択"}));
    QCOMPARE(menu->actions().at(0)->isEnabled(), false); // nothing selected yet
    QCOMPARE(menu->actions().at(1)->isEnabled(), true);
    choose(menu, 1);
    QCOMPARE(box.view->selectedText(), log.text());
    menu = openMenu();
    QVERIFY(menu);
    QCOMPARE(menu->actions().at(0)->isEnabled(), true);
    choose(menu, 0);
    QCOMPARE(QApplication::clipboard()->text(), log.text());
    QCOMPARE(box.view->lines(), log.lines);
}

void TestLogView::typedKeysInsertNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("digit") << int(Qt::Key_5) << 0;
    QTest::newRow("letter") << int(Qt::Key_X) << 0;
    QTest::newRow("plus") << int(Qt::Key_Plus) << 0;
    QTest::newRow("Enter") << int(Qt::Key_Return) << 0;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << 0;
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << int(Qt::ControlModifier);
    QTest::newRow("Shift+Insert") << int(Qt::Key_Insert) << int(Qt::ShiftModifier);
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier);
}

void TestLogView::typedKeysInsertNothing()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Box box;
    Log log;
    for (int i = 0; i < 3; ++i)
        box.add(log, recordLine(i));
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    box.view->setFocus();
    QTest::keyClick(box.view, Qt::Key_A, Qt::ControlModifier); // even with everything selected
    QTest::keyClick(box.view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(box.view->lines(), log.lines);
    QCOMPARE(box.view->selectedText(), log.text());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("pasted"));
}

void TestLogView::screenReaderReadsItAsText()
{
    Box box;
    Log log;
    for (int i = 0; i < 6; ++i) {
        if (i == 2)
            box.addTwoRows(log, i);
        else
            box.add(log, recordLine(i));
    }
    box.bar()->setValue(0);
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(box.view);
    QVERIFY(a);
    QCOMPARE(a->role(), QAccessible::EditableText);
    QVERIFY(a->state().readOnly);
    QVERIFY(a->state().multiLine);
    QAccessibleTextInterface *text = a->textInterface();
    QVERIFY(text);
    const QString all = log.text();
    QCOMPARE(text->characterCount(), int(all.size()));
    QCOMPARE(text->text(0, text->characterCount()), all);
    // The line at an offset, with its line break.
    int start = -1, end = -1;
    QCOMPARE(text->textAtOffset(log.offsetOf(1) + 3, QAccessible::LineBoundary, &start, &end), log.lines[1] + '\n');
    QCOMPARE(start, log.offsetOf(1));
    // A character's place on the screen is where it is drawn.
    for (const auto &[line, ch] :
         {std::pair(0, 0), std::pair(1, 6), std::pair(2, 3), std::pair(2, 20), std::pair(4, 2)}) {
        const int offset = log.offsetOf(line) + ch;
        const QRect r = text->characterRect(offset);
        const QPoint on = box.area()->mapToGlobal(box.point(log, line, ch, true));
        QVERIFY2(r.contains(on), qPrintable(QStringLiteral("character %1 of line %2 at %3,%4 %5x%6, drawn at %7,%8")
                                                .arg(ch).arg(line).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                                                .arg(on.x()).arg(on.y())));
        QCOMPARE(text->offsetAtPoint(box.area()->mapToGlobal(box.point(log, line, ch))), offset);
    }
    // A selection made with the mouse is the screen reader's selection too.
    QCOMPARE(text->selectionCount(), 0);
    QTest::mousePress(box.area(), Qt::LeftButton, {}, box.point(log, 1, 0));
    QTest::mouseMove(box.area(), box.point(log, 1, -1));
    QTest::mouseRelease(box.area(), Qt::LeftButton, {}, box.point(log, 1, -1));
    QCOMPARE(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    QCOMPARE(start, log.offsetOf(1));
    QCOMPARE(end, log.offsetOf(1) + int(log.lines[1].size()));
    // And one the screen reader makes is the child's: Ctrl+C copies it.
    text->setSelection(0, log.offsetOf(4), log.offsetOf(4) + 5);
    box.view->setFocus();
    QTest::keyClick(box.view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), log.lines[4].left(5));
}

// A selection is not left highlighted once the focus has gone on (a key
// typed in the log moves it to "つぎ"); the context menu leaves it.
void TestLogView::aSelectionGoesWithTheFocus()
{
    Box box;
    Log log;
    for (int i = 0; i < 5; ++i)
        box.add(log, recordLine(i));
    auto *other = new QPushButton(QStringLiteral("つぎ"), &box.top);
    other->move(0, box.top.height() - 8);
    other->show();
    QVERIFY(QTest::qWaitForWindowActive(&box.top));
    box.view->setFocus();
    QTest::keyClick(box.view, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(box.view->hasSelection());
    QFocusEvent toMenu(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(box.view, &toMenu);
    QVERIFY(box.view->hasSelection());
    other->setFocus(Qt::OtherFocusReason);
    QVERIFY(!box.view->hasSelection());
    const QImage image = box.textArea();
    const QColor highlight = box.view->palette().color(QPalette::Highlight);
    for (int r = 0; r < box.rowsShown(); ++r)
        QCOMPARE(highlighted(image, Margin + r * box.rowHeight(), box.rowHeight(), highlight), 0);
}

QTEST_MAIN(TestLogView)
#include "test_logview.moc"
