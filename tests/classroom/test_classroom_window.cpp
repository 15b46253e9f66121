// The class view on the offscreen platform (a 1366 × 768 screen), against
// class folders made for the test: one row per child with the figures of the
// chosen period, a journal that cannot be read, the order of the class list,
// sorting by every column, the names kept in view, a child's own report
// opened from the table, the ファイル menu, and the window on a school
// laptop's screen.
#include "historymaker.h"
#include "classroom/classroommodel.h"
#include "classroom/classroomwindow.h"
#include "classroom/frozencolumnview.h"
#include "platform/qttranslations.h"
#include "report/factgrid.h"
#include "report/periodchooser.h"
#include "report/reportwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <algorithm>

namespace {

const QTimeZone Jst(9 * 3600);
const QDate Today(2026, 12, 15);

QDateTime at(int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second), Jst);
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

// A child's fortnight: a few facts answered each day, 10 to 15 December.
void makeFortnight(const QString &path)
{
    HistoryMaker m(path);
    QVERIFY(m.ok());
    m.sessionStart(at(1, 17));
    m.answer(at(1, 17, 0, 10), 2, 2, QStringLiteral("4"), JournalResult::Right, 1000, JournalMode::Free);
    m.sessionEnd(at(1, 17, 5));
    for (int day = 10; day <= 15; ++day) {
        m.sessionStart(at(day, 18));
        m.answer(at(day, 18, 1), 3, 4, QStringLiteral("12"), JournalResult::Right, 1500, JournalMode::Free);
        const bool even = day % 2 == 0;
        m.answer(at(day, 18, 2), 7, 8, even ? QStringLiteral("56") : QStringLiteral("54"),
                 even ? JournalResult::Right : JournalResult::Wrong, even ? 2000 : 6000, JournalMode::Free);
        m.sessionEnd(at(day, 18, 20));
    }
    QVERIFY(m.commit());
}

QString cellText(FactGrid *grid, int dan, int kake) { return grid->item(dan - 1, kake - 1)->text(); }

} // namespace

class TestClassroomWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(installJapaneseQtTexts(*qApp));
        QStandardPaths::setTestModeEnabled(true);
    }
    void classroom();
    void classroomOpensAChild();
    void oneFileMenu();
    void classroomSortsEveryColumn_data();
    void classroomSortsEveryColumn();
    void classroomNamesStayInView();
    void classroomFitsTheScreen();
};

void TestClassroomWindow::classroom()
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
    QCOMPARE(w.periodChooser()->choiceBox()->currentText(), QStringLiteral("ぜんぶ")); // no 「いま」 for a class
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

void TestClassroomWindow::classroomOpensAChild()
{
    QTemporaryDir room;
    makeFortnight(room.filePath(QStringLiteral("taro.sqlite")));
    ClassroomWindow w(room.path());
    w.setToday(QDate(2026, 12, 15));
    w.periodChooser()->setChoice(PeriodChooser::Last7Days);
    ReportWindow *child = w.openChild(0);
    QVERIFY(child);
    QCOMPARE(child->findChild<QLabel *>(QStringLiteral("heading"))->text(), QStringLiteral("taroの九九のきろく"));
    QCOMPARE(child->periodChooser()->choice(), PeriodChooser::Last7Days);
    QCOMPARE(cellText(child->grid(), 2, 2), QString()); // answered on 1 Dec only
    QVERIFY(!cellText(child->grid(), 3, 4).isEmpty());
    QVERIFY(!w.openChild(1));
}

// Both windows offer the same ファイル menu.
void TestClassroomWindow::oneFileMenu()
{
    QTemporaryDir room;
    makeFortnight(room.filePath(QStringLiteral("taro.sqlite")));
    ClassroomWindow classroom(room.path());
    auto report = std::make_unique<ReportWindow>(readHistory(room.filePath(QStringLiteral("taro.sqlite"))));
    const auto texts = [](QMainWindow *w) {
        QStringList out;
        for (QAction *a : w->menuBar()->actions().first()->menu()->actions())
            out << a->text();
        return out;
    };
    QCOMPARE(texts(report.get()), (QStringList{"印刷(&P)...", "印刷のプレビュー(&V)...", "PDFで保存(&D)...",
                                               "PNGで保存(&G)...", QString(), "閉じる(&C)"}));
    QCOMPARE(texts(&classroom), texts(report.get()));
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

void TestClassroomWindow::classroomSortsEveryColumn_data()
{
    QTest::addColumn<int>("column");
    for (int c = 0; c < ClassroomModel::Columns; ++c)
        QTest::newRow(qPrintable(ClassroomModel().headerData(c, Qt::Horizontal).toString())) << c;
}

// One click sorts by the column, the next the other way round; files that
// cannot be read come before every child with answers.
void TestClassroomWindow::classroomSortsEveryColumn()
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
void TestClassroomWindow::classroomNamesStayInView()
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
void TestClassroomWindow::classroomFitsTheScreen()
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

QTEST_MAIN(TestClassroomWindow)
#include "test_classroom_window.moc"
