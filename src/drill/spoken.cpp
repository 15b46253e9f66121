// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drill/spoken.h"

#include "facts/def99.h"

#include <cstdlib>

namespace {

// Builds the Japanese phrases for a voice to say: questions, judgements, run and redo messages,
// times, statuses and practice sheets. Fact texts come from the Kuku99 table by question number,
// and the larger phrases are put together from the smaller ones. The functions keep no state and
// only return text; q is used as an index unchecked, so it must be valid.
QString reading(int q)
{
    return QString::fromUtf8(Kuku99[q].yomi1) + QString::fromUtf8(Kuku99[q].yomi2);
}

// The whole fact as it is recited: "にさんが ろく".
QString recited(int q)
{
    return reading(q) + QLatin1Char(' ') + QString::fromUtf8(Kuku99[q].yomi3);
}

} // namespace

QString spokenQuestion(int q, bool withReading)
{
    QString text = QLatin1String(Kuku99[q].dan) + QStringLiteral(" かける ") + QLatin1String(Kuku99[q].kake);
    if (withReading)
        text += QStringLiteral("。 ") + reading(q);
    return text;
}

QString spokenJudgement(int q, bool right)
{
    // A wrong answer gets the mark alone, so the product is not given away.
    if (!right)
        return QStringLiteral("ばつ");
    return QStringLiteral("まる、") + QString::fromUtf8(Kuku99[q].yomi3);
}

QString spokenAnswer(int q)
{
    // Not "こたえは": a voice reads the particle は as "ha".
    return QStringLiteral("こたえ、") + QLatin1String(Kuku99[q].kotae) + QStringLiteral("。 ") + recited(q);
}

QString spokenRunBegan(RunKind kind)
{
    return kind == RunKind::Random ? QStringLiteral("ランダム テスト はじめ") : QStringLiteral("テスト はじめ");
}

QString spokenRunEnded(qint64 ms)
{
    return QStringLiteral("テスト おわり、") + spokenElapsed(ms);
}

QString spokenRedoBegan()
{
    return QStringLiteral("ばつなおし はじめ");
}

QString spokenNothingToRedo()
{
    return QStringLiteral("ばつなおしは できません。 なおす もんだいが ありません。 "
                          "テストか ランダムで こたえてから おしてね");
}

QString spokenElapsed(qint64 ms)
{
    // The sign is dropped and whole days are cut off. 3725000 ms gives 1 hour, 62 % 60 = 2 minutes
    // and 5 seconds.
    const qint64 t = std::llabs(ms) % 86400000;
    const qint64 hours = t / 3600000;
    const qint64 minutes = (t / 60000) % 60;
    const qint64 seconds = (t % 60000) / 1000;
    QString text;
    if (hours > 0)
        text += QString::number(hours) + QStringLiteral(" じかん ");
    if (hours > 0 || minutes > 0) {
        // いっぷん, にふん, さんぷん, よんぷん, ごふん, ろっぷん, ななふん,
        // はっぷん, きゅうふん, じゅっぷん.
        static const bool pun[10] = {true, true, false, true, true, false, true, false, true, false};
        // The last digit picks the sound: 13 looks up entry 3 and takes ぷん, 12 looks up entry 2
        // and takes ふん.
        text += QString::number(minutes) + (pun[minutes % 10] ? QStringLiteral(" ぷん ") : QStringLiteral(" ふん "));
    }
    return text + QString::number(seconds) + QStringLiteral(" びょう");
}

QString spokenStatus(int status)
{
    // The marks of MarkStr, by status code.
    static const char *const words[8] = {"まだ",   "にじゅうまる", "さんかく", "しかく",
                                         "ばつ",   "まる",         "さんかく", "ばつ"};
    // A code outside 0..7 gives an empty text instead of reading past the table.
    return status >= 0 && status < 8 ? QString::fromUtf8(words[status]) : QString();
}

QString spokenCell(int q, int status)
{
    return recited(q) + QStringLiteral("　") + spokenStatus(status);
}

QString spokenCaption(const QString &shown)
{
    static const struct {
        const char *shown;
        const char *said;
    } words[] = {{"時間", "じかん"}, {"分", "ふん"}, {"秒", "びょう"}, {"段", "だん"},
                 {"○", "まる"},      {"◎", "にじゅうまる"}, {"△", "さんかく"}, {"□", "しかく"},
                 {"■", "しかく"},    {"×", "ばつ"}, {"＝", "は"}};
    QString text;
    text.reserve(shown.size());
    for (const QChar c : shown) {
        // Full-width digits become ASCII ones (３, 0xFF13, gives 3), and line breaks and other
        // white space become a plain space; the ideographic space 0x3000 is kept.
        const char16_t u = c.unicode();
        if (u >= 0xFF10 && u <= 0xFF19)
            text += QChar(u - 0xFF10 + '0');
        else if (c.isSpace() && u != 0x3000)
            text += QLatin1Char(' ');
        else
            text += c;
    }
    // No replacement contains a text that another entry looks for, so the order of the table does
    // not change the result.
    for (const auto &w : words)
        text.replace(QString::fromUtf8(w.shown), QString::fromUtf8(w.said));
    return text;
}

QString spokenSheet(const QList<int> &facts)
{
    if (facts.isEmpty())
        return QStringLiteral("れんしゅうする くくは ありません");
    QString text = QStringLiteral("れんしゅうする くくは %1つ").arg(facts.size());
    // Items are numbered from 1, and the reading is left out of each question.
    for (int i = 0; i < facts.size(); ++i)
        text += QStringLiteral("。 %1、").arg(i + 1) + spokenQuestion(facts[i], false);
    return text;
}
