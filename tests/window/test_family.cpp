// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window as a family runs it, in its own locale (CTest runs this under
// ja_JP, en_US, de_DE and C): the clock and the record log's time stamps, the
// clock labels that grow with their text, "つぎ" greyed in auto mode, a range
// dragged in the score grid, and the record log selected and copied. Controls
// are found by their names and used with clicks and keys only.
#include "fixture.h"

#include "drill/texts.h"
#include "ui/colors.h"

#include <QClipboard>
#include <functional>

namespace {

template <typename T> T *find(Window &win, const char *name)
{
    T *w = win.form->findChild<T *>(QLatin1String(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// The date-time text of the fake clock's start (2026-12-15 9:30:00) and of
// 19:30:00 that day, in the locale the test runs in.
QStringList stamps()
{
    const QHash<QString, QStringList> byLocale = {
        {QStringLiteral("ja_JP.UTF-8"), {QStringLiteral("2026/12/15 9:30:00"), QStringLiteral("2026/12/15 19:30:00")}},
        {QStringLiteral("en_US.UTF-8"), {QStringLiteral("12/15/26 9:30:00 AM"), QStringLiteral("12/15/26 7:30:00 PM")}},
        {QStringLiteral("de_DE.UTF-8"), {QStringLiteral("15.12.26 09:30:00"), QStringLiteral("15.12.26 19:30:00")}},
        {QStringLiteral("C"), {QStringLiteral("15 Dec 2026 09:30:00"), QStringLiteral("15 Dec 2026 19:30:00")}},
    };
    return byLocale.value(qEnvironmentVariable("LANG", QStringLiteral("C")));
}

// Waits for the window's clock to tick with the fake clock at `t`.
void tickAt(Window &win, const QDateTime &t)
{
    win.clock.t = t;
    auto *panel7 = find<Panel>(win, "Panel7");
    QTRY_VERIFY_WITH_TIMEOUT(panel7->text() == dateTimeText(t), 3000);
}

QImage look(QWidget *w, const QRect &r) { return w->grab(r).toImage().convertToFormat(QImage::Format_RGB32); }

int countIn(const QImage &image, const std::function<bool(QRgb)> &test)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(image.pixel(x, y));
    return n;
}

} // namespace

class TestFamily : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (stamps().isEmpty())
            QSKIP("run by CTest with LANG set to ja_JP.UTF-8, en_US.UTF-8, de_DE.UTF-8 or C");
    }

    void timeTextsInTheLocale()
    {
        Window win;
        const QDate day(2026, 12, 15);
        tickAt(win, QDateTime(day, QTime(9, 30)));
        auto *panel7 = find<Panel>(win, "Panel7");
        QCOMPARE(panel7->text(), stamps()[0]);
        QCOMPARE(find<LogView>(win, "Memo1")->lines().first(), stamps()[0] + QStringLiteral(" [スタート]"));
        tickAt(win, QDateTime(day, QTime(19, 30)));
        QCOMPARE(panel7->text(), stamps()[1]);
        // Inside the panel's two bevels.
        QVERIFY2(QFontMetrics(panel7->font()).horizontalAdvance(panel7->text()) <= panel7->width() - 4,
                 qPrintable(panel7->text()));
        win.click(find<SpeedButton>(win, "SpeedButton12")); // テスト
        QCOMPARE(find<LogView>(win, "Memo1")->lines().last(), stamps()[1] + QStringLiteral(" [テ開始]"));
    }

    void clockLabelsKeepTheirWholeText_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("run"); // during a test run
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRgb>("color");
        QTest::newRow("Label6 at 13 s") << "Label6" << false << 13 << "0 時間 0 分 13 秒" << Colors::clRed;
        QTest::newRow("Label6 at 10 h 11 min 12 s") << "Label6" << false << 36672 << "10 時間 11 分 12 秒" << Colors::clRed;
        QTest::newRow("Label9 at 10 min 5 s") << "Label9" << true << 605 << "0 時間 10 分 5 秒" << Colors::clBlue;
        QTest::newRow("Label9 at 23 h 59 min 59 s") << "Label9" << true << 86399 << "23 時間 59 分 59 秒"
                                                    << Colors::clBlue;
    }

    void clockLabelsKeepTheirWholeText()
    {
        QFETCH(QString, label);
        QFETCH(bool, run);
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QFETCH(QRgb, color);
        Window win;
        auto *clock = find<Label>(win, qPrintable(label));
        const QRect first = clock->geometry();
        QCOMPARE(first.topLeft(), label == QLatin1String("Label6") ? QPoint(66, 3) : QPoint(66, 16));
        const QDateTime start = win.clock.t;
        if (run)
            win.click(find<SpeedButton>(win, "SpeedButton12")); // テスト
        tickAt(win, start.addSecs(seconds));
        QCOMPARE(clock->text(), text);
        const QFontMetrics fm(clock->font());
        QCOMPARE(clock->pos(), first.topLeft()); // it grows to the right
        QCOMPARE(clock->height(), first.height());
        QVERIFY2(clock->width() >= fm.horizontalAdvance(text),
                 qPrintable(QStringLiteral("%1 wide for %2").arg(clock->width()).arg(fm.horizontalAdvance(text))));
        // The last character, "秒", is drawn in the label's colour.
        const int last = fm.horizontalAdvance(text.right(1));
        const QRect lastChar(clock->x() + fm.horizontalAdvance(text) - last, clock->y(), last, clock->height());
        auto inColour = [color](QRgb c) {
            const int dr = qRed(c) - qRed(color), dg = qGreen(c) - qGreen(color), db = qBlue(c) - qBlue(color);
            return dr * dr + dg * dg + db * db < 90 * 90;
        };
        QVERIFY2(countIn(look(clock->parentWidget(), lastChar), inColour) > 3, "秒 is cut off");
    }

    void nextKeyLooksDisabledInAutoMode()
    {
        Window win;
        auto *next = find<KeyButton>(win, "Button1");
        const QRect inside = next->rect().adjusted(5, 5, -5, -5);
        auto black = [](QRgb c) { return qMax(qRed(c), qMax(qGreen(c), qBlue(c))) < 0x30; };
        auto darkerThanGrey = [](QRgb c) { return qGray(c) < 0x70; };
        auto grey = [](QRgb c) {
            return qAbs(qRed(c) - 0x80) < 0x10 && qAbs(qGreen(c) - 0x80) < 0x10 && qAbs(qBlue(c) - 0x80) < 0x10;
        };
        const QImage enabled = look(next, inside);
        QVERIFY(countIn(enabled, black) > 20);
        auto *autoMode = find<SpeedButton>(win, "SpeedButton10"); // オート
        win.click(autoMode);
        QVERIFY(!next->isEnabled());
        const QImage disabled = look(next, inside);
        QCOMPARE(countIn(disabled, darkerThanGrey), 0);
        QVERIFY(countIn(disabled, grey) > 20);
        win.click(autoMode);
        QVERIFY(next->isEnabled());
        QCOMPARE(look(next, inside), enabled);
    }

    void scoreGridRangeChangesNothingElse()
    {
        Window win;
        win.click(find<SpeedButton>(win, "SpeedButton12")); // テスト: the grid shows
        auto *grid = find<ScoreGrid>(win, "StringGrid1");
        QVERIFY(grid->isVisible());
        auto panels = [&win] {
            QStringList texts;
            for (const char *name : {"Panel1", "Panel2", "Panel3", "Panel4", "Panel5"})
                texts << find<Panel>(win, name)->text();
            return texts;
        };
        const QStringList before = panels();
        const QStringList log = find<LogView>(win, "Memo1")->lines();
        QTest::mousePress(grid, Qt::LeftButton, {}, grid->cellRect(2, 3).center());
        QTest::mouseMove(grid, grid->cellRect(4, 5).center());
        QTest::mouseMove(grid, grid->cellRect(5, 6).center());
        QTest::mouseRelease(grid, Qt::LeftButton, {}, grid->cellRect(5, 6).center());
        QCOMPARE(grid->selection(), QRect(2, 3, 4, 4));
        QCOMPARE(QPoint(grid->currentCol(), grid->currentRow()), QPoint(2, 3));
        QCOMPARE(panels(), before);
        QCOMPARE(find<LogView>(win, "Memo1")->lines(), log);
        // Answering 1 × 1 selects its cell alone.
        win.click(find<KeyButton>(win, "Button4")); // １
        QVERIFY(find<LogView>(win, "Memo1")->lines().last().endsWith(QStringLiteral("○")));
        QCOMPARE(grid->selection(), QRect(1, 1, 1, 1));
    }

    void recordLogSelectedAndCopied()
    {
        Window win;
        auto *memo = find<LogView>(win, "Memo1");
        win.click(find<KeyButton>(win, "Button4")); // １: a record line
        QCOMPARE(memo->lines().size(), 2);
        QApplication::clipboard()->setText(QStringLiteral("before"));
        // Drag over the start line, from its first character to past its
        // end, on the last of the rows it wraps over.
        const QRect start = memo->characterRect(0);
        const QRect end = memo->characterRect(memo->lines().first().size());
        QWidget *area = memo->viewport();
        const QPoint from(start.left() + 1, start.center().y());
        const QPoint to(area->width() - 2, end.center().y());
        QTest::mousePress(area, Qt::LeftButton, {}, from);
        QTest::mouseMove(area, (from + to) / 2);
        QTest::mouseMove(area, to);
        QTest::mouseRelease(area, Qt::LeftButton, {}, to);
        QCOMPARE(memo->selectedText(), memo->lines().first());
        QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), stamps()[0] + QStringLiteral(" [スタート]"));
        QCOMPARE(memo->lines().size(), 2); // copying adds nothing
    }
};

QTEST_MAIN(TestFamily)
#include "test_family.moc"
