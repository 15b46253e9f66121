// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The class view on the offscreen platform (a 1366 × 768 screen), against
// class folders made for the test: one row per child with the figures of the
// chosen period, a journal that cannot be read, the order of the class list,
// sorting by every column, the names kept in view, a child's own report
// opened from the table, the ファイル menu, and the window on a school
// laptop's screen.
#include "historymaker.h"
#include "testfiles.h"
#include "classroom/classmap.h"
#include "classroom/classpaper.h"
#include "classroom/classroommodel.h"
#include "classroom/classroomwindow.h"
#include "classroom/frozencolumnview.h"
#include "platform/qttranslations.h"
#include "report/factgrid.h"
#include "report/filemenu.h"
#include "report/periodchooser.h"
#include "report/reportwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QAbstractButton>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <functional>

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

// Answers the modal dialogs that `action` opens, one after the other, with
// `answer`, which returns true once it has answered a dialog (queued, so
// that a dialog it opens in turn is answered too).
void withDialogs(const std::function<void()> &action, const std::function<bool(QWidget *)> &answer)
{
    QTimer timer;
    QList<QPointer<QWidget>> answered;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && w->isVisible() && !answered.contains(w) && answer(w))
            answered << w;
    });
    timer.start(20);
    action();
}

// A file dialog answered with `path` typed into its name box; a box
// answered with Yes, or else read into `said` and closed.
std::function<bool(QWidget *)> answerWith(const QString &path, QString *said)
{
    return [path, said](QWidget *dialog) {
        if (auto *files = qobject_cast<QFileDialog *>(dialog)) {
            auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!name)
                return false;
            name->setText(path);
            QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
            return true;
        }
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            if (QAbstractButton *yes = box->button(QMessageBox::Yes)) {
                QMetaObject::invokeMethod(yes, "click", Qt::QueuedConnection);
                return true;
            }
            *said = box->text();
            QMetaObject::invokeMethod(box, "accept", Qt::QueuedConnection);
            return true;
        }
        return false;
    };
}

QAction *menuAction(QMainWindow *w, const QString &text)
{
    for (QAction *a : w->menuBar()->actions().first()->menu()->actions())
        if (SpokenMenu::written(a) == text)
            return a;
    return nullptr;
}

} // namespace

class TestClassroomWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(installJapaneseQtTexts(*qApp));
        QStandardPaths::setTestModeEnabled(true);
        // As the report program offers the class view in its windows.
        setClassFolderOpener(openClassFolder);
    }
    void classroom();
    void classroomOpensAChild();
    void oneFileMenu();
    void classroomSortsEveryColumn_data();
    void classroomSortsEveryColumn();
    void classroomNamesStayInView();
    void classroomFitsTheScreen();
    void usableWhileReading();
    void whoIsWeak();
    void weakColumnSaysItIsCut();
    void placeRows_data();
    void placeRows();
    void printedWholeRowsUnderTheirHeader();
    void csvOfThePeriod();
    void fileMenuAsATeacherUsesIt();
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
    w.waitUntilRead();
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
    QCOMPARE(text(1, 1), QStringLiteral("読めません（九九のきろくではありません）"));
    QCOMPARE(text(1, weak), QString()); // no reason among the weak facts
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
    w.waitUntilRead();
    QCOMPARE(text(2, 0), QStringLiteral("taro"));
    QCOMPARE(text(2, 1), QStringLiteral("0回"));
    QCOMPARE(text(2, row7), QString());
    QCOMPARE(text(0, weak), QString());
    QCOMPARE(text(0, ClassroomModel::LastDay), QStringLiteral("2026/12/15（火）"));

    const QString pdf = room.filePath(QStringLiteral("class.pdf"));
    QCOMPARE(w.savePdf(pdf), QString());
    QCOMPARE(w.savePng(room.filePath(QStringLiteral("class.png"))), QString());
    QVERIFY(!QImage(room.filePath(QStringLiteral("class.png"))).isNull());
}

void TestClassroomWindow::classroomOpensAChild()
{
    QTemporaryDir room;
    makeFortnight(room.filePath(QStringLiteral("taro.sqlite")));
    ClassroomWindow w(room.path());
    w.setToday(QDate(2026, 12, 15));
    w.periodChooser()->setChoice(PeriodChooser::Last7Days);
    w.waitUntilRead();
    ReportWindow *child = w.openChild(0);
    QVERIFY(child);
    QCOMPARE(child->findChild<QLabel *>(QStringLiteral("heading"))->text(), QStringLiteral("taroの九九のきろく"));
    QCOMPARE(child->periodChooser()->choice(), PeriodChooser::Last7Days);
    QCOMPARE(cellText(child->grid(), 2, 2), QString()); // answered on 1 Dec only
    QVERIFY(!cellText(child->grid(), 3, 4).isEmpty());
    QVERIFY(!w.openChild(1));
}

// Both windows offer one ファイル menu, each entry drawn as written and read
// by a screen reader in kana (the action's text); the class view's has the
// pages per child too.
void TestClassroomWindow::oneFileMenu()
{
    QTemporaryDir room;
    makeFortnight(room.filePath(QStringLiteral("taro.sqlite")));
    ClassroomWindow classroom(room.path());
    auto report = std::make_unique<ReportWindow>(readHistory(room.filePath(QStringLiteral("taro.sqlite"))));
    const auto texts = [](QMainWindow *w, bool spoken) {
        QStringList out;
        for (QAction *a : w->menuBar()->actions().first()->menu()->actions())
            out << (spoken ? a->text() : SpokenMenu::written(a));
        return out;
    };
    QCOMPARE(texts(report.get(), false),
             (QStringList{"印刷(&P)...", "印刷のプレビュー(&V)...", "PDFで保存(&D)...", "PNGで保存(&G)...",
                          "CSVに書き出す(&X)...", QString(), "クラスのフォルダをひらく(&O)...", QString(), "閉じる(&C)"}));
    QCOMPARE(texts(report.get(), true),
             (QStringList{"いんさつ(&P)", "いんさつの プレビュー(&V)", "ぴーでぃーえふで ほぞん(&D)",
                          "ぴーえぬじーで ほぞん(&G)", "しーえすぶいに かきだす(&X)", QString(),
                          "クラスの フォルダを ひらく(&O)", QString(), "とじる(&C)"}));
    QStringList expected = texts(report.get(), false);
    expected.insert(expected.indexOf(QStringLiteral("CSVに書き出す(&X)...")), QStringLiteral("子どもごとにPDFで保存(&E)..."));
    QCOMPARE(texts(&classroom, false), expected);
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
    w.waitUntilRead();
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
    w.waitUntilRead();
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
    w.waitUntilRead();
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

// The window is there before any journal is read: every name in the class
// list's order, "よんでいます…" for the figures and a progress bar; the
// figures come in as the journals are read, and the bar goes.
void TestClassroomWindow::usableWhileReading()
{
    QTemporaryDir room;
    for (int i = 0; i < 12; ++i)
        makeChild(room.filePath(QStringLiteral("child%1.sqlite").arg(i, 2, 10, QLatin1Char('0'))), 5, 1, 1500);
    ClassroomWindow w(room.path());
    const QAbstractItemModel *t = w.sortModel();
    QCOMPARE(t->rowCount(), 12);
    QCOMPARE(t->index(0, ClassroomModel::Name).data().toString(), QStringLiteral("child00"));
    QCOMPARE(t->index(0, ClassroomModel::Answers).data().toString(), QStringLiteral("よんでいます…"));
    QCOMPARE(w.progressBar()->maximum(), 12);
    QVERIFY(!w.progressBar()->isHidden());
    QVERIFY(QTest::qWaitFor([&] { return w.progressBar()->isHidden(); }, 20000));
    for (int r = 0; r < 12; ++r)
        QCOMPARE(t->index(r, ClassroomModel::Answers).data().toString(), QStringLiteral("6回"));
    // Another period reads them again.
    w.periodChooser()->setDates(QDate(2026, 12, 16), QDate(2026, 12, 20));
    QCOMPARE(t->index(0, ClassroomModel::Answers).data().toString(), QStringLiteral("よんでいます…"));
    w.waitUntilRead();
    QCOMPARE(t->index(11, ClassroomModel::Answers).data().toString(), QStringLiteral("0回"));
    QCOMPARE(t->index(11, ClassroomModel::LastDay).data().toString(), QStringLiteral("2026/12/15（火）"));
}

// A click on a fact of the class map says who is weak on it, of how many.
void TestClassroomWindow::whoIsWeak()
{
    QTemporaryDir room;
    makeChild(room.filePath(QStringLiteral("あおい.sqlite")), 1, 4, 1500); // weak: slips
    makeChild(room.filePath(QStringLiteral("けんた.sqlite")), 5, 0, 6000); // weak: slow
    makeChild(room.filePath(QStringLiteral("さくら.sqlite")), 5, 0, 1000);
    QFile damaged(room.filePath(QStringLiteral("じろう.sqlite")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a journal");
    damaged.close();
    ClassroomWindow w(room.path());
    w.setToday(Today);
    w.waitUntilRead();
    w.pages()->setCurrentIndex(1);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    ClassMap *map = w.classMap();
    QCOMPARE(map->cell(7, 7)->text(), QStringLiteral("2人"));
    const QRect cell = map->visualItemRect(map->cell(7, 7));
    QTest::mouseClick(map->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(w.whoHeading()->text(), QStringLiteral("7×7＝49：3人中2人がにがてです"));
    QCOMPARE(w.whoList()->count(), 2);
    QCOMPARE(w.whoList()->item(0)->text(), QStringLiteral("あおい"));
    QCOMPARE(w.whoList()->item(1)->text(), QStringLiteral("けんた"));
    w.showWho(2, 2);
    QCOMPARE(w.whoHeading()->text(), QStringLiteral("2×2＝4：3人中、にがてな子はいません"));
    QCOMPARE(w.whoList()->count(), 0);
}

// More weak facts than the column shows end in "…"; the tooltip has all.
void TestClassroomWindow::weakColumnSaysItIsCut()
{
    QTemporaryDir room;
    const auto weakOn = [&](const QString &name, int facts) {
        HistoryMaker m(room.filePath(name + QStringLiteral(".sqlite")));
        for (int f = 0; f < facts; ++f) {
            for (int i = 0; i < 5; ++i)
                m.answer(at(15, 9, f, i), 8, f + 1, QStringLiteral("0"), JournalResult::Wrong, 2000, JournalMode::Free);
        }
    };
    weakOn(QStringLiteral("a"), ClassroomModel::WeakShown);
    weakOn(QStringLiteral("b"), ClassroomModel::WeakShown + 2);
    ClassroomWindow w(room.path());
    w.waitUntilRead();
    const auto weak = [&](int r) { return w.sortModel()->index(r, ClassroomModel::Weak); };
    QCOMPARE(weak(0).data().toString(), QStringLiteral("8×1、8×2、8×3、8×4、8×5"));
    QCOMPARE(weak(1).data().toString(), QStringLiteral("8×1、8×2、8×3、8×4、8×5、…"));
    QCOMPARE(weak(1).data(Qt::ToolTipRole).toString().count(QLatin1Char('\n')), ClassroomModel::WeakShown + 1);
}

void TestClassroomWindow::placeRows_data()
{
    // Row heights; the header 10 high, the first page's rows from 30 (under
    // the title and the header), pages 100 high.
    QTest::addColumn<QList<qreal>>("heights");
    QTest::addColumn<QList<int>>("pages");
    QTest::addColumn<QList<qreal>>("tops");
    QTest::newRow("all on one page") << QList<qreal>{20, 20, 30} << QList<int>{0, 0, 0} << QList<qreal>{30, 50, 70};
    QTest::newRow("a row that ends at the foot stays")
        << QList<qreal>{40, 30, 5} << QList<int>{0, 0, 1} << QList<qreal>{30, 70, 10};
    QTest::newRow("a row that would cross the foot starts the next page, under the header")
        << QList<qreal>{40, 31, 20} << QList<int>{0, 1, 1} << QList<qreal>{30, 10, 41};
    QTest::newRow("a row taller than a page has one of its own")
        << QList<qreal>{10, 150, 10} << QList<int>{0, 1, 2} << QList<qreal>{30, 10, 10};
    QTest::newRow("no rows") << QList<qreal>{} << QList<int>{} << QList<qreal>{};
}

void TestClassroomWindow::placeRows()
{
    QFETCH(QList<qreal>, heights);
    QFETCH(QList<int>, pages);
    QFETCH(QList<qreal>, tops);
    const std::vector<RowPlace> places = ::placeRows(std::vector<qreal>(heights.begin(), heights.end()), 10, 20, 100);
    QList<int> gotPages;
    QList<qreal> gotTops;
    for (const RowPlace &p : places) {
        gotPages << p.page;
        gotTops << p.y;
    }
    QCOMPARE(gotPages, pages);
    QCOMPARE(gotTops, tops);
}

// On paper every page begins with the table's header, and each child's row
// is whole on one page: the name on the page of its figures.
void TestClassroomWindow::printedWholeRowsUnderTheirHeader()
{
    QTemporaryDir room;
    for (int c = 0; c < 40; ++c) {
        HistoryMaker m(room.filePath(QStringLiteral("child%1.sqlite").arg(c, 2, 10, QLatin1Char('0'))));
        // Weak on many facts, so that the rows are tall, some taller than
        // others.
        for (int f = 0; f < 9 + c % 17; ++f) {
            for (int i = 0; i < 5; ++i)
                m.answer(at(15, 9, f, i), f % 9 + 1, f / 9 + 1, QStringLiteral("0"), JournalResult::Wrong, 2000 + c,
                         JournalMode::Free);
        }
    }
    ClassroomWindow w(room.path());
    w.setToday(Today);
    const QString pdf = room.filePath(QStringLiteral("class.pdf"));
    QCOMPARE(w.savePdf(pdf), QString());
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished(30000));
    const int pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.readAllStandardOutput())).captured(1).toInt();
    QVERIFY2(pages >= 4, qPrintable(QString::number(pages))); // the table over several pages, then the map
    QStringList seen;
    for (int page = 1; page < pages; ++page) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                              QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        if (!text.contains(QStringLiteral("child")))
            continue; // the legend's own page
        QVERIFY2(hasLine(text, {QStringLiteral("なまえ"), QStringLiteral("答えた数"), QStringLiteral("にがてな九九")}),
                 qPrintable(QStringLiteral("page %1:\n%2").arg(page).arg(text)));
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("(child\\d\\d)\\s+(\\d+)回")).match(line);
            if (m.hasMatch())
                seen << m.captured(1);
        }
    }
    QCOMPARE(seen.size(), 40);
    QCOMPARE(seen.first(), QStringLiteral("child00"));
    QCOMPARE(seen.last(), QStringLiteral("child39"));
}

// ファイル → CSVに書き出す writes the class of the period shown.
void TestClassroomWindow::csvOfThePeriod()
{
    QTemporaryDir room;
    makeFortnight(room.filePath(QStringLiteral("taro.sqlite")));
    makeChild(room.filePath(QStringLiteral("hanako.sqlite")), 4, 1, 1500);
    ClassroomWindow w(room.path());
    w.setToday(Today);
    w.periodChooser()->setChoice(PeriodChooser::Last7Days);
    const QString csv = room.filePath(QStringLiteral("class.csv"));
    QCOMPARE(w.saveCsv(csv), QString());
    QCOMPARE(fileBytes(csv), classCsv(readClass(journalsIn(room.path()), w.periodChooser()->period(), Today)));
    QVERIFY(fileBytes(csv).contains("\r\ntaro,12,75,")); // 10 to 15 Dec, 7 × 8 wrong on odd days
}

// Through the ファイル menu and its dialogs: the CSV written where the
// teacher says, never over a journal of the class; another class folder
// opened in a window of its own.
void TestClassroomWindow::fileMenuAsATeacherUsesIt()
{
    QTemporaryDir room, other;
    makeFortnight(room.filePath(QStringLiteral("taro.sqlite")));
    makeChild(other.filePath(QStringLiteral("hanako.sqlite")), 4, 1, 1500);
    ClassroomWindow w(room.path());
    w.setToday(Today);
    w.show();
    QAction *csv = menuAction(&w, QStringLiteral("CSVに書き出す(&X)..."));
    QVERIFY(csv);
    QString said;
    const QString target = room.filePath(QStringLiteral("3-1.csv"));
    withDialogs([&] { csv->trigger(); }, answerWith(target, &said));
    QCOMPARE(said, QString());
    QCOMPARE(fileBytes(target), classCsv(readClass(journalsIn(room.path()), Period{}, Today)));

    const QString journal = room.filePath(QStringLiteral("taro.sqlite"));
    const QByteArray before = fileBytes(journal);
    withDialogs([&] { csv->trigger(); }, answerWith(journal, &said));
    QVERIFY2(!said.isEmpty(), "no word of the journal refused");
    QCOMPARE(fileBytes(journal), before);

    QAction *open = menuAction(&w, QStringLiteral("クラスのフォルダをひらく(&O)..."));
    QVERIFY(open);
    withDialogs([&] { open->trigger(); }, answerWith(other.path(), &said));
    ClassroomWindow *opened = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *c = qobject_cast<ClassroomWindow *>(top);
        if (c && c != &w && c->folder() == other.path())
            opened = c;
    }
    QVERIFY(opened);
    QVERIFY(opened->isVisible());
    opened->waitUntilRead();
    QCOMPARE(opened->sortModel()->index(0, ClassroomModel::Name).data().toString(), QStringLiteral("hanako"));
    opened->close();
}

QTEST_MAIN(TestClassroomWindow)
#include "test_classroom_window.moc"
