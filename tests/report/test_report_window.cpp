// The report windows on the offscreen platform, against journals made for
// the test: what the grid, the weak facts, the charts and the session list
// show for known answers, the choice of period, saving as PDF and PNG, a
// missing or damaged journal, and a classroom folder.
#include "historymaker.h"
#include "report/classroommodel.h"
#include "report/classroomwindow.h"
#include "report/frozencolumnview.h"
#include "report/daycharts.h"
#include "report/factgrid.h"
#include "report/periodchooser.h"
#include "report/reportwindow.h"
#include "report/sessionmodel.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QSortFilterProxyModel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTreeView>

namespace {

const QTimeZone Jst(9 * 3600);

QDateTime at(int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second), Jst);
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

} // namespace

class TestReportWindow : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString fortnight_;

    std::unique_ptr<ReportWindow> open(const QString &path)
    {
        auto w = std::make_unique<ReportWindow>(readHistory(path));
        w->periodChooser()->setToday(QDate(2026, 12, 15));
        w->show();
        return w;
    }

private slots:
    void initTestCase()
    {
        fortnight_ = dir_.filePath(QStringLiteral("taro.sqlite"));
        makeFortnight(fortnight_);
    }

    void titleAndHeading();
    void gridShowsEachFact_data();
    void gridShowsEachFact();
    void weakFacts();
    void periodChoice_data();
    void periodChoice();
    void chartsHaveADayEach();
    void sessionsNewestFirst();
    void savePdfAndPng();
    void noJournalYet();
    void damagedJournal();
    void classroom();
    void classroomOpensAChild();
    void classroomSortsEveryColumn_data();
    void classroomSortsEveryColumn();
    void classroomNamesStayInView();
    void classroomFitsTheScreen();
};

void TestReportWindow::titleAndHeading()
{
    auto w = open(fortnight_);
    QCOMPARE(w->windowTitle(), QStringLiteral("九九のきろく"));
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("heading"))->text(), QStringLiteral("taro の九九のきろく"));
    QCOMPARE(w->summaryLabel()->text(),
             QStringLiteral("2026年12月1日（火）〜2026年12月15日（火）　答えた数 23回、正解 87%、答えるまで 2.0秒"));
}

void TestReportWindow::gridShowsEachFact_data()
{
    QTest::addColumn<int>("dan");
    QTest::addColumn<int>("kake");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("level");
    QTest::newRow("3x4 quick") << 3 << 4 << "◎ 100%\n1.5秒" << int(Level::Quick);
    QTest::newRow("7x8 three of six wrong") << 7 << 8 << "△ 50%\n4.0秒" << int(Level::NotKnown);
    QTest::newRow("9x6 slow") << 9 << 6 << "○ 100%\n5.0秒" << int(Level::Slow);
    QTest::newRow("2x2 on the first day") << 2 << 2 << "◎ 100%\n1.0秒" << int(Level::Quick);
    QTest::newRow("1x2 in the test run") << 1 << 2 << "◎ 100%\n0.8秒" << int(Level::Quick);
    QTest::newRow("6x7 never answered") << 6 << 7 << "" << int(Level::None);
}

void TestReportWindow::gridShowsEachFact()
{
    QFETCH(int, dan);
    QFETCH(int, kake);
    QFETCH(QString, text);
    QFETCH(int, level);
    auto w = open(fortnight_);
    QCOMPARE(w->periodChooser()->choiceBox()->currentText(), QStringLiteral("ぜんぶ"));
    QCOMPARE(cellText(w->grid(), dan, kake), text);
    QCOMPARE(cellLevel(w->grid(), dan, kake), level);
    QCOMPARE(w->grid()->verticalHeaderItem(dan - 1)->text(), QStringLiteral("%1の段").arg(dan));
    QCOMPARE(w->grid()->horizontalHeaderItem(kake - 1)->text(), QStringLiteral("×%1").arg(kake));
}

void TestReportWindow::weakFacts()
{
    auto w = open(fortnight_);
    QCOMPARE(listTexts(w->weakList()),
             (QStringList{QStringLiteral("7×8＝56　さいごの5回で正解2回、答えるまで6.0秒"),
                          QStringLiteral("9×6＝54　さいごの5回で正解5回、答えるまで5.0秒")}));
    // The weak facts are over the whole history, whatever the period.
    w->periodChooser()->setChoice(PeriodChooser::Today);
    QCOMPARE(listTexts(w->weakList()).size(), 2);
}

void TestReportWindow::periodChoice_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QDate>("from"); // for PeriodChooser::Dates
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("cell2x2");
    QTest::addColumn<QString>("cell7x8");
    QTest::addColumn<QString>("cell1x1");
    QTest::newRow("today: 15 Dec, 7x8 wrong, the test run")
        << int(PeriodChooser::Today) << QDate() << QDate() << "" << "△ 0%\n6.0秒" << "◎ 100%\n0.8秒";
    QTest::newRow("last 7 days: 9 to 15 Dec") << int(PeriodChooser::Last7Days) << QDate() << QDate() << ""
                                              << "△ 50%\n4.0秒" << "◎ 100%\n0.8秒";
    QTest::newRow("last 30 days: all of it") << int(PeriodChooser::Last30Days) << QDate() << QDate()
                                             << "◎ 100%\n1.0秒" << "△ 50%\n4.0秒" << "◎ 100%\n0.8秒";
    QTest::newRow("dates: 1 to 11 Dec") << int(PeriodChooser::Dates) << QDate(2026, 12, 1) << QDate(2026, 12, 11)
                                        << "◎ 100%\n1.0秒" << "△ 50%\n4.0秒" << "";
    QTest::newRow("dates: only 12 Dec, 7x8 right") << int(PeriodChooser::Dates) << QDate(2026, 12, 12)
                                                   << QDate(2026, 12, 12) << "" << "◎ 100%\n2.0秒" << "";
    QTest::newRow("dates: before any answer") << int(PeriodChooser::Dates) << QDate(2026, 11, 1)
                                              << QDate(2026, 11, 30) << "" << "" << "";
}

void TestReportWindow::periodChoice()
{
    QFETCH(int, choice);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, cell2x2);
    QFETCH(QString, cell7x8);
    QFETCH(QString, cell1x1);
    auto w = open(fortnight_);
    PeriodChooser *p = w->periodChooser();
    if (choice == PeriodChooser::Dates) {
        // As a parent does it: the choice, then the two dates.
        p->choiceBox()->setCurrentIndex(PeriodChooser::Dates);
        QVERIFY(p->fromBox()->isEnabled());
        p->fromBox()->setDate(from);
        p->toBox()->setDate(to);
    } else {
        p->choiceBox()->setCurrentIndex(choice);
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

void TestReportWindow::chartsHaveADayEach()
{
    auto w = open(fortnight_);
    const QList<QPointF> answers = w->charts()->answersSeries()->points();
    QCOMPARE(answers.size(), 7); // 1 Dec and 10 to 15 Dec
    QCOMPARE(answers.first().y(), 2.0);
    QCOMPARE(answers.last().y(), 6.0);
    const QList<QPointF> right = w->charts()->rightSeries()->points();
    QCOMPARE(right[1].y(), 100.0); // 10 Dec: 7 x 8 right
    QCOMPARE(right[2].y(), 67.0);  // 11 Dec: 2 of 3 right
    const QList<QPointF> time = w->charts()->timeSeries()->points();
    QCOMPARE(time[1].y(), 2.0); // 10 Dec: 1.5, 2.0, 5.0 s
    QCOMPARE(time[2].y(), 5.0); // 11 Dec: 1.5, 6.0, 5.0 s
    QCOMPARE(time.last().y(), 1.15); // 15 Dec: 0.8 x 3, 1.5, 5.0, 6.0
}

void TestReportWindow::sessionsNewestFirst()
{
    auto w = open(fortnight_);
    const QAbstractItemModel *m = w->sessionList()->model();
    QCOMPARE(m->rowCount(), 7);
    QCOMPARE(rowTexts(m, 0), (QStringList{QStringLiteral("2026年12月15日（火）"), QStringLiteral("18:00〜18:20"),
                                          QStringLiteral("6回"), QStringLiteral("83%"), QStringLiteral("1.2秒")}));
    const QModelIndex newest = m->index(0, 0);
    QCOMPARE(m->rowCount(newest), 2);
    QCOMPARE(rowTexts(m, 0, newest), (QStringList{QStringLiteral("テスト"), QStringLiteral("18:10〜18:11"),
                                                  QStringLiteral("3回"), QStringLiteral("100%"), QStringLiteral("0.8秒")}));
    QCOMPARE(rowTexts(m, 1, newest), (QStringList{QStringLiteral("れんしゅう"), QString(), QStringLiteral("3回"),
                                                  QStringLiteral("67%"), QStringLiteral("5.0秒")}));
    QCOMPARE(m->rowCount(m->index(1, 0)), 0); // free practice only
    QCOMPARE(rowTexts(m, 6).mid(0, 3), (QStringList{QStringLiteral("2026年12月1日（火）"), QStringLiteral("17:00〜17:05"),
                                                    QStringLiteral("2回")}));
    w->periodChooser()->setChoice(PeriodChooser::Today);
    QCOMPARE(m->rowCount(), 1);
}

void TestReportWindow::savePdfAndPng()
{
    auto w = open(fortnight_);
    const QString pdf = dir_.filePath(QStringLiteral("report.pdf"));
    const QString png = dir_.filePath(QStringLiteral("report.png"));
    QVERIFY(w->savePdf(pdf));
    QVERIFY(w->savePng(png));
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    QVERIFY(bytes.contains("/Type /Page"));
    const QImage image(png);
    QCOMPARE(image.size(), w->page()->size() * w->page()->devicePixelRatio());
    QVERIFY(!w->savePdf(dir_.filePath(QStringLiteral("no/such/folder/report.pdf"))));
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
    QCOMPARE(w->summaryLabel()->text(), QStringLiteral("きろく %1 を読めません").arg(path));
    QCOMPARE(cellLevel(w->grid(), 9, 9), int(Level::None));
}

void TestReportWindow::classroom()
{
    QTemporaryDir room;
    makeChild(room.filePath(QStringLiteral("taro.sqlite")), 10, 0, 1200);
    makeChild(room.filePath(QStringLiteral("hanako.sqlite")), 5, 5, 2000);
    makeChild(room.filePath(QStringLiteral("はると.sqlite")), 9, 0, 4000);
    QFile damaged(room.filePath(QStringLiteral("jiro.sqlite")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a journal");
    damaged.close();
    QFile notes(room.filePath(QStringLiteral("notes.txt")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.close();

    ClassroomWindow w(room.path());
    w.setToday(QDate(2026, 12, 15));
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("九九のきろく"));
    const QAbstractItemModel *t = w.sortModel();
    QCOMPARE(t->rowCount(), 4);
    const auto text = [t](int r, int c) { return t->index(r, c).data().toString(); };
    const int row7 = ClassroomModel::FirstRow + 6; // the column of 7の段
    const int weak = ClassroomModel::Weak;
    QCOMPARE(t->headerData(weak, Qt::Horizontal).toString(), QStringLiteral("にがてな九九"));
    QCOMPARE(t->headerData(row7, Qt::Horizontal).toString(), QStringLiteral("7の段"));
    // name, answers, right, time, last day, this week, and 7の段
    QCOMPARE((QStringList{text(0, 0), text(0, 1), text(0, 2), text(0, 3), text(0, 4), text(0, 5), text(0, row7)}),
             (QStringList{"hanako", "10回", "50%", "2.0秒", "2026/12/15（火）", "0分", "△ 50%\n2.0秒"}));
    QCOMPARE(text(1, 0), QStringLiteral("jiro"));
    QCOMPARE(text(1, 1), QStringLiteral("読めません"));
    QCOMPARE(text(1, weak), QStringLiteral("九九のきろくではありません"));
    QCOMPARE((QStringList{text(2, 0), text(2, 1), text(2, row7)}), (QStringList{"taro", "10回", "◎ 100%\n1.2秒"}));
    QCOMPARE((QStringList{text(3, 0), text(3, row7), text(3, weak)}),
             (QStringList{QStringLiteral("はると"), "○ 100%\n4.0秒", "7×7"}));
    QCOMPARE(t->index(2, row7).data(FactGrid::LevelRole).toInt(), int(Level::Quick));
    QCOMPARE(text(0, weak), QStringLiteral("7×7"));
    QCOMPARE(text(2, weak), QString());
    QCOMPARE(text(2, ClassroomModel::FirstRow), QString()); // 1の段 never answered

    // A period without answers empties every row but keeps the names, the
    // last day practised, and the weak facts of that period (none).
    w.periodChooser()->setDates(QDate(2026, 11, 1), QDate(2026, 11, 30));
    QCOMPARE(text(2, 0), QStringLiteral("taro"));
    QCOMPARE(text(2, 1), QStringLiteral("0回"));
    QCOMPARE(text(2, row7), QString());
    QCOMPARE(text(0, weak), QString());
    QCOMPARE(text(0, ClassroomModel::LastDay), QStringLiteral("2026/12/15（火）"));

    const QString pdf = room.filePath(QStringLiteral("class.pdf"));
    QVERIFY(w.savePdf(pdf));
    QVERIFY(w.savePng(room.filePath(QStringLiteral("class.png"))));
    QVERIFY(!QImage(room.filePath(QStringLiteral("class.png"))).isNull());
}

void TestReportWindow::classroomOpensAChild()
{
    QTemporaryDir room;
    QVERIFY(QFile::copy(fortnight_, room.filePath(QStringLiteral("taro.sqlite"))));
    ClassroomWindow w(room.path());
    w.setToday(QDate(2026, 12, 15));
    w.periodChooser()->setChoice(PeriodChooser::Last7Days);
    ReportWindow *child = w.openChild(0);
    QVERIFY(child);
    QCOMPARE(child->findChild<QLabel *>(QStringLiteral("heading"))->text(), QStringLiteral("taro の九九のきろく"));
    QCOMPARE(child->periodChooser()->choice(), PeriodChooser::Last7Days);
    QCOMPARE(cellText(child->grid(), 2, 2), QString());
    QCOMPARE(cellText(child->grid(), 3, 4), QStringLiteral("◎ 100%\n1.5秒"));
    QVERIFY(!w.openChild(1));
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

// Clicks the header of `column` as a teacher would; the names' header is
// the one of the column that stays in view.
void clickHeader(ClassroomWindow &w, int column)
{
    QTableView *view = column == ClassroomModel::Name ? w.table()->frozenView() : w.table();
    if (column != ClassroomModel::Name)
        w.table()->scrollTo(w.sortModel()->index(0, column));
    QHeaderView *h = view->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2));
}

void TestReportWindow::classroomSortsEveryColumn_data()
{
    QTest::addColumn<int>("column");
    for (int c = 0; c < ClassroomModel::Columns; ++c)
        QTest::newRow(qPrintable(ClassroomModel().headerData(c, Qt::Horizontal).toString())) << c;
}

// One click sorts by the column, the next the other way round; files that
// cannot be read come before every child with answers.
void TestReportWindow::classroomSortsEveryColumn()
{
    QFETCH(int, column);
    QTemporaryDir room;
    makeClass(room.path());
    ClassroomWindow w(room.path());
    w.setToday(QDate(2026, 12, 15));
    w.resize(900, 500);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The class list's order at first: by reading, 健太 among the け.
    QCOMPARE(names(w), (QStringList{"あおい", "けんじ", "健太", "さくら", "じろう"}));
    const auto sortValues = [&] {
        QList<double> out;
        for (int r = 0; r < w.sortModel()->rowCount(); ++r)
            out << w.sortModel()->index(r, column).data(ClassroomModel::SortRole).toDouble();
        return out;
    };
    for (int click = 0; click < 2; ++click) {
        clickHeader(w, column);
        QHeaderView *h = w.table()->horizontalHeader();
        QCOMPARE(h->sortIndicatorSection(), column);
        QList<double> values = sortValues();
        if (h->sortIndicatorOrder() == Qt::DescendingOrder)
            std::reverse(values.begin(), values.end());
        QVERIFY2(std::is_sorted(values.begin(), values.end()), qPrintable(names(w).join(QLatin1Char(' '))));
        QVERIFY(values.front() < values.back()); // the column tells the children apart
    }
    if (column == ClassroomModel::Name) // first click: the other way round
        QCOMPARE(names(w), (QStringList{"あおい", "けんじ", "健太", "さくら", "じろう"}));
    if (column == ClassroomModel::Answers)
        QCOMPARE(names(w), (QStringList{"あおい", "さくら", "健太", "けんじ", "じろう"}));
}

// Scrolled to the far right, the names are still there, in the row of their
// figures; a name of 248 characters is cut short with an ellipsis instead of
// pushing the figures off the window.
void TestReportWindow::classroomNamesStayInView()
{
    QTemporaryDir room;
    makeClass(room.path());
    const QString longName = QStringLiteral("hanako-").repeated(36).left(248);
    QVERIFY(QFile::copy(room.filePath(QStringLiteral("さくら.sqlite")), room.filePath(longName + QStringLiteral(".sqlite"))));
    ClassroomWindow w(room.path());
    w.setToday(QDate(2026, 12, 15));
    w.resize(700, 500);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    FrozenColumnView *t = w.table();
    QVERIFY(t->columnWidth(ClassroomModel::Name) <= t->fontMetrics().horizontalAdvance(QString(8, QChar(0x3042))) + 16);
    QVERIFY(t->columnViewportPosition(ClassroomModel::Answers) < t->viewport()->width() / 2);
    const int longRow = int(names(w).indexOf(longName));
    QVERIFY(longRow >= 0);
    QCOMPARE(t->model()->index(longRow, 0).data(Qt::ToolTipRole).toString().section(QLatin1Char('\n'), 0, 0), longName);

    t->horizontalScrollBar()->setValue(t->horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();
    QVERIFY(t->horizontalScrollBar()->maximum() > 0);
    QVERIFY(t->columnViewportPosition(ClassroomModel::Name) < 0); // scrolled away under it
    QTableView *names_ = t->frozenView();
    QVERIFY(names_->isVisible());
    QCOMPARE(names_->width(), t->columnWidth(ClassroomModel::Name));
    for (int r = 0; r < 3; ++r) {
        const QPoint middle(names_->width() / 2, names_->rowViewportPosition(r) + names_->rowHeight(r) / 2);
        QCOMPARE(names_->indexAt(middle).data().toString(), names(w)[r]);
        QCOMPARE(names_->rowViewportPosition(r), t->rowViewportPosition(r));
    }
}

// The window, and all it needs, fits the screen it opens on (run on a
// 1366 x 768 screen, and at 200 %).
void TestReportWindow::classroomFitsTheScreen()
{
    QTemporaryDir room;
    for (int i = 0; i < 30; ++i)
        makeChild(room.filePath(QStringLiteral("child%1.sqlite").arg(i)), 5 + i % 5, i % 3, 1000 + 100 * i);
    ClassroomWindow w(room.path());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QRect screen = w.screen()->availableGeometry();
    QVERIFY2(w.width() <= screen.width() && w.height() <= screen.height(),
             qPrintable(QStringLiteral("%1x%2 on %3x%4").arg(w.width()).arg(w.height()).arg(screen.width()).arg(screen.height())));
    QVERIFY(w.minimumSizeHint().width() <= screen.width());
    QVERIFY(w.minimumSizeHint().height() <= screen.height());
    if (screen.width() >= 1300) // at full size, every column shows without scrolling
        QCOMPARE(w.table()->horizontalScrollBar()->maximum(), 0);
}

QTEST_MAIN(TestReportWindow)
#include "test_report_window.moc"
