// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader says of the drill: words a Japanese voice can say.
#include "drill/spoken.h"
#include "facts/def99.h"

#include <QTest>

// Compares what the spoken functions say with the exact wording expected, then checks that a voice
// can say it. Qt Test runs texts_data() and elapsed_data() first and calls texts() and elapsed()
// once for each of their rows. everyTextIsSayable() expects no particular wording: it gathers
// texts for all 81 facts and many run times and passes each through unsayable(), which returns the
// characters it refuses. A fact goes by the number (a - 1) * 9 + b for a times b, so 7 times 8 is
// 62.
class TestSpoken : public QObject {
    Q_OBJECT

    // espeak-ng's Japanese voice says kana and ASCII digits; it says nothing
    // for full-width digits, ×, ○ or ◎, and "Chinese letter" for a kanji.
    static QString unsayable(const QString &text)
    {
        QString found;
        for (const QChar c : text) {
            const ushort u = c.unicode();
            const bool kana = u >= 0x3041 && u <= 0x30FF;
            // The kana range holds hiragana and katakana, the long-vowel bar U+30FC included.
            // Blanks of both widths, 、 and 。 pass too; Latin letters and the colon do not, so the
            // caption 9:30 AM would fail here.
            const bool sayable = kana || (u >= '0' && u <= '9') || u == ' ' || u == 0x3000 || u == 0x3001
                || u == 0x3002;
            if (!sayable)
                found += c;
        }
        return found;
    }

private slots:
    void texts_data()
    {
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("expected");
        QTest::newRow("question with its reading") << spokenQuestion(12, true) << "2 かける 3。 にさんが";
        // 56 has two digits, so the reading しちは takes no が, unlike にさんが for 6.
        QTest::newRow("question without ga") << spokenQuestion(62, true) << "7 かける 8。 しちは";
        QTest::newRow("question, readings hidden") << spokenQuestion(62, false) << "7 かける 8";
        QTest::newRow("right: the product's reading") << spokenJudgement(62, true) << "まる、ごじゅうろく";
        QTest::newRow("wrong") << spokenJudgement(62, false) << "ばつ";
        QTest::newRow("answer shown") << spokenAnswer(12) << "こたえ、6。 にさんが ろく";
        QTest::newRow("test begins") << spokenRunBegan(RunKind::Test) << "テスト はじめ";
        QTest::newRow("random test begins") << spokenRunBegan(RunKind::Random) << "ランダム テスト はじめ";
        // 192000 ms is 192 s, so 3 minutes and 12 seconds; the hours are zero and stay unsaid.
        QTest::newRow("test ends with its time") << spokenRunEnded(192000) << "テスト おわり、3 ぷん 12 びょう";
        QTest::newRow("redo begins") << spokenRedoBegan() << "ばつなおし はじめ";
        // An ideographic blank, U+3000, parts the fact from its status, and an ASCII one the
        // question from its product; QCOMPARE tells the two apart.
        QTest::newRow("cell right at once") << spokenCell(62, stOK) << "しちは ごじゅうろく　にじゅうまる";
        QTest::newRow("cell not answered") << spokenCell(1, stNone) << "いんいちが いち　まだ";
        QTest::newRow("cell answer shown") << spokenCell(81, stHint) << "くく はちじゅういち　しかく";
        QTest::newRow("cell right in the redo") << spokenCell(14, stRtyOK) << "にご じゅう　まる";
        QTest::newRow("nothing to redo, and why") << spokenNothingToRedo()
                                                  << "ばつなおしは できません。 なおす もんだいが ありません。 "
                                                     "テストか ランダムで こたえてから おしてね";
        QTest::newRow("practice sheet") << spokenSheet({questionOf(3, 4), questionOf(7, 8)})
                                        << "れんしゅうする くくは 2つ。 1、3 かける 4。 2、7 かける 8";
        QTest::newRow("practice sheet, empty") << spokenSheet({}) << "れんしゅうする くくは ありません";
        // Captions that change, as the window draws them.
        QTest::newRow("caption: clock") << spokenCaption(QStringLiteral("1 時間 25 分 3 秒"))
                                        << "1 じかん 25 ふん 3 びょう";
        QTest::newRow("caption: right mark") << spokenCaption(QStringLiteral("○")) << "まる";
        QTest::newRow("caption: wrong mark") << spokenCaption(QStringLiteral("×")) << "ばつ";
        QTest::newRow("caption: full-width digits") << spokenCaption(QStringLiteral("１２３４５６７８９０ の段"))
                                                    << "1234567890 のだん";
        QTest::newRow("caption: a narrow no-break space") << spokenCaption(QStringLiteral("9:30\u202FAM"))
                                                          << "9:30 AM";
    }
    void texts()
    {
        QFETCH(QString, said);
        QFETCH(QString, expected);
        QCOMPARE(said, expected);
    }

    void elapsed_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("said");
        // The column holds qint64 and Qt Test rejects a value of another type, hence the cast on
        // each number.
        QTest::newRow("nothing") << qint64(0) << "0 びょう";
        QTest::newRow("59.999 s: whole seconds") << qint64(59999) << "59 びょう";
        QTest::newRow("one minute: いっぷん") << qint64(61000) << "1 ぷん 1 びょう";
        QTest::newRow("two minutes: にふん") << qint64(120000) << "2 ふん 0 びょう";
        QTest::newRow("ten minutes: じゅっぷん") << qint64(600000) << "10 ぷん 0 びょう";
        // 3605 s is 1 h 0 min 5 s. Zero minutes are said after an hour, but left out when there is
        // none, as in the row for 0 ms.
        QTest::newRow("an hour: minutes said too") << qint64(3605000) << "1 じかん 0 ぷん 5 びょう";
        // 90120 s less a day of 86400 s leaves 3720 s, which is 1 h 2 min.
        QTest::newRow("25 h 2 min: whole days dropped") << qint64(90120000) << "1 じかん 2 ふん 0 びょう";
        QTest::newRow("clock set back: the size") << qint64(-75000) << "1 ぷん 15 びょう";
    }
    void elapsed()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, said);
        QCOMPARE(spokenElapsed(ms), said);
    }

    // Nothing a voice cannot say, for every fact, status and time.
    void everyTextIsSayable()
    {
        QStringList texts;
        for (int q = 1; q <= 81; ++q) {
            texts << spokenQuestion(q, true) << spokenJudgement(q, true) << spokenJudgement(q, false)
                  << spokenAnswer(q);
            // Statuses are walked by number, so a new one placed after stRtyNG goes unchecked
            // until this bound moves.
            for (int s = stNone; s <= stRtyNG; ++s)
                texts << spokenCell(q, s);
        }
        // Two hours in steps of 7 s: 7 shares no factor with 60, so each seconds value from 0 to
        // 59 turns up, and each minute is hit at least eight times.
        for (qint64 s = 0; s < 2 * 3600; s += 7)
            texts << spokenRunEnded(s * 1000);
        texts << spokenRunBegan(RunKind::Test) << spokenRunBegan(RunKind::Random) << spokenRedoBegan();
        texts << spokenNothingToRedo();
        QList<int> all;
        for (int q = 1; q <= 81; ++q)
            all << q;
        texts << spokenSheet(all);
        for (const QString &text : texts)
            QVERIFY2(unsayable(text).isEmpty(), qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(TestSpoken)
#include "test_spoken.moc"
