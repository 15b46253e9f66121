// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the journal of a child's last six weeks up to a day, for the README's
// screenshots of the report and for trying the report by hand:
//   family_history PATH [YYYY-MM-DD]      (the last day; today when left out)
// Most days one or two sittings; the 7s wrong and slow at first and right
// now, 8 × 7 and 7 × 8 and 6 × 9 still slipping, a テスト run with ×なおし on
// Saturdays, a few days missed; the question shown at start-up answered
// before anything else, so with no time known. The same day gives the same
// file.
#include "historymaker.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimeZone>
#include <cstdio>
#include <random>

namespace {

struct Child {
    HistoryMaker &maker;
    std::mt19937 random;
    QDateTime t;
    int daysAgo = 0;

    // How likely a slip is and how long the child thinks, by fact and by how
    // long ago: the 7s are learnt over the weeks.
    std::pair<int, int> difficulty(int dan, int kake)
    {
        int wrong = 4 + (dan + kake) / 2;
        int ms = 900 + (dan + kake) * 120;
        if (dan == 7 || kake == 7) {
            const int learnt = std::max(0, 42 - daysAgo - 14);
            wrong = std::max(3, 45 - learnt * 2);
            ms = std::max(1500, 5200 - learnt * 150);
        }
        if ((dan == 8 && kake == 7) || (dan == 7 && kake == 8) || (dan == 6 && kake == 9)) {
            wrong = 45;
            ms = 4200;
        }
        return {wrong, ms};
    }

    JournalResult answer(int dan, int kake, JournalMode mode, bool startUp = false)
    {
        const auto [wrongPercent, ms] = difficulty(dan, kake);
        const int spent = ms + int(random() % 1200) - 400;
        const bool wrong = int(random() % 100) < wrongPercent;
        t = t.addMSecs(spent + 700);
        maker.answer(t, dan, kake, QString::number(dan * kake + (wrong ? 1 : 0)),
                     wrong ? JournalResult::Wrong : JournalResult::Right, startUp ? -1 : spent, mode);
        return wrong ? JournalResult::Wrong : JournalResult::Right;
    }

    void practice(int rows)
    {
        // The start-up question first, then a few rows in order.
        answer(1, 1, JournalMode::Free, true);
        for (int i = 0; i < rows; ++i) {
            const int dan = int(random() % 9) + 1;
            for (int kake = 1; kake <= 9; ++kake)
                answer(dan, kake, JournalMode::Free);
        }
    }

    void testWithRedo()
    {
        maker.runBegin(t, JournalMode::Test);
        std::vector<std::pair<int, int>> wrong;
        for (int dan = 1; dan <= 9; ++dan)
            for (int kake = 1; kake <= 9; ++kake)
                if (answer(dan, kake, JournalMode::Test) == JournalResult::Wrong)
                    wrong.push_back({dan, kake});
        while (!wrong.empty()) {
            maker.redoBegin(t.addSecs(2));
            t = t.addSecs(3);
            std::vector<std::pair<int, int>> again;
            for (const auto &[dan, kake] : wrong)
                if (answer(dan, kake, JournalMode::Redo) == JournalResult::Wrong)
                    again.push_back({dan, kake});
            maker.redoEnd(t.addSecs(1));
            wrong = again.size() < wrong.size() ? again : std::vector<std::pair<int, int>>();
        }
        t = t.addSecs(20); // the practice sheet
        maker.runEnd(t);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fputs("usage: family_history PATH [YYYY-MM-DD]\n", stderr);
        return 2;
    }
    const QDate last = args.size() == 3 ? QDate::fromString(args[2], Qt::ISODate) : QDate::currentDate();
    if (!last.isValid()) {
        std::fputs("family_history: the day is not YYYY-MM-DD\n", stderr);
        return 2;
    }
    QFile::remove(args[1]);
    HistoryMaker maker(args[1]);
    Child child{maker, std::mt19937(7), QDateTime(), 0};
    const QTimeZone japan(9 * 3600);
    for (int ago = 41; ago >= 0; --ago) {
        const QDate day = last.addDays(-ago);
        // A few days missed, but not the last week.
        if (ago > 6 && (ago % 9 == 4 || ago % 13 == 7))
            continue;
        child.daysAgo = ago;
        const int sittings = day.dayOfWeek() == 7 ? 2 : 1;
        for (int s = 0; s < sittings; ++s) {
            child.t = QDateTime(day, QTime(s ? 10 : 17, int(child.random() % 40)), japan);
            maker.sessionStart(child.t);
            child.practice(day.dayOfWeek() == 6 ? 1 : 3 + int(child.random() % 4));
            if (day.dayOfWeek() == 6)
                child.testWithRedo();
            maker.sessionEnd(child.t.addSecs(30));
        }
    }
    return maker.commit() ? 0 : 1;
}
