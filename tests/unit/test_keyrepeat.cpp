// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Held keys: of the repeats made while an earlier key was still being handled,
// only one is acted on; repeats made while the window was idle all are.
#include "ui/keyrepeat.h"

#include <QTest>

class TestKeyRepeat : public QObject {
    Q_OBJECT
private slots:
    void heldKey_data();
    void heldKey();
};

// A key held from time 0 to `heldFor` ms, repeating every 40 ms after 500 ms,
// each key taking `handling` ms to handle. The window system's clock runs
// 10,000 ms ahead of ours.
void TestKeyRepeat::heldKey_data()
{
    QTest::addColumn<int>("handling");
    QTest::addColumn<int>("heldFor");
    QTest::addColumn<int>("actedOn");
    QTest::addColumn<int>("doneAt"); // when the last key acted on was handled

    // Idle: every repeat counts, as in any text box.
    QTest::newRow("quick handling, every repeat acted on") << 5 << 3000 << 64 << 2985;
    // Auto mode: 1.2 s for each judgement; one repeat stands for all made
    // during a judgement, so letting go ends it all one judgement later.
    QTest::newRow("auto mode, held 3 s") << 1200 << 3000 << 4 << 4800;
    QTest::newRow("auto mode, held 0.4 s: no repeat at all") << 1200 << 400 << 1 << 1200;
    QTest::newRow("auto mode, held 10 s") << 1200 << 10000 << 10 << 12000;
}

void TestKeyRepeat::heldKey()
{
    QFETCH(int, handling);
    QFETCH(int, heldFor);
    QFETCH(int, actedOn);
    QFETCH(int, doneAt);
    const qint64 ahead = 10000;
    // The events in the order they were made: the press, then the repeats.
    QList<qint64> made{0};
    for (qint64 t = 500; t < heldFor; t += 40)
        made << t;
    KeyRepeat repeats;
    qint64 now = 0; // our clock: one event at a time, each when the last is done
    int acted = 0;
    qint64 done = 0;
    for (int i = 0; i < made.size(); ++i) {
        now = qMax(now, made[i]);
        if (!repeats.accept(i > 0, made[i] + ahead, now))
            continue;
        ++acted;
        now += handling;
        done = now;
        repeats.handled(now);
    }
    QCOMPARE(acted, actedOn);
    QCOMPARE(done, qint64(doneAt));
}

QTEST_MAIN(TestKeyRepeat)
#include "test_keyrepeat.moc"
