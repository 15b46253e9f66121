// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The report windows on the offscreen platform (a 1366 × 768 screen), against
// journals made for the test: what 「いま」 and the periods show in the grid,
// the trend of each row, the weak facts, the charts with their dates, time on
// task and the session list, for known answers; a run with its redos as the
// drill records them; answers whose time is not known; the choice of period;
// printing, the print preview, saving as PDF (its text read back with
// pdftotext) and PNG; a save dialog pointed at a journal; Qt's dialogs in
// Japanese; a missing or damaged journal.
#include "historymaker.h"
#include "journal/schema.h"
#include "platform/qttranslations.h"
#include "classroom/classroommodel.h"
#include "report/calendar.h"
#include "classroom/classroomwindow.h"
#include "classroom/frozencolumnview.h"
#include "report/daycharts.h"
#include "report/factgrid.h"
#include "report/filemenu.h"
#include "report/periodchooser.h"
#include "report/reportwindow.h"
#include "report/sessionmodel.h"
#include "testfiles.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QBarSet>
#include <QCategoryAxis>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QTreeView>
#include <functional>

namespace {

const QTimeZone Jst(9 * 3600);
const QDate Today(2026, 12, 15);

QDateTime at(int day, int hour, int minute = 0, int second = 0, int month = 12)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute, second), Jst);
}

// One child's fortnight, 1 to 15 December:
//   1 Dec: 2 x 2 twice, right, 1.0 s (nothing else that day)
//   every day 10 to 15 Dec, one session:
//     3 x 4 right in 1.5 s                       -> quick
//     7 x 8 right in 2.0 s on even days, wrong in 6.0 s on odd days -> not known
//     9 x 6 right in 5.0 s                       -> slow
//   15 Dec: a test run of 1 x 1 .. 1 x 3, all right in 0.8 s
void makeFortnight(const QString &path)
{
    HistoryMaker m(path);
    QVERIFY(m.ok());
    m.sessionStart(at(1, 17));
    m.answer(at(1, 17, 0, 10), 2, 2, QStringLiteral("4"), JournalResult::Right, 1000, JournalMode::Free);
    m.answer(at(1, 17, 0, 20), 2, 2, QStringLiteral("4"), JournalResult::Right, 1000, JournalMode::Free);
    m.sessionEnd(at(1, 17, 5));
    for (int day = 10; day <= 15; ++day) {
        m.sessionStart(at(day, 18));
        m.answer(at(day, 18, 1), 3, 4, QStringLiteral("12"), JournalResult::Right, 1500, JournalMode::Free);
        const bool even = day % 2 == 0;
        m.answer(at(day, 18, 2), 7, 8, even ? QStringLiteral("56") : QStringLiteral("54"),
                 even ? JournalResult::Right : JournalResult::Wrong, even ? 2000 : 6000, JournalMode::Free);
        m.answer(at(day, 18, 3), 9, 6, QStringLiteral("54"), JournalResult::Right, 5000, JournalMode::Free);
        if (day == 15) {
            m.runBegin(at(day, 18, 10), JournalMode::Test);
            for (int kake = 1; kake <= 3; ++kake)
                m.answer(at(day, 18, 10, kake), 1, kake, QString::number(kake), JournalResult::Right, 800,
                         JournalMode::Test);
            m.runEnd(at(day, 18, 11));
        }
        m.sessionEnd(at(day, 18, 20));
    }
    QVERIFY(m.commit());
}

// A child who got the 7s wrong in November (20 to 24 Nov, every 7 × k once a
// day, 5.0 s) and right since (10 to 14 Dec, 1.2 s).
void makeImproving(const QString &path)
{
    HistoryMaker m(path);
    QVERIFY(m.ok());
    const auto days = [&](int month, int first, bool right) {
        for (int day = first; day < first + 5; ++day) {
            m.sessionStart(at(day, 17, 0, 0, month));
            for (int kake = 1; kake <= 9; ++kake)
                m.answer(at(day, 17, 1, kake, month), 7, kake, QString::number(7 * kake + (right ? 0 : 1)),
                         right ? JournalResult::Right : JournalResult::Wrong, right ? 1200 : 5000, JournalMode::Free);
            m.sessionEnd(at(day, 17, 5, 0, month));
        }
    };
    days(11, 20, false);
    days(12, 10, true);
    QVERIFY(m.commit());
}

// As the drill records a テスト run followed by ×なおし (15 Dec, 9:00): the
// run's 81 answers (4 × 6, 5 × 5 and 7 × 5 wrong, 1.0 s each), the redo begun
// while the run goes on (those three again, 5 × 5 wrong again), the redo once
// more (5 × 5 right), its end, then the run's end after the practice sheet.
void makeRunWithRedos(const QString &path)
{
    HistoryMaker m(path);
    QVERIFY(m.ok());
    m.sessionStart(at(15, 9));
    m.runBegin(at(15, 9, 0, 5), JournalMode::Test);
    QDateTime t = at(15, 9, 0, 6);
    for (int q = 0; q < 81; ++q, t = t.addSecs(2)) {
        const int dan = q / 9 + 1, kake = q % 9 + 1;
        const bool wrong = q == 40 || q == 32 || q == 58;
        m.answer(t, dan, kake, QString::number(dan * kake + (wrong ? 1 : 0)),
                 wrong ? JournalResult::Wrong : JournalResult::Right, 1000, JournalMode::Test);
    }
    m.redoBegin(at(15, 9, 3, 0));
    m.answer(at(15, 9, 3, 2), 4, 6, QStringLiteral("24"), JournalResult::Right, 2000, JournalMode::Redo);
    m.answer(at(15, 9, 3, 5), 5, 5, QStringLiteral("20"), JournalResult::Wrong, 2500, JournalMode::Redo);
    m.answer(at(15, 9, 3, 9), 7, 5, QStringLiteral("35"), JournalResult::Right, 3000, JournalMode::Redo);
    m.redoEnd(at(15, 9, 3, 30));
    m.redoBegin(at(15, 9, 3, 31));
    m.answer(at(15, 9, 3, 35), 5, 5, QStringLiteral("25"), JournalResult::Right, 2500, JournalMode::Redo);
    m.redoEnd(at(15, 9, 3, 40));
    m.runEnd(at(15, 9, 3, 41));
    m.sessionEnd(at(15, 9, 5));
    QVERIFY(m.commit());
}

// Five sessions, 11 to 15 Dec, each beginning with the question shown at
// start-up, 1 × 1, answered before any other action: its time is not known.
// Then 1 × 2 in 1.5 s and 1 × 3 in 1.8 s.
void makeStartUpQuestions(const QString &path)
{
    HistoryMaker m(path);
    QVERIFY(m.ok());
    for (int day = 11; day <= 15; ++day) {
        m.sessionStart(at(day, 8));
        m.answer(at(day, 8, 0, 9), 1, 1, QStringLiteral("1"), JournalResult::Right, -1, JournalMode::Free);
        m.answer(at(day, 8, 0, 12), 1, 2, QStringLiteral("2"), JournalResult::Right, 1500, JournalMode::Free);
        m.answer(at(day, 8, 0, 15), 1, 3, QStringLiteral("3"), JournalResult::Right, 1800, JournalMode::Free);
        m.sessionEnd(at(day, 8, 1));
    }
    QVERIFY(m.commit());
}

// A journal of `rightOf7` right and `wrongOf7` wrong answers of 7 x 7 on 15 Dec.
void makeChild(const QString &path, int rightOf7, int wrongOf7, int ms)
{
    HistoryMaker m(path);
    QVERIFY(m.ok());
    m.sessionStart(at(15, 9));
    for (int i = 0; i < rightOf7 + wrongOf7; ++i)
        m.answer(at(15, 9, 1, i), 7, 7, QStringLiteral("49"), i < rightOf7 ? JournalResult::Right : JournalResult::Wrong,
                 ms, JournalMode::Free);
    m.sessionEnd(at(15, 9, 30));
}

QString cellText(FactGrid *grid, int dan, int kake) { return grid->item(dan - 1, kake - 1)->text(); }
int cellLevel(FactGrid *grid, int dan, int kake)
{
    return grid->item(dan - 1, kake - 1)->data(FactGrid::LevelRole).toInt();
}

QStringList listTexts(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QStringList rowTexts(const QAbstractItemModel *m, int row, const QModelIndex &parent = QModelIndex())
{
    QStringList out;
    for (int c = 0; c < m->columnCount(parent); ++c)
        out << m->index(row, c, parent).data().toString();
    return out;
}

void choose(PeriodChooser *p, PeriodChooser::Choice choice)
{
    // As a parent does it: through the choice box.
    p->choiceBox()->setCurrentIndex(p->choiceBox()->findData(int(choice)));
}

// Answers the modal dialogs that `action` opens, one after the other, with
// `answer`, which returns true once it has answered a dialog. What it does to
// a dialog should be queued (Qt::QueuedConnection): a dialog it opens in turn
// is then answered too.
void withDialogs(const std::function<void()> &action, const std::function<bool(QWidget *)> &answer)
{
    QTimer timer;
    // Each dialog is answered once: a file dialog is the modal one again for
    // a moment after its "replace it?" box has closed, before it closes itself.
    QList<QPointer<QWidget>> answered;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && w->isVisible() && !answered.contains(w) && answer(w))
            answered << w;
    });
    timer.start(20);
    action();
}

} // namespace

class TestReportWindow : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString fortnight_;

    std::unique_ptr<ReportWindow> open(const QString &path,
                                       PeriodChooser::Choice choice = PeriodChooser::Now)
    {
        auto w = std::make_unique<ReportWindow>(readHistory(path));
        w->periodChooser()->setToday(Today);
        if (choice != PeriodChooser::Now)
            choose(w->periodChooser(), choice);
        w->show();
        return w;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(installJapaneseQtTexts(*qApp));
        fortnight_ = dir_.filePath(QStringLiteral("taro.sqlite"));
        makeFortnight(fortnight_);
        QStandardPaths::setTestModeEnabled(true);
        // As the report program offers the class view in its windows.
        setClassFolderOpener(openClassFolder);
    }

    void titleAndHeading();
    void opensOnNow();
    void gridShowsEachFact_data();
    void gridShowsEachFact();
    void rulesSaidOnScreen();
    void headline();
    void nowAgainstTwoWeeksBefore();
    void comparisonByFact();
    void weakFacts();
    void periodChoice_data();
    void periodChoice();
    void fromAfterToIsRefused();
    void dateBoxesSpanEveryAnswer();
    void chartsHaveADayEach_data();
    void chartsHaveADayEach();
    void timeOnTask();
    void sessionsNewestFirst();
    void runWithRedos();
    void startUpQuestionWithoutTime();
    void savePdfAndPng();
    void sessionsOverPages();
    void printPreview();
    void saveDialogRefusesAJournal();
    void printingIntoAJournalIsRefused_data();
    void printingIntoAJournalIsRefused();
    void japaneseDialogs();
    void fitsTheScreen();
    void noJournalYet();
    void damagedJournal();
    void everyNameIsSpoken();
    void keyboardReachesTheReport();
    void csvFromTheWindow();
    void classFolderFromTheWindow();
    void saveDialogInTheDocumentsFolder();
    void childPagesFromTheClassWindow();
    void drillDownFitsTheScreen();
};

void TestReportWindow::titleAndHeading()
{
    auto w = open(fortnight_, PeriodChooser::All);
    QCOMPARE(w->windowTitle(), QStringLiteral("taroの九九のきろく"));
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("heading"))->text(), QStringLiteral("taroの九九のきろく"));
    // A line break between the days and the figures, none inside a date.
    QCOMPARE(w->summaryLabel()->text(), QStringLiteral("2026年12月1日（火）〜2026年12月15日（火）\n答えた回数 23回、"
                                                       "正解 87%、答えるまでの時間 2.0秒"));
    // A journal of the program's own, named after its number, has no child's name.
    QTemporaryDir other;
    QVERIFY(QFile::copy(fortnight_, other.filePath(QStringLiteral("journal-3.sqlite"))));
    auto own = open(other.filePath(QStringLiteral("journal-3.sqlite")));
    QCOMPARE(own->windowTitle(), QStringLiteral("九九のきろく"));
}

// Each fact by its last five answers, and the last two weeks below.
void TestReportWindow::opensOnNow()
{
    auto w = open(fortnight_);
    PeriodChooser *p = w->periodChooser();
    QCOMPARE(p->choiceBox()->currentText(), QStringLiteral("いま"));
    QCOMPARE(p->fromBox()->date(), QDate(2026, 12, 2));
    QCOMPARE(p->toBox()->date(), Today);
    QVERIFY(!p->fromBox()->isEnabled());
    QCOMPARE(w->summaryLabel()->text(), QStringLiteral("いまのようす（それぞれの九九のさいごの5回）　正解 85%、"
                                                       "答えるまでの時間 1.8秒\nグラフと練習したときは "
                                                       "12月2日（水）〜12月15日（火）"));
    QCOMPARE(w->sessionList()->model()->rowCount(), 6); // 10 to 15 Dec
}

void TestReportWindow::gridShowsEachFact_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("dan");
    QTest::addColumn<int>("kake");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("level");
    const int now = PeriodChooser::Now, all = PeriodChooser::All, week = PeriodChooser::Last7Days;
    QTest::newRow("now: 3x4 quick") << now << 3 << 4 << "◎ 5/5\n1.5秒" << int(Level::Quick);
    QTest::newRow("now: 7x8 three of its last five wrong") << now << 7 << 8 << "△ 2/5\n6.0秒" << int(Level::NotKnown);
    QTest::newRow("now: 9x6 slow") << now << 9 << 6 << "○ 5/5\n5.0秒" << int(Level::Slow);
    QTest::newRow("now: 2x2 twice on the first day, too few") << now << 2 << 2 << "2/2\n1.0秒" << int(Level::TooFew);
    QTest::newRow("now: 1x2 once, in the test run: too few, not ◎") << now << 1 << 2 << "1/1\n0.8秒" << int(Level::TooFew);
    QTest::newRow("now: 6x7 never answered") << now << 6 << 7 << "" << int(Level::None);
    QTest::newRow("all: the same picture, every answer up to today") << all << 7 << 8 << "△ 2/5\n6.0秒" << int(Level::NotKnown);
    QTest::newRow("all: 2x2") << all << 2 << 2 << "2/2\n1.0秒" << int(Level::TooFew);
    QTest::newRow("the last 7 days: 3x4 by its five answers from 11 Dec") << week << 3 << 4 << "◎ 5/5\n1.5秒" << int(Level::Quick);
    QTest::newRow("the last 7 days: 2x2 of 1 Dec is not in it") << week << 2 << 2 << "" << int(Level::None);
}

void TestReportWindow::gridShowsEachFact()
{
    QFETCH(int, choice);
    QFETCH(int, dan);
    QFETCH(int, kake);
    QFETCH(QString, text);
    QFETCH(int, level);
    auto w = open(fortnight_, PeriodChooser::Choice(choice));
    QCOMPARE(cellText(w->grid(), dan, kake), text);
    QCOMPARE(cellLevel(w->grid(), dan, kake), level);
    QCOMPARE(w->grid()->verticalHeaderItem(dan - 1)->text(), QStringLiteral("%1の段").arg(dan));
    QCOMPARE(w->grid()->horizontalHeaderItem(kake - 1)->text(), QStringLiteral("×%1").arg(kake));
}

// One rule for the marks, said on the page; the table says which answers it
// is of, and the parts that do not follow the period say so.
void TestReportWindow::rulesSaidOnScreen()
{
    auto w = open(fortnight_);
    const auto label = [&](const char *name) { return w->findChild<QLabel *>(QLatin1String(name))->text(); };
    QCOMPARE(label("levelRule"),
             QStringLiteral("それぞれの九九を、さいごの5回の答えで見ます。◎ すらすら：4回以上正解で、答えるまでの時間（中央値）が"
                            "3秒以内。○ ゆっくり：4回以上正解で、3秒より長い。△ まだあやふや：正解でないのが2回以上。"
                            "まだたりない：答えが5回より少ない。にがて：△ と ○"));
    QCOMPARE(label("tableNote"), QStringLiteral("これまでのすべての答えから"));
    QVERIFY(label("legend").contains(QStringLiteral("まだたりない")));
    QVERIFY(label("trendNote").contains(QStringLiteral("14日前→いま")));
    QVERIFY(label("practice").contains(QStringLiteral("（えらんだ期間にかかわらず）")));
    QVERIFY(label("practice").contains(QStringLiteral("問題が画面に出ていて答えるまでの時間の合計")));
    choose(w->periodChooser(), PeriodChooser::Last30Days);
    QCOMPARE(label("tableNote"), QStringLiteral("11月16日（月）〜12月15日（火）の答えだけから"));
    QVERIFY(label("trendNote").contains(QStringLiteral("どちらも えらんだ期間の答えだけから")));
    // A week is too short to look two weeks back within it: said, not shown.
    choose(w->periodChooser(), PeriodChooser::Last7Days);
    QCOMPARE(label("trendNote"), QStringLiteral("えらんだ期間が15日より短いので、14日前とはくらべられません"));
    QVERIFY(w->trendList()->isHidden());
}

// The headline: すらすら of 81 against a week before, week by week, the
// other levels, and one next step.
void TestReportWindow::headline()
{
    auto w = open(fortnight_);
    QCOMPARE(w->headline()->text(), QStringLiteral("81のうち すらすら 1（先週より＋1）"));
    QCOMPARE(w->headlineRest()->text(),
             QStringLiteral("ゆっくり 1・まだあやふや 1・まだたりない 4・まだ答えていない 74"));
    QCOMPARE(w->quickTrend()->text(), QStringLiteral("すらすらの数（週のおわりごと）：12/6 0 → 12/13 0 → 12/15 1"));
    QCOMPARE(w->nextStep()->text(), QStringLiteral("つぎに：7×8 を ×なおしで れんしゅう"));
    // Today's answers alone: each fact answered once, too few to tell; no
    // week before within one day.
    choose(w->periodChooser(), PeriodChooser::Today);
    QCOMPARE(w->headline()->text(), QStringLiteral("81のうち すらすら 0"));
    QCOMPARE(w->nextStep()->text(), QStringLiteral("つぎに：まだ答えていない九九のある 1の段 を れんしゅう"));

    // 2の段 learnt on 3 Dec, 3の段 on 12 Dec: a week before 15 Dec, 9 were
    // すらすら; two weeks before, none.
    const QString path = dir_.filePath(QStringLiteral("weeks.sqlite"));
    {
        HistoryMaker m(path);
        for (const auto &[dan, day] : {std::pair{2, 3}, std::pair{3, 12}})
            for (int kake = 1; kake <= 9; ++kake)
                for (int i = 0; i < 5; ++i)
                    m.answer(at(day, 9, kake, i * 5), dan, kake, QString::number(dan * kake), JournalResult::Right, 1000,
                             JournalMode::Free);
    }
    auto weeks = open(path);
    QCOMPARE(weeks->headline()->text(), QStringLiteral("81のうち すらすら 18（先週より＋9）"));
    QCOMPARE(weeks->quickTrend()->text(), QStringLiteral("すらすらの数（週のおわりごと）：12/6 9 → 12/13 18 → 12/15 18"));
    QCOMPARE(weeks->nextStep()->text(), QStringLiteral("つぎに：まだ答えていない九九のある 1の段 を れんしゅう"));
}

// The 7s were wrong in November and are right now: 「いま」 shows them green,
// the comparison counts 9 すらすら where there were none, and they are not
// weak; November's own answers show them red.
void TestReportWindow::nowAgainstTwoWeeksBefore()
{
    const QString path = dir_.filePath(QStringLiteral("improving.sqlite"));
    makeImproving(path);
    auto w = open(path);
    QCOMPARE(cellText(w->grid(), 7, 3), QStringLiteral("◎ 5/5\n1.2秒"));
    QCOMPARE(w->trendList()->count(), 9);
    QCOMPARE(w->trendList()->item(6)->text(), QStringLiteral("7の段　すらすら 0 → 9"));
    QCOMPARE(w->trendList()->item(0)->text(), QStringLiteral("1の段　すらすら — → —"));
    QCOMPARE(listTexts(w->weakList()),
             QStringList{QStringLiteral("いまは にがてと言える九九はありませんが、まだ答えていない九九が72あります")});
    w->periodChooser()->setDates(QDate(2026, 11, 1), QDate(2026, 11, 30));
    QCOMPARE(cellText(w->grid(), 7, 3), QStringLiteral("△ 0/5\n5.0秒"));
    QCOMPARE(w->trendList()->item(6)->text(), QStringLiteral("7の段　すらすら — → 0"));
    QCOMPARE(w->weakList()->count(), 9);

    // The fortnight: a row counts its すらすら facts, one by one; a row never
    // answered before has a dash.
    auto f = open(fortnight_);
    QCOMPARE(listTexts(f->trendList()),
             (QStringList{"1の段　すらすら — → 0", "2の段　すらすら 0 → 0", "3の段　すらすら — → 1", "4の段　すらすら — → —",
                          "5の段　すらすら — → —", "6の段　すらすら — → —", "7の段　すらすら — → 0", "8の段　すらすら — → —",
                          "9の段　すらすら — → 0"}));
}

// A row with three weak facts among six すらすら reads 6 → 6, not ◎ → ◎ as
// a row's answers put together did.
void TestReportWindow::comparisonByFact()
{
    const QString path = dir_.filePath(QStringLiteral("row.sqlite"));
    {
        HistoryMaker m(path);
        for (int day : {1, 15})
            for (int kake = 1; kake <= 9; ++kake)
                for (int i = 0; i < 5; ++i) {
                    const bool wrong = kake >= 7 && i < 2; // 6x7, 6x8, 6x9: two of five wrong
                    m.answer(at(day, 9, kake, i * 5), 6, kake, QString::number(6 * kake + (wrong ? 1 : 0)),
                             wrong ? JournalResult::Wrong : JournalResult::Right, 1200, JournalMode::Free);
                }
    }
    auto w = open(path);
    QCOMPARE(w->trendList()->item(5)->text(), QStringLiteral("6の段　すらすら 6 → 6"));
    QCOMPARE(w->weakList()->count(), 3);
}

void TestReportWindow::weakFacts()
{
    auto w = open(fortnight_);
    QCOMPARE(listTexts(w->weakList()),
             (QStringList{QStringLiteral("7×8＝56　まちがいが多い・時間がかかる（さいごの5回で正解2回、答えるまで6.0秒）"),
                          QStringLiteral("9×6＝54　時間がかかる（さいごの5回で正解5回、答えるまで5.0秒）")}));
    // The weak facts follow the period, as the table does: today each fact
    // has one answer, too few to call weak, and that is said.
    choose(w->periodChooser(), PeriodChooser::Today);
    QCOMPARE(listTexts(w->weakList()),
             QStringList{QStringLiteral("いまは にがてと言える九九はありませんが、まだ答えていない九九が75、"
                                        "答えがたりない九九が6あります")});

    // A fact and its reverse, both weak: one entry, one line each.
    const QString path = dir_.filePath(QStringLiteral("reverse.sqlite"));
    {
        HistoryMaker m(path);
        for (int i = 0; i < 5; ++i) {
            m.answer(at(14, 9, 0, i), 3, 7, QStringLiteral("20"), JournalResult::Wrong, 2000, JournalMode::Free);
            m.answer(at(14, 9, 1, i), 7, 3, QStringLiteral("21"), JournalResult::Right, 4000, JournalMode::Free);
        }
    }
    auto r = open(path);
    QCOMPARE(listTexts(r->weakList()),
             QStringList{QStringLiteral("3×7＝21　まちがいが多い（さいごの5回で正解0回、答えるまで2.0秒）\n"
                                        "7×3＝21　時間がかかる（さいごの5回で正解5回、答えるまで4.0秒）")});
}

void TestReportWindow::periodChoice_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QDate>("from"); // for PeriodChooser::Dates
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("cell2x2");
    QTest::addColumn<QString>("cell7x8");
    QTest::addColumn<QString>("cell1x1");
    QTest::newRow("today: 15 Dec, 7x8 wrong once, the test run")
        << int(PeriodChooser::Today) << QDate() << QDate() << "きょう" << "" << "0/1\n6.0秒" << "1/1\n0.8秒";
    QTest::newRow("the last 7 days: 9 to 15 Dec") << int(PeriodChooser::Last7Days) << QDate() << QDate() << "この7日間"
                                                  << "" << "△ 2/5\n6.0秒" << "1/1\n0.8秒";
    QTest::newRow("the last 30 days: all of it") << int(PeriodChooser::Last30Days) << QDate() << QDate() << "この30日間"
                                                 << "2/2\n1.0秒" << "△ 2/5\n6.0秒" << "1/1\n0.8秒";
    QTest::newRow("dates: 1 to 11 Dec, 7x8 right then wrong") << int(PeriodChooser::Dates) << QDate(2026, 12, 1)
                                                              << QDate(2026, 12, 11) << "日にちをえらぶ" << "2/2\n1.0秒"
                                                              << "1/2\n4.0秒" << "";
    QTest::newRow("dates: only 12 Dec, 7x8 right") << int(PeriodChooser::Dates) << QDate(2026, 12, 12)
                                                   << QDate(2026, 12, 12) << "日にちをえらぶ" << "" << "1/1\n2.0秒" << "";
    QTest::newRow("dates: before any answer") << int(PeriodChooser::Dates) << QDate(2026, 11, 1)
                                              << QDate(2026, 11, 30) << "日にちをえらぶ" << "" << "" << "";
}

void TestReportWindow::periodChoice()
{
    QFETCH(int, choice);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, label);
    QFETCH(QString, cell2x2);
    QFETCH(QString, cell7x8);
    QFETCH(QString, cell1x1);
    auto w = open(fortnight_);
    PeriodChooser *p = w->periodChooser();
    choose(p, PeriodChooser::Choice(choice));
    QCOMPARE(p->choiceBox()->currentText(), label);
    if (choice == PeriodChooser::Dates) {
        // As a parent does it: the choice, then the two dates.
        QVERIFY(p->fromBox()->isEnabled());
        p->fromBox()->setDate(from);
        p->toBox()->setDate(to);
    } else {
        QVERIFY(!p->fromBox()->isEnabled());
    }
    QCOMPARE(cellText(w->grid(), 2, 2), cell2x2);
    QCOMPARE(cellText(w->grid(), 7, 8), cell7x8);
    QCOMPARE(cellText(w->grid(), 1, 1), cell1x1);
    if (choice == PeriodChooser::Last7Days) {
        QCOMPARE(p->fromBox()->date(), QDate(2026, 12, 9));
        QCOMPARE(p->toBox()->date(), QDate(2026, 12, 15));
    }
    if (cell7x8.isEmpty())
        QCOMPARE(w->summaryLabel()->text(), QStringLiteral("この期間には答えがありません"));
}

// A from-day after the to-day is not taken: a message says so, and the
// report stays on the last span that was right.
void TestReportWindow::fromAfterToIsRefused()
{
    auto w = open(fortnight_);
    PeriodChooser *p = w->periodChooser();
    p->setDates(QDate(2026, 12, 12), QDate(2026, 12, 12));
    QCOMPARE(cellText(w->grid(), 7, 8), QStringLiteral("1/1\n2.0秒"));
    QVERIFY(p->message()->isHidden());
    p->fromBox()->setDate(QDate(2026, 12, 14));
    QVERIFY(p->message()->isVisible());
    QCOMPARE(p->message()->text(), QStringLiteral("はじめの日が、おわりの日よりあとです。日にちをえらびなおしてください"));
    QCOMPARE(p->period(), (Period{QDate(2026, 12, 12), QDate(2026, 12, 12)}));
    QCOMPARE(cellText(w->grid(), 7, 8), QStringLiteral("1/1\n2.0秒"));
    p->toBox()->setDate(QDate(2026, 12, 15));
    QVERIFY(p->message()->isHidden());
    QCOMPARE(cellText(w->grid(), 7, 8), QStringLiteral("1/2\n4.0秒")); // 14 and 15 Dec
}

// A clock set back: answers stored out of their days' order. ぜんぶ spans
// from the earliest to the latest day.
void TestReportWindow::dateBoxesSpanEveryAnswer()
{
    const QString path = dir_.filePath(QStringLiteral("clock.sqlite"));
    {
        HistoryMaker m(path);
        for (int day : {12, 14, 3, 13})
            m.answer(at(day, 9), 2, 3, QStringLiteral("6"), JournalResult::Right, 1000, JournalMode::Free);
    }
    auto w = open(path, PeriodChooser::All);
    QCOMPARE(w->periodChooser()->fromBox()->date(), QDate(2026, 12, 3));
    QCOMPARE(w->periodChooser()->toBox()->date(), QDate(2026, 12, 14));
}

void TestReportWindow::chartsHaveADayEach_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("labelEvery");
    QTest::newRow("the last 7 days: a label a day") << int(PeriodChooser::Last7Days) << QDate(2026, 12, 9) << 7 << 1;
    QTest::newRow("now: 14 days, every second day") << int(PeriodChooser::Now) << QDate(2026, 12, 2) << 14 << 2;
    QTest::newRow("everything: 1 to 15 Dec") << int(PeriodChooser::All) << QDate(2026, 12, 1) << 15 << 2;
    QTest::newRow("the last 30 days: every third day") << int(PeriodChooser::Last30Days) << QDate(2026, 11, 16) << 30 << 3;
}

// Each day's bar and point sit on their own day, and each date label on the
// day it names; the newest day always has its label.
void TestReportWindow::chartsHaveADayEach()
{
    QFETCH(int, choice);
    QFETCH(QDate, first);
    QFETCH(int, days);
    QFETCH(int, labelEvery);
    auto w = open(fortnight_, PeriodChooser::Choice(choice));
    DayCharts *c = w->charts();
    QCOMPARE(c->firstDay(), first);
    QCOMPARE(c->answersBars()->count(), days);
    QCOMPARE(c->minutesBars()->count(), days);
    const auto x = [&](int day) { return int(first.daysTo(QDate(2026, 12, day))); };
    QCOMPARE(c->answersBars()->at(x(15)), 6.0);
    QCOMPARE(c->answersBars()->at(x(10)), 3.0);
    QCOMPARE(c->answersBars()->at(x(9)), 0.0); // no answers, its place kept
    QCOMPARE(c->minutesBars()->at(x(10)), (1500 + 2000 + 5000) / 60000.0);
    const QList<QPointF> right = c->rightPoints();
    QCOMPARE(right.last(), QPointF(x(15), 83));  // 5 of 6 right
    QCOMPARE(right[right.size() - 5], QPointF(x(11), 67)); // 2 of 3
    // The line joins days in a row only: 1 Dec stands alone, 10 to 15 Dec
    // are joined; nothing is drawn across the days between.
    QList<QList<QPointF>> stretches = c->rightStretches();
    if (first <= QDate(2026, 12, 1))
        QCOMPARE(stretches.takeFirst(), QList<QPointF>{QPointF(x(1), 100)});
    QCOMPARE(stretches.size(), 1);
    QCOMPARE(stretches[0].size(), 6);
    QCOMPARE(stretches[0].first().x(), qreal(x(10)));
    const QList<QPointF> time = c->timePoints();
    QCOMPARE(time.last(), QPointF(x(15), 1.15)); // 0.8 x 3, 1.5, 5.0, 6.0
    QCOMPARE(time[time.size() - 6], QPointF(x(10), 2.0));

    for (QChartView *view : {c->answersView(), c->timeView()}) {
        QCategoryAxis *axis = c->dayAxis(view);
        QVERIFY(axis);
        QCOMPARE(axis->min(), -0.5);
        QCOMPARE(axis->max(), days - 0.5);
        const QStringList labels = axis->categoriesLabels();
        QVERIFY(labels.size() <= 10);
        QCOMPARE(labels.last(), QStringLiteral("12/15"));
        for (const QString &label : labels) {
            const qreal at = axis->endValue(label);
            QCOMPARE(at, qreal(qRound(at)));
            QCOMPARE(label, first.addDays(qRound(at)).toString(QStringLiteral("M/d")));
            QCOMPARE((days - 1 - qRound(at)) % labelEvery, 0);
        }
    }
}

// Minutes practised beside the charts: the days in a row, today's, the last
// seven days' (whatever the period, and said so), and each week's of the
// days shown: a week the days cut is labelled with the days it covers, and
// one that began before them is there. The calendar marks each day.
void TestReportWindow::timeOnTask()
{
    const QString path = dir_.filePath(QStringLiteral("minutes.sqlite"));
    {
        HistoryMaker m(path);
        // 40 answers of 30 s on 10 Dec (20 min), 20 on 14 Dec (10 min), 10 on 15 Dec (5 min):
        // 2 days in a row, 35 min in the last 7 days.
        for (const auto &[day, n] : {std::pair{10, 40}, std::pair{14, 20}, std::pair{15, 10}})
            for (int i = 0; i < n; ++i)
                m.answer(at(day, 9, i), 6, 6, QStringLiteral("36"), JournalResult::Right, 30000, JournalMode::Free);
    }
    auto w = open(path, PeriodChooser::All);
    // ぜんぶ: the days with answers, 10 to 15 Dec.
    QString text = w->practiceLabel()->text();
    for (const QString &part : {QStringLiteral("<b>きょうまで</b>（えらんだ期間にかかわらず）"), QStringLiteral("連続日数　2日"),
                                QStringLiteral("きょう　5分"), QStringLiteral("この7日間　35分（練習した日 3日）"),
                                QStringLiteral("12月14日（月）〜12月15日（火）　15分（練習した日 2日）"),
                                QStringLiteral("12月10日（木）〜12月13日（日）　20分（練習した日 1日）")})
        QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" in ") + text));
    QCOMPARE(w->charts()->minutesBars()->at(0), 20.0);

    // 「いま」: 2 to 15 Dec; the week of 30 Nov is there with the days it has.
    choose(w->periodChooser(), PeriodChooser::Now);
    text = w->practiceLabel()->text();
    for (const QString &part : {QStringLiteral("12月14日（月）〜12月15日（火）　15分（練習した日 2日）"),
                                QStringLiteral("12月7日（月）からの1週間　20分（練習した日 1日）"),
                                QStringLiteral("12月2日（水）〜12月6日（日）　0分（練習した日 0日）")})
        QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" in ") + text));
    PracticeCalendar *calendar = w->calendar();
    QCOMPARE(calendar->rowCount(), 3); // the weeks of 30 Nov, 7 Dec and 14 Dec
    QCOMPARE(calendar->dayCell(QDate(2026, 12, 10))->text(), QStringLiteral("10\n20分"));
    QCOMPARE(calendar->dayCell(QDate(2026, 12, 11))->text(), QStringLiteral("11"));
    QCOMPARE(calendar->dayCell(QDate(2026, 12, 2))->text(), QStringLiteral("12/2")); // the first day shown
    QCOMPARE(calendar->dayCell(QDate(2026, 12, 1))->text(), QString()); // before the span
    QCOMPARE(calendar->dayCell(QDate(2026, 12, 15))->data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("12がつ 15にち かようび、5 ふん、こたえ 10かい"));
    QCOMPARE(calendar->dayCell(QDate(2026, 12, 11))->data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("12がつ 11にち きんようび、れんしゅう なし"));
    QVERIFY(calendar->dayCell(QDate(2026, 12, 10))->background().color() != calendar->dayCell(QDate(2026, 12, 11))->background().color());
}

void TestReportWindow::sessionsNewestFirst()
{
    auto w = open(fortnight_, PeriodChooser::All);
    const QAbstractItemModel *m = w->sessionList()->model();
    QCOMPARE(rowTexts(m, 0).size(), 5);
    QCOMPARE(m->headerData(SessionModel::Answers, Qt::Horizontal).toString(), QStringLiteral("答えた回数"));
    QCOMPARE(m->headerData(SessionModel::Median, Qt::Horizontal).toString(), QStringLiteral("答えるまでの時間"));
    QCOMPARE(m->rowCount(), 7);
    QCOMPARE(rowTexts(m, 0), (QStringList{QStringLiteral("2026年12月15日（火）"), QStringLiteral("18:00〜18:20"),
                                          QStringLiteral("6回"), QStringLiteral("83%"), QStringLiteral("1.2秒")}));
    const QModelIndex newest = m->index(0, 0);
    QCOMPARE(m->rowCount(newest), 2);
    QCOMPARE(rowTexts(m, 0, newest), (QStringList{QStringLiteral("テスト"), QStringLiteral("18:10〜18:11"),
                                                  QStringLiteral("3回"), QStringLiteral("100%"), QStringLiteral("0.8秒")}));
    QCOMPARE(rowTexts(m, 1, newest), (QStringList{QStringLiteral("練習"), QString(), QStringLiteral("3回"),
                                                  QStringLiteral("67%"), QStringLiteral("5.0秒")}));
    QCOMPARE(m->rowCount(m->index(1, 0)), 0); // free practice only
    QCOMPARE(rowTexts(m, 6).mid(0, 3), (QStringList{QStringLiteral("2026年12月1日（火）"), QStringLiteral("17:00〜17:05"),
                                                    QStringLiteral("2回")}));
    choose(w->periodChooser(), PeriodChooser::Today);
    QCOMPARE(m->rowCount(), 1);
}

// A テスト run followed by ×なおし: the run shows its 81 answers and each redo
// its own, on screen and on paper.
void TestReportWindow::runWithRedos()
{
    const QString path = dir_.filePath(QStringLiteral("run.sqlite"));
    makeRunWithRedos(path);
    auto w = open(path);
    const QAbstractItemModel *m = w->sessionList()->model();
    QCOMPARE(m->rowCount(), 1);
    QCOMPARE(rowTexts(m, 0), (QStringList{QStringLiteral("2026年12月15日（火）"), QStringLiteral("9:00〜9:05"),
                                          QStringLiteral("85回"), QStringLiteral("95%"), QStringLiteral("1.0秒")}));
    const QModelIndex session = m->index(0, 0);
    QCOMPARE(m->rowCount(session), 3);
    QCOMPARE(rowTexts(m, 0, session), (QStringList{QStringLiteral("テスト"), QStringLiteral("9:00〜9:03"),
                                                   QStringLiteral("81回"), QStringLiteral("96%"), QStringLiteral("1.0秒")}));
    QCOMPARE(rowTexts(m, 1, session), (QStringList{QStringLiteral("×なおし"), QStringLiteral("9:03〜9:03"),
                                                   QStringLiteral("3回"), QStringLiteral("67%"), QStringLiteral("2.5秒")}));
    QCOMPARE(rowTexts(m, 2, session), (QStringList{QStringLiteral("×なおし"), QStringLiteral("9:03〜9:03"),
                                                   QStringLiteral("1回"), QStringLiteral("100%"), QStringLiteral("2.5秒")}));

    const QString pdf = dir_.filePath(QStringLiteral("run.pdf"));
    QCOMPARE(w->savePdf(pdf), QString());
    const QString text = pdfText(pdf);
    QVERIFY2(hasLine(text, {"2026年12月15日（火）", "9:00〜9:05", "85回", "95%", "1.0秒"}), qPrintable(text));
    QVERIFY2(hasLine(text, {"テスト", "9:00〜9:03", "81回", "96%", "1.0秒"}), qPrintable(text));
    QVERIFY2(hasLine(text, {"×なおし", "9:03〜9:03", "3回", "67%", "2.5秒"}), qPrintable(text));
}

// The question shown at start-up has no time in the journal: it is counted
// as answered, right or wrong, but left out of every time, and so never
// slow for having waited while the child had not begun.
void TestReportWindow::startUpQuestionWithoutTime()
{
    const QString path = dir_.filePath(QStringLiteral("startup.sqlite"));
    makeStartUpQuestions(path);
    auto w = open(path, PeriodChooser::All);
    QCOMPARE(cellText(w->grid(), 1, 1), QStringLiteral("◎ 5/5\n—"));
    QCOMPARE(cellLevel(w->grid(), 1, 1), int(Level::Quick));
    QVERIFY(w->grid()->item(0, 0)->toolTip().contains(QStringLiteral("答えるまでの時間 —")));
    // 1.5 s and 1.8 s five times each: 1.65 s (with the five start-ups as 0, 1.5 s).
    QCOMPARE(w->summaryLabel()->text(), QStringLiteral("2026年12月11日（金）〜2026年12月15日（火）\n答えた回数 15回、"
                                                       "正解 100%、答えるまでの時間 1.7秒"));
    QCOMPARE(listTexts(w->weakList()),
             QStringList{QStringLiteral("いまは にがてと言える九九はありませんが、まだ答えていない九九が78あります")});
    QCOMPARE(w->charts()->minutesBars()->at(4), (1500 + 1800) / 60000.0);
    choose(w->periodChooser(), PeriodChooser::Now);
    QCOMPARE(cellText(w->grid(), 1, 1), QStringLiteral("◎ 5/5\n—"));
}

void TestReportWindow::savePdfAndPng()
{
    auto w = open(fortnight_, PeriodChooser::All);
    const QString pdf = dir_.filePath(QStringLiteral("report.pdf"));
    const QString png = dir_.filePath(QStringLiteral("report.png"));
    QCOMPARE(w->savePdf(pdf), QString());
    QCOMPARE(w->savePng(png), QString());
    const QString text = pdfText(pdf);
    for (const QStringList &line : QList<QStringList>{
             {"taroの九九のきろく"},
             {"作成日 2026年12月15日（火）"},
             {"81のうち すらすら 1（先週より＋1）"},
             {"つぎに：7×8 を ×なおしで れんしゅう"},
             {"九九の表"},
             {"7の段", "△ 2/5"},
             // The legend on one line, no entry broken.
             {"すらすら", "ゆっくり", "まだあやふや", "まだたりない", "まだ答えていない"},
             {"7×8＝56", "まちがいが多い・時間がかかる"},
             {"2週間前とくらべて"},
             {"7の段", "すらすら — → 0"},
             {"日ごとのきろく"},
             {"連続日数", "6日"},
             {"練習したとき"},
             {"日にち", "時刻", "答えた回数", "正解", "答えるまでの時間"},
             {"2026年12月1日（火）", "17:00〜17:05", "2回", "100%", "1.0秒"}})
        QVERIFY2(hasLine(text, line), qPrintable(line.join(QLatin1Char(' ')) + QStringLiteral("\nin:\n") + text));
    // The picture is the whole report, not what the window shows of it.
    const QImage image(png);
    QCOMPARE(image.width(), qCeil((ReportDocument::Paper::Width + 32) * 2));
    QVERIFY2(image.height() > w->page()->height() * 2, qPrintable(QString::number(image.height())));
    QVERIFY(!w->savePdf(dir_.filePath(QStringLiteral("no/such/folder/report.pdf"))).isEmpty());
}

// A long list of sessions on paper: each page numbered at its foot, and each
// page the list goes on to begins with its head; every row whole on a page.
void TestReportWindow::sessionsOverPages()
{
    const QString path = dir_.filePath(QStringLiteral("long.sqlite"));
    {
        HistoryMaker m(path);
        for (int day = 1; day <= 30; ++day) {
            for (int hour : {8, 17}) {
                m.sessionStart(at(day, hour));
                m.runBegin(at(day, hour, 1), JournalMode::Random);
                m.answer(at(day, hour, 2), 6, 7, QStringLiteral("42"), JournalResult::Right, 1500, JournalMode::Random);
                m.runEnd(at(day, hour, 3));
                m.answer(at(day, hour, 4), 6, 8, QStringLiteral("48"), JournalResult::Right, 1500, JournalMode::Free);
                m.sessionEnd(at(day, hour, 5));
            }
        }
    }
    auto w = open(path, PeriodChooser::All);
    const QString pdf = dir_.filePath(QStringLiteral("long.pdf"));
    QCOMPARE(w->savePdf(pdf), QString());
    const QStringList pages = pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QVERIFY2(pages.size() >= 4, qPrintable(QString::number(pages.size())));
    const QStringList head{"日にち", "時刻", "答えた回数", "正解", "答えるまでの時間"};
    // A session's line, or its run's or practice's, each whole on one line.
    const QRegularExpression row(QStringLiteral("^\\s*(2026年\\d+月\\d+日（.）|ランダム|練習)\\s.*\\d+回\\s+\\d+%\\s+[\\d.]+秒\\s*$"));
    int rows = 0;
    for (int i = 0; i < pages.size(); ++i) {
        const QStringList lines = pages[i].split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // pdftotext keeps the spaces of some fonts only.
        QCOMPARE(lines.last().simplified().remove(QLatin1Char(' ')), QStringLiteral("%1/%2").arg(i + 1).arg(pages.size()));
        int first = -1;
        for (int l = 0; l < lines.size(); ++l) {
            if (row.match(lines[l]).hasMatch()) {
                if (first < 0)
                    first = l;
                ++rows;
            }
        }
        if (first > 0 && i > 0 && !pages[i].contains(QStringLiteral("練習したとき")))
            QVERIFY2(hasLine(lines[first - 1], head), qPrintable(pages[i]));
    }
    QCOMPARE(rows, 60 * 3); // every session with its run and its practice, each once
}

void TestReportWindow::printPreview()
{
    auto w = open(fortnight_);
    QAction *preview = nullptr;
    for (QAction *a : w->menuBar()->actions().first()->menu()->actions())
        if (a->objectName() == QLatin1String("printPreview"))
            preview = a;
    QVERIFY(preview);
    QString title;
    int pages = 0;
    withDialogs([&] { preview->trigger(); },
                [&](QWidget *dialog) {
                    auto *d = qobject_cast<QPrintPreviewDialog *>(dialog);
                    if (!d)
                        return false;
                    auto *widget = d->findChild<QPrintPreviewWidget *>();
                    if (!widget || widget->pageCount() == 0)
                        return false;
                    title = d->windowTitle();
                    pages = widget->pageCount();
                    QMetaObject::invokeMethod(d, "reject", Qt::QueuedConnection);
                    return true;
                });
    QCOMPARE(title, QStringLiteral("印刷のプレビュー"));
    QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
}

// A journal chosen in the save dialog (and "replace it?" answered yes) is
// not written over: an error box says why.
void TestReportWindow::saveDialogRefusesAJournal()
{
    QTemporaryDir room;
    const QString other = room.filePath(QStringLiteral("hanako.sqlite"));
    makeChild(other, 3, 0, 1000);
    const QByteArray before = [&] {
        QFile f(other);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    auto w = open(fortnight_);
    QAction *savePdf = nullptr;
    for (QAction *a : w->menuBar()->actions().first()->menu()->actions())
        if (a->objectName() == QLatin1String("savePdf"))
            savePdf = a;
    QVERIFY(savePdf);
    QString said;
    withDialogs([&] { savePdf->trigger(); },
                [&](QWidget *dialog) {
                    if (auto *files = qobject_cast<QFileDialog *>(dialog)) {
                        // Typed as the parent would: selectFile() leaves the name
                        // alone while the name box has the focus.
                        auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                        if (!name)
                            return false;
                        name->setText(other);
                        if (files->selectedFiles() != QStringList{other})
                            return false;
                        QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
                        return true;
                    }
                    if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                        if (QAbstractButton *yes = box->button(QMessageBox::Yes)) {
                            QMetaObject::invokeMethod(yes, "click", Qt::QueuedConnection); // replace it?
                            return true;
                        }
                        said = box->text();
                        QMetaObject::invokeMethod(box, "accept", Qt::QueuedConnection);
                        return true;
                    }
                    return false;
                });
    QVERIFY2(said.contains(QStringLiteral("きろく（SQLite のデータベース）です")), qPrintable(said));
    QFile f(other);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

void TestReportWindow::printingIntoAJournalIsRefused_data()
{
    QTest::addColumn<QString>("action"); // the menu entry's object name
    QTest::addColumn<QString>("into");   // the journal shown, or another one
    for (const char *action : {"print", "printPreview"}) {
        QTest::addRow("%s: the journal shown", action) << action << "shown";
        QTest::addRow("%s: another child's journal", action) << action << "other";
    }
}

// Printing to 「PDF ファイルに出力」 with a journal as the output file (and
// "replace it?" answered yes), from the print dialog and from the print
// preview's own print button: an error box says why, and the journal is as
// it was.
void TestReportWindow::printingIntoAJournalIsRefused()
{
    QFETCH(QString, action);
    QFETCH(QString, into);
    QTemporaryDir room;
    const QString shown = room.filePath(QStringLiteral("taro.sqlite"));
    const QString other = room.filePath(QStringLiteral("hanako.sqlite"));
    makeChild(shown, 3, 1, 1000);
    makeChild(other, 3, 0, 1000);
    const QString target = into == QLatin1String("shown") ? shown : other;
    const auto bytes = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes(target);
    auto w = std::make_unique<ReportWindow>(readHistory(shown));
    w->show();
    QAction *menuEntry = w->findChild<QAction *>(action);
    QVERIFY(menuEntry);
    QString said;
    bool printed = false;
    withDialogs([&] { menuEntry->trigger(); },
                [&](QWidget *dialog) {
                    if (auto *preview = qobject_cast<QPrintPreviewDialog *>(dialog)) {
                        // Its print button, once it shows the pages.
                        auto *widget = preview->findChild<QPrintPreviewWidget *>();
                        if (!widget || widget->pageCount() == 0)
                            return false;
                        for (QAction *a : preview->findChildren<QAction *>()) {
                            if (a->text() == QCoreApplication::translate("QPrintPreviewDialog", "Print")) {
                                QMetaObject::invokeMethod(a, "trigger", Qt::QueuedConnection);
                                printed = true;
                                return true;
                            }
                        }
                        return false;
                    }
                    if (auto *print = qobject_cast<QPrintDialog *>(dialog)) {
                        auto *printers = print->findChild<QComboBox *>(QStringLiteral("printers"));
                        auto *file = print->findChild<QLineEdit *>(QStringLiteral("filename"));
                        if (!printers || !file)
                            return false;
                        for (int i = 0; i < printers->count(); ++i)
                            if (printers->itemText(i).contains(QLatin1String("PDF")))
                                printers->setCurrentIndex(i);
                        file->setText(target);
                        QMetaObject::invokeMethod(print, "accept", Qt::QueuedConnection);
                        return true;
                    }
                    if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                        if (QAbstractButton *yes = box->button(QMessageBox::Yes)) {
                            QMetaObject::invokeMethod(yes, "click", Qt::QueuedConnection); // replace it?
                            return true;
                        }
                        said = box->text();
                        QMetaObject::invokeMethod(box, "accept", Qt::QueuedConnection);
                        // The preview stays open after a refused print.
                        if (QWidget *preview = box->parentWidget(); qobject_cast<QPrintPreviewDialog *>(preview))
                            QMetaObject::invokeMethod(preview, "reject", Qt::QueuedConnection);
                        return true;
                    }
                    return false;
                });
    QVERIFY2(!said.isEmpty(), "no error box");
    QVERIFY2(said.contains(QDir::toNativeSeparators(target)), qPrintable(said));
    QCOMPARE(bytes(target), before);
    if (action == QLatin1String("printPreview"))
        QVERIFY(printed);
}

// Qt's own dialogs speak Japanese, whatever the locale.
void TestReportWindow::japaneseDialogs()
{
    QFileDialog files;
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptSave);
    QStringList labels;
    for (QLabel *l : files.findChildren<QLabel *>())
        labels << l->text();
    QVERIFY2(labels.contains(QStringLiteral("ファイル名(&N):")), qPrintable(labels.join(QLatin1Char('|'))));
    QVERIFY2(!labels.contains(QStringLiteral("File &name:")), qPrintable(labels.join(QLatin1Char('|'))));
    QPrintPreviewDialog preview;
    QCOMPARE(preview.windowTitle(), QStringLiteral("印刷のプレビュー"));
}

// On a 1366 × 768 screen the window and its content fit, with no scrolling
// sideways.
void TestReportWindow::fitsTheScreen()
{
    auto w = open(fortnight_);
    QTRY_VERIFY(w->isVisible());
    const QRect screen = w->screen()->availableGeometry();
    QCOMPARE(screen.size(), QSize(1366, 768));
    const QSize size = w->frameGeometry().size();
    QVERIFY2(size == size.boundedTo(screen.size()), qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
    auto *scroll = qobject_cast<QScrollArea *>(w->centralWidget());
    QVERIFY(scroll);
    QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
}

void TestReportWindow::noJournalYet()
{
    auto w = open(dir_.filePath(QStringLiteral("journal.sqlite")));
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("heading"))->text(), QStringLiteral("九九のきろく"));
    QCOMPARE(w->summaryLabel()->text(),
             QStringLiteral("まだきろくがありません。九九をおぼえよう！で答えると、ここに出ます"));
    QCOMPARE(cellLevel(w->grid(), 1, 1), int(Level::None));
    QCOMPARE(w->weakList()->count(), 0);
    QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("journal.sqlite"))));
}

void TestReportWindow::damagedJournal()
{
    const QString path = dir_.filePath(QStringLiteral("damaged.sqlite"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\x5a'));
    f.close();
    auto w = open(path);
    // Japanese, without SQLite's own English.
    QCOMPARE(w->summaryLabel()->text(),
             QStringLiteral("きろく %1 を読めません（九九のきろくではないか、こわれています）").arg(path));
    QCOMPARE(cellLevel(w->grid(), 9, 9), int(Level::None));
}

// A class of four children (kana and kanji names) who differ in every
// column, and a damaged journal.
void makeClass(const QString &folder)
{
    const struct {
        const char *name;
        int right, wrong, ms, day, dan;
    } children[] = {{"さくら", 9, 1, 1500, 15, 3}, {"健太", 4, 4, 2500, 14, 7}, {"あおい", 12, 0, 900, 11, 2},
                    {"けんじ", 3, 3, 4000, 15, 9}};
    for (const auto &c : children) {
        HistoryMaker m(QDir(folder).filePath(QString::fromUtf8(c.name) + QStringLiteral(".sqlite")));
        for (int i = 0; i < c.right + c.wrong; ++i)
            m.answer(at(c.day, 9, 0, i * 5), c.dan, 6, QString::number(c.dan * 6),
                     i < c.right ? JournalResult::Right : JournalResult::Wrong, c.ms, JournalMode::Free);
    }
    QFile damaged(QDir(folder).filePath(QStringLiteral("じろう.sqlite")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a journal");
}

QStringList names(ClassroomWindow &w)
{
    QStringList out;
    for (int r = 0; r < w.sortModel()->rowCount(); ++r)
        out << w.sortModel()->index(r, ClassroomModel::Name).data().toString();
    return out;
}

namespace {

// Whether a Japanese voice (espeak-ng) can say all of `text`: hiragana,
// katakana (ー only after a kana), ASCII digits, blanks, and 、。 and the
// brackets it passes over. It says kanji as "Chinese letter", reads the
// full-width ×, ＝, ◎ and ・ as nothing or as "Japanese letter", "%" and
// "/" in English, and a decimal point not at all.
bool speakable(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool kana = (c >= 0x3041 && c <= 0x3096) || (c >= 0x30A1 && c <= 0x30FA);
        const char16_t before = i > 0 ? text[i - 1].unicode() : 0;
        const bool longMark = c == 0x30FC && ((before >= 0x3041 && before <= 0x3096) || (before >= 0x30A1 && before <= 0x30FA));
        const bool other = (c >= '0' && c <= '9') || c == ' ' || c == u'、' || c == u'。' || c == u'（' || c == u'）'
            || c == u'「' || c == u'」';
        // A menu entry's key at its end, "(P)", said as its letter.
        const bool key = i == text.size() - 2 && c >= 'A' && c <= 'Z' && text.endsWith(QLatin1Char(')'))
            && text[i - 1] == QLatin1Char('(');
        const bool keyBrackets = (c == '(' && i == text.size() - 3) || (c == ')' && i == text.size() - 1 && i >= 2
                                                                        && text[i - 2] == QLatin1Char('('));
        if (!kana && !longMark && !other && !key && !keyBrackets)
            return false;
    }
    return true;
}

// Every name and description under `iface` that a voice cannot say, with
// its role.
void unspeakable(QAccessibleInterface *iface, QStringList &bad, int depth = 0)
{
    if (!iface || !iface->isValid() || depth > 40)
        return;
    for (QAccessible::Text t : {QAccessible::Name, QAccessible::Description}) {
        const QString text = iface->text(t);
        if (!speakable(text))
            bad << QStringLiteral("%1 %2: %3").arg(int(iface->role())).arg(t == QAccessible::Name ? "name" : "description", text);
    }
    for (int i = 0; i < iface->childCount(); ++i)
        unspeakable(iface->child(i), bad, depth + 1);
}

} // namespace

// Everything a screen reader reads of the report is kana and digits: the
// window, its menus, the period box and its list, the headline, the table
// cell by cell, the lists, the calendar, the sessions.
void TestReportWindow::everyNameIsSpoken()
{
    // A child whose name is kana (a name in kanji is said by its reading).
    const QString path = dir_.filePath(QStringLiteral("たろう.sqlite"));
    QFile::remove(path);
    QVERIFY(QFile::copy(fortnight_, path));
    for (int choice : {int(PeriodChooser::Now), int(PeriodChooser::Last7Days)}) {
        auto w = open(path, PeriodChooser::Choice(choice));
        QStringList bad;
        unspeakable(QAccessible::queryAccessibleInterface(w.get()), bad);
        for (const QString &b : bad)
            qWarning("%s", qPrintable(b));
        QVERIFY(bad.isEmpty());
    }
    // A few, as they are said.
    auto w = open(fortnight_);
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(w->grid());
    QAccessibleTableInterface *table = grid->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->cellAt(6, 7)->text(QAccessible::Name),
             QStringLiteral("7 かける 8、まだ あやふや、さいごの 5かいで せいかい 2かい、6 てん 0 びょう"));
    QCOMPARE(table->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("1 かける 2、まだ たりない、さいごの 1かいで "
                                                                          "せいかい 1かい、0 てん 8 びょう"));
    QAccessibleTableCellInterface *cell = table->cellAt(6, 7)->tableCellInterface();
    QCOMPARE(cell->rowHeaderCells().value(0)->text(QAccessible::Name), QStringLiteral("7 のだん"));
    QCOMPARE(cell->columnHeaderCells().value(0)->text(QAccessible::Name), QStringLiteral("かける 8"));
    QCOMPARE(QAccessible::queryAccessibleInterface(w->headline())->text(QAccessible::Name),
             QStringLiteral("81 のうち すらすら 1、せんしゅうより 1 ふえた"));
    QCOMPARE(QAccessible::queryAccessibleInterface(w->periodChooser()->choiceBox())->text(QAccessible::Name),
             QStringLiteral("いま"));
    choose(w->periodChooser(), PeriodChooser::Last7Days);
    QCOMPARE(QAccessible::queryAccessibleInterface(w->periodChooser()->choiceBox())->text(QAccessible::Name),
             QStringLiteral("この なのかかん"));
}

// Tab goes from the period to the headline, the next step, the table, the
// comparison and the weak facts; the arrow keys go from cell to cell of the
// table, each read in words.
void TestReportWindow::keyboardReachesTheReport()
{
    auto w = open(fortnight_);
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->periodChooser()->choiceBox()->setFocus();
    QList<QWidget *> reached;
    for (int i = 0; i < 20 && reached.size() < 20; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget();
    }
    const QList<QWidget *> wanted{w->headline(), w->nextStep(), w->grid(), w->trendList(), w->weakList(), w->calendar(),
                                  w->sessionList()};
    int last = -1;
    for (QWidget *want : wanted) {
        const int at = int(reached.indexOf(want));
        QVERIFY2(at > last, qPrintable(want->objectName()));
        last = at;
    }
    // In the table: from 1 x 1, right twice and down six times: 7 x 3.
    w->grid()->setFocus();
    w->grid()->setCurrentCell(0, 0);
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down,
                        Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right})
        QTest::keyClick(w->grid(), key);
    const QModelIndex current = w->grid()->currentIndex();
    QCOMPARE(current.row(), 6);
    QCOMPARE(current.column(), 6);
    QCOMPARE(current.data(Qt::AccessibleTextRole).toString(), QStringLiteral("7 かける 7、まだ こたえて いない"));
    // The lines of the lists, read one by one.
    w->weakList()->setFocus();
    QTest::keyClick(w->weakList(), Qt::Key_Down);
    QCOMPARE(w->weakList()->currentIndex().data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("9 かける 6、じかんが かかる。さいごの 5かいで せいかい 5かい、5 てん 0 びょう"));
}

// ファイル → CSVに書き出す writes the child's answers as the command line
// does: a byte-order mark, CR LF, every answer.
void TestReportWindow::csvFromTheWindow()
{
    QTemporaryDir room;
    const QString csv = room.filePath(QStringLiteral("taro.csv"));
    auto w = open(fortnight_);
    QAction *save = w->findChild<QAction *>(QStringLiteral("saveCsv"));
    QVERIFY(save);
    QString directory;
    withDialogs([&] { save->trigger(); },
                [&](QWidget *dialog) {
                    auto *files = qobject_cast<QFileDialog *>(dialog);
                    auto *name = files ? files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
                    if (!name)
                        return false;
                    directory = files->directory().absolutePath();
                    name->setText(csv);
                    if (files->selectedFiles() != QStringList{csv})
                        return false;
                    QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
                    return true;
                });
    const QByteArray bytes = fileBytes(csv);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBFtime,dan,kake,typed,result,ms,mode\r\n"));
    QCOMPARE(bytes.count("\r\n"), 24); // the header and 23 answers
    QCOMPARE(bytes.count('\n'), 24);
    QBuffer expected;
    expected.open(QIODevice::WriteOnly);
    QString error;
    QVERIFY(exportCsv(fortnight_, expected, &error));
    QCOMPARE(bytes, expected.data());
    QCOMPARE(directory, QDir(documentsFolder()).absolutePath());
}

// ファイル → クラスのフォルダをひらく in a child's report: the folder chosen
// opens in the class view.
void TestReportWindow::classFolderFromTheWindow()
{
    QTemporaryDir room;
    makeClass(room.path());
    auto w = open(fortnight_);
    QAction *open = w->findChild<QAction *>(QStringLiteral("openClassFolder"));
    QVERIFY(open);
    withDialogs([&] { open->trigger(); },
                [&](QWidget *dialog) {
                    auto *files = qobject_cast<QFileDialog *>(dialog);
                    auto *name = files ? files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
                    if (!name)
                        return false;
                    name->setText(room.path());
                    if (files->selectedFiles() != QStringList{room.path()})
                        return false;
                    QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
                    return true;
                });
    ClassroomWindow *classroom = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *c = qobject_cast<ClassroomWindow *>(top); c && c->isVisible())
            classroom = c;
    QVERIFY(classroom);
    QCOMPARE(names(*classroom), (QStringList{"あおい", "けんじ", "健太", "さくら", "じろう"}));
    classroom->close();
}

// The save dialogs open in the documents folder of a Japanese desktop
// (ドキュメント), with the child's report's name offered; without one, in
// the home folder.
void TestReportWindow::saveDialogInTheDocumentsFolder()
{
    // The user's folders as a Japanese desktop names them (QStandardPaths
    // reads them only outside its tests' mode).
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    QStandardPaths::setTestModeEnabled(false);
    QDir().mkpath(home.filePath(QStringLiteral("config")));
    QDir().mkpath(home.filePath(QStringLiteral("ドキュメント")));
    writeBytes(home.filePath(QStringLiteral("config/user-dirs.dirs")), "XDG_DOCUMENTS_DIR=\"$HOME/\xE3\x83\x89\xE3\x82\xAD"
                                                                       "\xE3\x83\xA5\xE3\x83\xA1\xE3\x83\xB3\xE3\x83\x88\"\n");
    const auto offered = [&] {
        auto w = open(fortnight_);
        QString directory, name;
        withDialogs([&] { w->findChild<QAction *>(QStringLiteral("savePdf"))->trigger(); },
                    [&](QWidget *dialog) {
                        auto *files = qobject_cast<QFileDialog *>(dialog);
                        auto *edit = files ? files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
                        if (!edit)
                            return false;
                        directory = files->directory().absolutePath();
                        name = edit->text();
                        QMetaObject::invokeMethod(files, "reject", Qt::QueuedConnection);
                        return true;
                    });
        return directory + QLatin1Char('|') + name;
    };
    QCOMPARE(offered(), home.filePath(QStringLiteral("ドキュメント")) + QStringLiteral("|taroの九九のきろく.pdf"));
    // A login without one: its home folder, not the program's current
    // folder (nor the one a dialog of the program visited last).
    QTemporaryDir bare;
    qputenv("HOME", bare.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", bare.filePath(QStringLiteral("config")).toLocal8Bit());
    QCOMPARE(offered(), bare.path() + QStringLiteral("|taroの九九のきろく.pdf"));
    QStandardPaths::setTestModeEnabled(true);
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

// ファイル → 子どもごとにPDFで保存 in the class window: a page per child,
// in the class list's order, for the period chosen.
void TestReportWindow::childPagesFromTheClassWindow()
{
    QTemporaryDir room;
    makeClass(room.path());
    ClassroomWindow w(room.path());
    w.setToday(QDate(2026, 12, 15));
    w.periodChooser()->setDates(QDate(2026, 12, 14), QDate(2026, 12, 15));
    QAction *pages = w.findChild<QAction *>(QStringLiteral("saveChildPages"));
    QVERIFY(pages);
    const QString pdf = room.filePath(QStringLiteral("pages.pdf"));
    withDialogs([&] { pages->trigger(); },
                [&](QWidget *dialog) {
                    auto *files = qobject_cast<QFileDialog *>(dialog);
                    auto *name = files ? files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
                    if (!name)
                        return false;
                    name->setText(pdf);
                    if (files->selectedFiles() != QStringList{pdf})
                        return false;
                    QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
                    return true;
                });
    const QStringList sheets = pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(sheets.size(), 5);
    const QStringList names{"あおい", "けんじ", "健太", "さくら", "じろう"};
    for (int i = 0; i < names.size(); ++i) {
        QVERIFY2(hasLine(sheets[i], {names[i] + QStringLiteral("の九九のきろく")}), qPrintable(sheets[i]));
        QVERIFY2(hasLine(sheets[i], {"期間：2026年12月14日（月）〜2026年12月15日（火）"}), qPrintable(sheets[i]));
        QVERIFY2(hasLine(sheets[i], {"作成日 2026年12月15日（火）"}), qPrintable(sheets[i]));
    }
    // けんじ: 9 x 6 three right, three wrong on 15 Dec; あおい's answers are of 11 Dec.
    QVERIFY2(hasLine(sheets[1], {"9の段", "△ 2/5"}), qPrintable(sheets[1]));
    QVERIFY2(hasLine(sheets[1], {"9×6＝54", "まちがいが多い"}), qPrintable(sheets[1]));
    QVERIFY2(hasLine(sheets[1], {"つぎに：9×6 を ×なおしで れんしゅう"}), qPrintable(sheets[1]));
    QVERIFY2(hasLine(sheets[0], {"81のうち すらすら 0"}), qPrintable(sheets[0]));
    QVERIFY2(hasLine(sheets[4], {"読めません"}), qPrintable(sheets[4]));
}

// The report opened from the class view fits a school laptop's screen (run
// at 1366 x 768, and at 200 %).
void TestReportWindow::drillDownFitsTheScreen()
{
    QTemporaryDir room;
    QVERIFY(QFile::copy(fortnight_, room.filePath(QStringLiteral("taro.sqlite"))));
    ClassroomWindow w(room.path());
    w.show();
    ReportWindow *child = w.openChild(0);
    QVERIFY(child);
    child->show();
    QVERIFY(QTest::qWaitForWindowExposed(child));
    const QRect screen = child->screen()->availableGeometry();
    const QRect frame = child->frameGeometry();
    QVERIFY2(frame.width() <= screen.width() && frame.height() <= screen.height(),
             qPrintable(QStringLiteral("%1x%2 on %3x%4").arg(frame.width()).arg(frame.height()).arg(screen.width()).arg(screen.height())));
    QVERIFY(child->minimumSizeHint().width() <= screen.width());
    QVERIFY(child->minimumSizeHint().height() <= screen.height());
    // At full size nothing scrolls sideways; at 200 % the table keeps its
    // size and the page scrolls.
    auto *scroll = qobject_cast<QScrollArea *>(child->centralWidget());
    QVERIFY(scroll);
    if (screen.width() >= 1300)
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
    child->close();
}

QTEST_MAIN(TestReportWindow)
#include "test_report_window.moc"
