// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's own small widgets, each on its own: a label that sizes itself
// to its text, a keypad key that looks disabled, and the score grid's range
// selection with the mouse. What the child sees is checked on the pixels.
#include "ui/colors.h"
#include "ui/keybutton.h"
#include "ui/panel.h"
#include "ui/scoregrid.h"

#include <QTest>
#include <functional>

namespace {

// The colours of the window, whose palette keeps the button text black in
// every colour group.
QPalette windowPalette()
{
    QPalette pal;
    pal.setColor(QPalette::Window, Colors::rgb(Colors::clInactiveCaptionText));
    pal.setColor(QPalette::Button, Colors::rgb(Colors::clBtnFace));
    pal.setColor(QPalette::ButtonText, Colors::rgb(Colors::clWindowText));
    pal.setColor(QPalette::WindowText, Colors::rgb(Colors::clWindowText));
    return pal;
}

// A parent in the window's colour for a widget under test.
struct Host {
    QWidget top;
    Host()
    {
        top.setPalette(windowPalette());
        top.setAutoFillBackground(true);
        top.resize(400, 400);
    }
    void show()
    {
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
    }
    // What the child sees of `r` (in the host's coordinates).
    QImage look(const QRect &r) { return top.grab(r).toImage().convertToFormat(QImage::Format_RGB32); }
};

bool reddish(QRgb c) { return qRed(c) > 180 && qGreen(c) < 120 && qBlue(c) < 120; }
bool bluish(QRgb c) { return qBlue(c) > 180 && qRed(c) < 120 && qGreen(c) < 120; }

int countIn(const QImage &image, const QRect &r, const std::function<bool(QRgb)> &test)
{
    int n = 0;
    const QRect in = r & image.rect();
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            n += test(image.pixel(x, y));
    return n;
}

} // namespace

class TestWidgets : public QObject {
    Q_OBJECT
private slots:
    void labelGrowsWithItsText_data();
    void labelGrowsWithItsText();
    void labelOfFixedSize();
    void disabledKeyIsGreyed_data();
    void disabledKeyIsGreyed();
    void dragSelectsARange_data();
    void dragSelectsARange();
    void selectedRangeIsDrawn();
    void selectCellEndsARange();
};

void TestWidgets::labelGrowsWithItsText_data()
{
    QTest::addColumn<QRect>("place");
    QTest::addColumn<int>("fontPx");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QRgb>("color");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("next");
    const QString zero = QStringLiteral("0 時間 0 分 0 秒");
    // Label6: the time since the start, past ten seconds. Its 77 pixels are a
    // little narrower than the first text in this font.
    QTest::newRow("Label6 at 13 s") << QRect(66, 3, 77, 11) << 11 << false << Colors::clRed << zero
                                    << QStringLiteral("0 時間 0 分 13 秒");
    // Label9: the test time, past ten minutes, and past ten hours.
    QTest::newRow("Label9 at 10 min") << QRect(66, 16, 125, 16) << 16 << true << Colors::clBlue << zero
                                      << QStringLiteral("0 時間 10 分 5 秒");
    QTest::newRow("Label9 at 12 h 34 min 56 s") << QRect(66, 16, 125, 16) << 16 << true << Colors::clBlue << zero
                                                << QStringLiteral("12 時間 34 分 56 秒");
    // A shorter text narrows it again.
    QTest::newRow("back to a shorter text") << QRect(66, 16, 125, 16) << 16 << true << Colors::clBlue
                                            << QStringLiteral("0 時間 10 分 5 秒") << zero;
}

void TestWidgets::labelGrowsWithItsText()
{
    QFETCH(QRect, place);
    QFETCH(int, fontPx);
    QFETCH(bool, bold);
    QFETCH(QRgb, color);
    QFETCH(QString, first);
    QFETCH(QString, next);
    Host host;
    auto *label = new Label(&host.top);
    label->setText(first);
    label->setGeometry(place); // the size for the first text
    label->setFont(windowFont(fontPx, bold));
    label->setTextColor(Colors::rgb(color));
    host.show();
    const QFontMetrics fm(label->font());
    // Wider or narrower by the difference, and never narrower than its text.
    auto fitted = [&](const QString &text) {
        return qMax(place.width() + fm.horizontalAdvance(text) - fm.horizontalAdvance(first), fm.horizontalAdvance(text));
    };
    QCOMPARE(label->geometry(), QRect(place.topLeft(), QSize(fitted(first), place.height())));
    label->setText(next);
    const int width = fitted(next);
    QCOMPARE(label->geometry(), QRect(place.topLeft(), QSize(width, place.height())));
    QVERIFY(width >= place.width() || fm.horizontalAdvance(next) < fm.horizontalAdvance(first));
    // The whole text is drawn: its last character has ink.
    const QImage look = host.look(QRect(place.topLeft(), QSize(width + 20, place.height())));
    const int lastWidth = fm.horizontalAdvance(next.right(1));
    const QRect last(fm.horizontalAdvance(next) - lastWidth, 0, lastWidth, place.height());
    QVERIFY2(countIn(look, last, color == Colors::clRed ? reddish : bluish) > 0,
             qPrintable(QStringLiteral("no ink on \"%1\"").arg(next.right(1))));
    // Back to the first text: back to the first size.
    label->setText(first);
    QCOMPARE(label->geometry().width(), fitted(first));
}

void TestWidgets::labelOfFixedSize()
{
    Host host;
    auto *label = new Label(&host.top);
    label->setAutoSize(false);
    label->setText(QStringLiteral("0 時間 0 分 0 秒"));
    label->setGeometry(66, 3, 77, 11);
    label->setText(QStringLiteral("0 時間 0 分 13 秒"));
    QCOMPARE(label->geometry(), QRect(66, 3, 77, 11));
}

void TestWidgets::disabledKeyIsGreyed_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("fontPx");
    QTest::addColumn<QString>("caption");
    QTest::newRow("つぎ") << QSize(89, 281) << 33 << QStringLiteral("つぎ");
    QTest::newRow("digit key") << QSize(65, 65) << 53 << QStringLiteral("５");
    QTest::newRow("おしえて") << QSize(145, 49) << 33 << QStringLiteral("おしえて");
}

// Enabled, the caption is black; disabled, it is grey (clBtnShadow) with a
// white copy one pixel down and right, and nothing of it is black.
void TestWidgets::disabledKeyIsGreyed()
{
    QFETCH(QSize, size);
    QFETCH(int, fontPx);
    QFETCH(QString, caption);
    Host host;
    auto *key = new KeyButton(&host.top);
    key->setText(caption);
    key->setFont(windowFont(fontPx));
    key->setGeometry(QRect(QPoint(10, 10), size));
    host.show();
    // Inside the key's edges: only the caption is drawn there.
    const QRect inside = QRect(QPoint(10, 10), size).adjusted(5, 5, -5, -5);
    auto black = [](QRgb c) { return qMax(qRed(c), qMax(qGreen(c), qBlue(c))) < 0x30; };
    auto grey = [](QRgb c) {
        return qAbs(qRed(c) - 0x80) < 0x10 && qAbs(qGreen(c) - 0x80) < 0x10 && qAbs(qBlue(c) - 0x80) < 0x10;
    };
    auto darkerThanGrey = [](QRgb c) { return qGray(c) < 0x70; };

    const QImage enabled = host.look(inside);
    QVERIFY2(countIn(enabled, enabled.rect(), black) > 20, "the enabled caption is not black");

    key->setEnabled(false);
    const QImage disabled = host.look(inside);
    QCOMPARE(countIn(disabled, disabled.rect(), darkerThanGrey), 0);
    QVERIFY2(countIn(disabled, disabled.rect(), grey) > 20, "the disabled caption is not grey");
    // Embossed: below and right of the grey strokes lies white.
    int embossed = 0;
    for (int y = 0; y + 1 < disabled.height(); ++y)
        for (int x = 0; x + 1 < disabled.width(); ++x)
            embossed += grey(disabled.pixel(x, y)) && qGray(disabled.pixel(x + 1, y + 1)) > 0xF0;
    QVERIFY2(embossed > 5, "no white relief under the grey caption");

    key->setEnabled(true);
    QCOMPARE(host.look(inside), enabled);
}

void TestWidgets::dragSelectsARange_data()
{
    QTest::addColumn<QPoint>("press"); // cell, col/row
    QTest::addColumn<QString>("to");   // where the mouse goes
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<QPoint>("current");
    QTest::newRow("down and right") << QPoint(2, 3) << "cell 5 6" << QRect(2, 3, 4, 4) << QPoint(2, 3);
    QTest::newRow("up and left") << QPoint(7, 8) << "cell 3 2" << QRect(3, 2, 5, 7) << QPoint(7, 8);
    QTest::newRow("one row") << QPoint(4, 5) << "cell 9 5" << QRect(4, 5, 6, 1) << QPoint(4, 5);
    QTest::newRow("back to the pressed cell") << QPoint(4, 5) << "cell 4 5" << QRect(4, 5, 1, 1) << QPoint(4, 5);
    QTest::newRow("past the bottom right") << QPoint(5, 5) << "outside" << QRect(5, 5, 5, 5) << QPoint(5, 5);
    QTest::newRow("onto the headers") << QPoint(5, 5) << "header" << QRect(1, 1, 5, 5) << QPoint(5, 5);
    QTest::newRow("a press on a header selects nothing") << QPoint(0, 3) << "cell 6 6" << QRect(1, 1, 1, 1)
                                                         << QPoint(1, 1);
}

void TestWidgets::dragSelectsARange()
{
    QFETCH(QPoint, press);
    QFETCH(QString, to);
    QFETCH(QRect, selection);
    QFETCH(QPoint, current);
    Host host;
    auto *grid = new ScoreGrid(&host.top);
    grid->setGeometry(19, 57, 424, 174);
    grid->setColWidth(0, 50);
    host.show();
    auto centre = [grid](int c, int r) { return grid->cellRect(c, r).center(); };
    QPoint target;
    if (to == QLatin1String("outside"))
        target = QPoint(grid->width() + 30, grid->height() + 30);
    else if (to == QLatin1String("header"))
        target = centre(0, 0);
    else
        target = centre(to.section(QLatin1Char(' '), 1, 1).toInt(), to.section(QLatin1Char(' '), 2, 2).toInt());
    QTest::mousePress(grid, Qt::LeftButton, {}, centre(press.x(), press.y()));
    // Through the cells in between, as a hand moves.
    QTest::mouseMove(grid, (centre(press.x(), press.y()) + target) / 2);
    QTest::mouseMove(grid, target);
    QTest::mouseRelease(grid, Qt::LeftButton, {}, target);
    QCOMPARE(grid->selection(), selection);
    QCOMPARE(QPoint(grid->currentCol(), grid->currentRow()), current);
    // Moving the mouse after the release selects nothing more.
    QTest::mouseMove(grid, centre(9, 9));
    QCOMPARE(grid->selection(), selection);
}

void TestWidgets::selectedRangeIsDrawn()
{
    Host host;
    auto *grid = new ScoreGrid(&host.top);
    grid->setGeometry(19, 57, 424, 174);
    host.show();
    QTest::mousePress(grid, Qt::LeftButton, {}, grid->cellRect(3, 4).center());
    QTest::mouseMove(grid, grid->cellRect(6, 7).center());
    QTest::mouseRelease(grid, Qt::LeftButton, {}, grid->cellRect(6, 7).center());
    const QImage look = grid->grab().toImage();
    for (int r = 1; r <= 9; ++r)
        for (int c = 1; c <= 9; ++c) {
            const bool selected = c >= 3 && c <= 6 && r >= 4 && r <= 7;
            const QRgb want = selected ? Colors::clHighlight : Colors::clAqua;
            // Off the corner, where the current cell's dotted frame runs.
            const QPoint at = grid->cellRect(c, r).center() + QPoint(0, 3);
            QVERIFY2((look.pixel(at) & 0xFFFFFF) == want,
                     qPrintable(QStringLiteral("cell %1,%2 drawn %3").arg(c).arg(r).arg(look.pixel(at) & 0xFFFFFF, 6, 16)));
        }
}

// A judgement selects its own cell: the range and the drag are over.
void TestWidgets::selectCellEndsARange()
{
    Host host;
    auto *grid = new ScoreGrid(&host.top);
    grid->setGeometry(19, 57, 424, 174);
    host.show();
    QTest::mousePress(grid, Qt::LeftButton, {}, grid->cellRect(2, 2).center());
    QTest::mouseMove(grid, grid->cellRect(4, 4).center());
    QTest::mouseRelease(grid, Qt::LeftButton, {}, grid->cellRect(4, 4).center());
    QCOMPARE(grid->selection(), QRect(2, 2, 3, 3));
    grid->selectCell(8, 9);
    QCOMPARE(grid->selection(), QRect(8, 9, 1, 1));
    QCOMPARE(QPoint(grid->currentCol(), grid->currentRow()), QPoint(8, 9));
}

QTEST_MAIN(TestWidgets)
#include "test_widgets.moc"
