// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Makes a class folder to look at: 25 children with Japanese names in kana
// and kanji, each practising over the last eight weeks up to today, some
// quick, some slow, each with facts of their own that stay hard; and one
// damaged file. For the README's screenshot of the class view and for trying
// the class view by hand:
//   make_demo_class FOLDER [--long-name]
// --long-name adds a child whose name is 248 characters long (with
// ".sqlite" as long as a file name can be).
#include "historymaker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <cstdio>
#include <random>

namespace {

// One name with its reading in brackets, as the class list has it.
const char *const Names[] = {"あおい", "健太", "さくら", "直樹", "ゆい", "和也", "はると", "智子", "こうき",
                             "優子", "そうた", "真央", "りく", "翔太", "ひなた", "一郎", "めい", "湊",
                             "ゆうと", "花子", "たくみ", "誠", "みお", "隼人", "結衣（ゆい）"};

// The facts most children find hard, from the rows of 6, 7 and 8.
bool classicHard(int dan, int kake)
{
    const int a = qMin(dan, kake), b = qMax(dan, kake);
    return (a == 6 && b >= 7) || (a == 7 && b >= 7) || (a == 8 && b >= 8) || (a == 4 && b == 7);
}

void makeChild(const QString &path, int child, const QDate &today)
{
    std::mt19937 random(quint32(child * 7919 + 13));
    const QTimeZone japan(9 * 3600);
    const double skill = 0.72 + 0.25 * double(random() % 100) / 100.0; // share right at first
    const int speed = 700 + int(random() % 1300);                      // ms for an easy fact
    // Two or three facts that stay hard for this child.
    int own[3];
    for (int &f : own)
        f = int(random() % 81);
    HistoryMaker m(path);
    const QDate first = today.addDays(-55);
    for (QDate day = first; day <= today; day = day.addDays(1)) {
        const double progress = double(first.daysTo(day)) / 55.0;
        if (random() % 100 < 35)
            continue; // not every day
        QDateTime t(day, QTime(16 + int(random() % 3), int(random() % 60)), japan);
        if (day == today && t.time() > QTime(15, 0))
            t.setTime(QTime(8, int(random() % 30)));
        m.sessionStart(t);
        const int answers = 20 + int(random() % 50);
        for (int i = 0; i < answers; ++i) {
            const int dan = int(random() % 9) + 1, kake = int(random() % 9) + 1;
            const int fact = (dan - 1) * 9 + kake - 1;
            const bool hard = classicHard(dan, kake) || fact == own[0] || fact == own[1] || fact == own[2];
            double p = skill + (1.0 - skill) * progress * 0.8;
            if (hard)
                p -= 0.25 * (1.0 - progress * 0.5);
            const bool right = double(random() % 1000) / 1000.0 < p;
            const int ms = speed + dan * 60 + (hard ? 1500 : 0) + int(random() % 800) - int(progress * 400);
            t = t.addMSecs(ms + 900);
            m.answer(t, dan, kake, QString::number(right ? dan * kake : dan * kake + 1),
                     right ? JournalResult::Right : JournalResult::Wrong, ms, JournalMode::Free);
        }
        m.sessionEnd(t.addSecs(3));
    }
    m.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fputs("usage: make_demo_class FOLDER [--long-name]\n", stderr);
        return 2;
    }
    const QDir folder(args[0]);
    QDir().mkpath(folder.path());
    const QDate today = QDate::currentDate();
    int child = 0;
    for (const char *name : Names)
        makeChild(folder.filePath(QString::fromUtf8(name) + QStringLiteral(".sqlite")), child++, today);
    if (args.contains(QStringLiteral("--long-name"))) {
        // Made under a short name and then renamed, as a copy would be: SQLite
        // cannot make its side files beside a name this long.
        const QString made = folder.filePath(QStringLiteral("long.sqlite"));
        makeChild(made, child++, today);
        QFile::rename(made, folder.filePath(QStringLiteral("hanako-").repeated(36).left(248) + QStringLiteral(".sqlite")));
    }
    // A journal that was cut short on a full USB stick.
    QFile damaged(folder.filePath(QStringLiteral("じろう.sqlite")));
    if (damaged.open(QIODevice::WriteOnly))
        damaged.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\x5a'));
    return 0;
}
