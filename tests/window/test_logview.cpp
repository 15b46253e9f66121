// The record log's box on its own: lines wrap at its width, the newest line is
// on show after every append, a scroll position shows the lines it should,
// the child can select and copy but not type, and a screen reader reads it.
// Where a character is comes from the box's cursor rectangles; what is drawn
// is checked on the pixels.
#include "ui/colors.h"
#include "ui/logview.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <functional>

namespace {

// The record log's box as the window has it: 185 × 113, its 12-pixel font.
struct Box {
    QWidget top;
    LogView *view;
    explicit Box(QSize size = QSize(185, 113))
    {
        top.resize(size + QSize(16, 16));
        view = new LogView(&top);
        view->setGeometry(QRect(QPoint(8, 8), size));
        view->setFont(windowFont(12));
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
    }
    // Character at `offset` of the whole text (lines joined by '\n'), in the
    // coordinates of the box's text area: where the box lays it out.
    QRect charRect(int offset) const
    {
        QTextCursor at(view->document());
        at.setPosition(offset);
        const QRect caret = view->cursorRect(at);
        const QString all = view->toPlainText();
        const int width = offset < all.size() ? QFontMetrics(view->font()).horizontalAdvance(all.at(offset)) : 1;
        return QRect(caret.left(), caret.top(), width, caret.height());
    }
    // The part of the text area the child sees: inside the frame, left of
    // the scroll bar; in the text area's coordinates.
    QRect visible() const
    {
        QRect r = view->contentsRect();
        r.setRight(view->verticalScrollBar()->mapTo(view, QPoint(0, 0)).x() - 1);
        r.moveTopLeft(view->viewport()->mapFrom(view, r.topLeft()));
        return r & view->viewport()->rect();
    }
    int offsetOfLine(int line) const
    {
        int offset = 0;
        const QStringList all = view->lines();
        for (int i = 0; i < line; ++i)
            offset += all[i].size() + 1;
        return offset;
    }
    QImage textArea() const { return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    void add(int count, const std::function<QString(int)> &line)
    {
        for (int i = 0; i < count; ++i)
            view->appendPlainText(line(i));
    }
};

// Pixels of text (dark on the white box) inside r.
int ink(const QImage &image, const QRect &r)
{
    int n = 0;
    const QRect in = r & image.rect();
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

QString recordLine(int i)
{
    return QStringLiteral("%1 : %2 * %3 = %4 -> ○").arg(i + 1).arg(i % 9 + 1).arg(i / 9 % 9 + 1).arg(i % 81);
}

} // namespace

class TestLogView : public QObject {
    Q_OBJECT
private slots:
    void keepsItsLinesInOrder();
    void longLinesWrapAtTheBoxWidth_data();
    void longLinesWrapAtTheBoxWidth();
    void newestLineOnShowAfterEveryAppend_data();
    void newestLineOnShowAfterEveryAppend();
    void scrollPositionShowsItsLines_data();
    void scrollPositionShowsItsLines();
    void mouseSelectsAndCtrlCCopies();
    void selectAllCopiesTheWholeLog();
    void typedKeysInsertNothing_data();
    void typedKeysInsertNothing();
    void screenReaderReadsItAsText();
};

void TestLogView::keepsItsLinesInOrder()
{
    Box box;
    QCOMPARE(box.view->lines(), QStringList());
    box.view->appendPlainText(QStringLiteral("2026/12/15 5:46:43 [スタート]"));
    box.view->appendPlainText(QString());
    box.view->appendPlainText(QStringLiteral("1 : 3 * 4 = 12 -> ○"));
    QCOMPARE(box.view->lines(), QStringList({"2026/12/15 5:46:43 [スタート]", "", "1 : 3 * 4 = 12 -> ○"}));
    QCOMPARE(box.view->toPlainText(), QStringLiteral("2026/12/15 5:46:43 [スタート]\n\n1 : 3 * 4 = 12 -> ○"));
    box.view->clear();
    QCOMPARE(box.view->lines(), QStringList());
    box.view->appendPlainText(QStringLiteral("after clearing"));
    QCOMPARE(box.view->lines(), QStringList({"after clearing"}));
}

void TestLogView::longLinesWrapAtTheBoxWidth_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("words"); // rows break where the text allows a break
    const QString redo =
        (QStringLiteral("2026/12/15 17:46:43 [×なおし] ") + QStringLiteral("12 : 3 * 4 = 12 -> × ").repeated(6)).trimmed();
    QTest::newRow("time-stamped words, window size") << QSize(185, 113) << redo << true;
    QTest::newRow("time-stamped words, wide box") << QSize(400, 113) << redo + QLatin1Char(' ') + redo << true;
    QTest::newRow("time-stamped words, narrow box") << QSize(90, 300) << redo << true;
    QTest::newRow("one long word breaks anywhere") << QSize(185, 113) << QStringLiteral("1234567890").repeated(8)
                                                   << false;
    QTest::newRow("Japanese without blanks") << QSize(185, 113) << QStringLiteral("まちがいなおしをしよう").repeated(3)
                                             << true;
}

void TestLogView::longLinesWrapAtTheBoxWidth()
{
    QFETCH(QSize, size);
    QFETCH(QString, line);
    QFETCH(bool, words);
    Box box(size);
    box.view->appendPlainText(QStringLiteral("short"));
    box.view->appendPlainText(line);
    box.view->verticalScrollBar()->setValue(0);
    const QRect visible = box.visible();
    const int width = visible.right() + 1;
    const QFontMetrics fm(box.view->font());
    const int from = box.offsetOfLine(1);
    // Where a row may begin: after a blank, or where the line-breaking rules
    // of the text allow a break.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, line);
    auto breakable = [&](int i) {
        finder.setPosition(i);
        return i <= 0 || i >= line.size() || line.at(i - 1) == QLatin1Char(' ') || finder.isAtBoundary();
    };
    auto previousBreak = [&](int i) { while (!breakable(i)) --i; return i; };
    auto nextBreak = [&](int i) { do ++i; while (!breakable(i)); return i; };
    QList<int> rowStarts{0};
    for (int i = 0; i < line.size(); ++i) {
        const QRect r = box.charRect(from + i);
        QVERIFY2(r.left() >= visible.left() && r.right() <= visible.right(),
                 qPrintable(QStringLiteral("character %1 at x %2..%3 of %4").arg(i).arg(r.left()).arg(r.right()).arg(width)));
        if (i > 0 && r.top() > box.charRect(from + i - 1).top())
            rowStarts << i;
    }
    QVERIFY2(rowStarts.size() > 1, "the long line stays on one row");
    rowStarts << line.size();
    for (int k = 1; k + 1 < rowStarts.size(); ++k) {
        const int start = rowStarts[k];
        // Inside a word only when the word alone is wider than a row.
        const int wordFrom = words ? previousBreak(start) : start;
        const int wordTo = words ? nextBreak(start) : start + 1;
        if (words && wordFrom != start)
            QVERIFY2(fm.horizontalAdvance(line.mid(wordFrom, wordTo - wordFrom)) > width - 8,
                     qPrintable(QStringLiteral("row %1 starts inside a word: %2 / %3").arg(k).arg(line.left(start), line.mid(start))));
        // A row is as full as it can be: the next row's first word (or
        // character) would not have fitted behind it.
        QString next = line.mid(start, (wordFrom == start ? wordTo : start + 1) - start);
        while (next.endsWith(QLatin1Char(' ')))
            next.chop(1);
        const QRect last = box.charRect(from + start - 1);
        const int rowEnd = last.left() + fm.horizontalAdvance(line.at(start - 1));
        QVERIFY2(rowEnd + fm.horizontalAdvance(next) > width - 2 * fm.averageCharWidth() - 8,
                 qPrintable(QStringLiteral("row %1 ends at %2 of %3, before \"%4\"").arg(k - 1).arg(rowEnd).arg(width).arg(next)));
    }
    // What is drawn is where the text says: ink at the first character of
    // every row in sight.
    const QImage image = box.textArea();
    for (int k = 0; k + 1 < rowStarts.size(); ++k) {
        const QRect r = box.charRect(from + rowStarts[k]);
        if (visible.contains(r) && !line.at(rowStarts[k]).isSpace())
            QVERIFY2(ink(image, r) > 0, qPrintable(QStringLiteral("nothing drawn at the start of row %1").arg(k)));
    }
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
    const QRect area = box.visible();
    for (int i = 0; i < count; ++i) {
        if (readBack && i == count - 1)
            box.view->verticalScrollBar()->setValue(0);
        const QString line =
            longLast && i == count - 1 ? QStringLiteral("%1 -> ○ ").arg(i).repeated(8).trimmed() : recordLine(i);
        box.view->appendPlainText(line);
        if (i + 5 < count && i % 10 != 0)
            continue; // look at every tenth line and the last ones
        const int from = box.offsetOfLine(i);
        for (const int offset : {from, from + int(line.size()) - 1}) {
            const QRect r = box.charRect(offset);
            QVERIFY2(area.contains(r),
                     qPrintable(QStringLiteral("line %1: character at %2,%3 %4x%5 outside the box")
                                    .arg(i).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
        }
        if (i == count - 1) {
            const QImage image = box.textArea();
            QVERIFY2(ink(image, box.charRect(from + line.size() - 1)) > 0, "newest line not drawn");
        }
    }
}

void TestLogView::scrollPositionShowsItsLines_data()
{
    QTest::addColumn<int>("first"); // the line at the top
    QTest::newRow("top") << 0;
    QTest::newRow("second line") << 1;
    QTest::newRow("middle") << 17;
    QTest::newRow("near the end") << 40;
}

// Scrolled so that line `first` is at the top, the box looks exactly like a
// box whose log begins with that line.
void TestLogView::scrollPositionShowsItsLines()
{
    QFETCH(int, first);
    const int count = 60;
    Box box;
    box.add(count, recordLine);
    box.view->verticalScrollBar()->setValue(first);
    QCOMPARE(box.view->verticalScrollBar()->value(), first);
    Box reference;
    reference.add(count - first, [first](int i) { return recordLine(first + i); });
    reference.view->verticalScrollBar()->setValue(0);
    // Line `first` is on the top row, as line 1 of the reference is.
    const int top = box.charRect(box.offsetOfLine(first)).top();
    const int referenceTop = reference.charRect(0).top();
    const QRect visible = box.visible();
    QVERIFY2(top >= visible.top() && top <= referenceTop,
             qPrintable(QStringLiteral("line %1 at y %2, the box from %3").arg(first).arg(top).arg(visible.top())));
    const QImage got = box.textArea();
    const QImage want = reference.textArea();
    QCOMPARE(got.size(), want.size());
    const int height = got.height() - referenceTop;
    QVERIFY2(got.copy(0, top, got.width(), height) == want.copy(0, referenceTop, want.width(), height),
             "the box shows other lines than those from its scroll position");
    QVERIFY(ink(got, got.rect()) > 0);
}

void TestLogView::mouseSelectsAndCtrlCCopies()
{
    Box box;
    box.add(5, recordLine);
    box.view->verticalScrollBar()->setValue(0);
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QWidget *area = box.view->viewport();
    const QImage before = box.textArea();
    // Drag over line 2 from its first to past its last character.
    const int from = box.offsetOfLine(1);
    const QRect a = box.charRect(from);
    const QRect b = box.charRect(from + recordLine(1).size() - 1);
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(a.left() + 1, a.center().y()));
    QTest::mouseMove(area, QPoint(b.center().x(), b.center().y()));
    QTest::mouseMove(area, QPoint(area->width() - 2, b.center().y()));
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(area->width() - 2, b.center().y()));
    QCOMPARE(box.view->textCursor().selectedText(), recordLine(1));
    // The selection is drawn on line 2 and nowhere else.
    const QImage after = box.textArea();
    const QRect row(0, a.top(), area->width(), a.height());
    QVERIFY(before.copy(row) != after.copy(row));
    QCOMPARE(before.copy(0, 0, area->width(), a.top() - 1), after.copy(0, 0, area->width(), a.top() - 1));
    box.view->setFocus();
    QTest::keyClick(box.view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), recordLine(1));
    QCOMPARE(box.view->lines().size(), 5); // copying changes nothing
}

void TestLogView::selectAllCopiesTheWholeLog()
{
    Box box;
    box.add(30, recordLine);
    box.view->setFocus();
    QTest::keyClick(box.view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box.view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), box.view->lines().join(QLatin1Char('\n')));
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
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier);
}

void TestLogView::typedKeysInsertNothing()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Box box;
    box.add(3, recordLine);
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    box.view->setFocus();
    QTest::keyClick(box.view, Qt::Key_A, Qt::ControlModifier); // even with everything selected
    QTest::keyClick(box.view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(box.view->lines(), QStringList({recordLine(0), recordLine(1), recordLine(2)}));
}

void TestLogView::screenReaderReadsItAsText()
{
    Box box;
    box.add(3, recordLine);
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(box.view);
    QVERIFY(a);
    QVERIFY(a->state().readOnly);
    QAccessibleTextInterface *text = a->textInterface();
    QVERIFY(text);
    const QString all = box.view->lines().join(QLatin1Char('\n'));
    QCOMPARE(text->characterCount(), all.size());
    QCOMPARE(text->text(0, text->characterCount()), all);
    // A selection made with the mouse is the screen reader's selection too.
    box.view->selectAll();
    QCOMPARE(text->selectionCount(), 1);
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, all.size());
}

QTEST_MAIN(TestLogView)
#include "test_logview.moc"
