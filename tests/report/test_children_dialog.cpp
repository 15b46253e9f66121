// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The report's dialog for the children of a computer and the class folder,
// on the offscreen platform against a settings file of the test's own: what
// each button does to the file, the names refused, removing (the journal
// stays), and a child's own report opened from it.
#include "settings/settings.h"
#include "journal/journal.h"
#include "report/childrendialog.h"
#include "report/periodchooser.h"
#include "report/reportwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

QStringList shown(const ChildrenDialog &d)
{
    QStringList out;
    for (int i = 0; i < d.list()->count(); ++i)
        out << d.list()->item(i)->text();
    return out;
}

// Japanese typed as an input method commits it.
void typeIn(QLineEdit *edit, const QString &text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(edit, &commit);
}

// Answers the question box that the next call opens.
void answerNextBox(QMessageBox::StandardButton button)
{
    QTimer::singleShot(0, [button] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box)
            box->button(button)->click();
    });
}

} // namespace

class TestChildrenDialog : public QObject {
    Q_OBJECT
private slots:
    void init();
    void addAndRename();
    void readingGuessedThenTyped();
    void namesRefused_data();
    void namesRefused();
    void removeKeepsTheJournal();
    void classFolder();
    void opensAChildsReport();
    void reportOpensInFrontOfTheDialog();
    void reportWindowHasTheMenu();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString settings_;
};

void TestChildrenDialog::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_->filePath(QStringLiteral("data"))));
    Journal::setProgramNames();
    settings_ = dir_->filePath(QStringLiteral("kuku99.ini"));
}

void TestChildrenDialog::addAndRename()
{
    ChildrenDialog d(nullptr, settings_);
    QCOMPARE(shown(d), QStringList{QStringLiteral("こども 1")});
    d.nameEdit()->setText(QStringLiteral("はなこ"));
    QTest::keyClick(d.nameEdit(), Qt::Key_Return);
    QCOMPARE(shown(d), (QStringList{QStringLiteral("こども 1"), QStringLiteral("はなこ")}));
    QCOMPARE(d.list()->currentItem()->text(), QStringLiteral("はなこ"));
    QCOMPARE(d.nameEdit()->text(), QString());
    d.list()->setCurrentRow(0);
    d.nameEdit()->setText(QStringLiteral("たろう"));
    QVERIFY(d.renameChild());
    QCOMPARE(shown(d), (QStringList{QStringLiteral("たろう"), QStringLiteral("はなこ")}));
    const QList<Child> saved = Settings(settings_).children();
    QCOMPARE(saved.size(), 2);
    QCOMPARE(saved[0].name, QStringLiteral("たろう"));
    QCOMPARE(saved[1].name, QStringLiteral("はなこ"));
    QCOMPARE(saved[1].id, 2);
}

// The reading (よみ) beside the name: the guess follows the name typed, the
// parent's own reading wins and is kept; the list says each child by it.
void TestChildrenDialog::readingGuessedThenTyped()
{
    ChildrenDialog d(nullptr, settings_);
    typeIn(d.nameEdit(), QStringLiteral("はなこ"));
    QCOMPARE(d.readingEdit()->text(), QStringLiteral("はなこ"));
    QTest::keyClick(d.nameEdit(), Qt::Key_Return);
    QCOMPARE(Settings(settings_).children().value(1).reading, QStringLiteral("はなこ"));
    QCOMPARE(d.readingEdit()->text(), QString());

    typeIn(d.nameEdit(), QStringLiteral("結"));
    d.readingEdit()->setText(QStringLiteral("ゆい")); // the parent's own
    typeIn(d.nameEdit(), QStringLiteral("衣"));
    QCOMPARE(d.readingEdit()->text(), QStringLiteral("ゆい"));
    QVERIFY(d.addChild());
    const Child yui = Settings(settings_).children().value(2);
    QCOMPARE(yui.name, QStringLiteral("結衣"));
    QCOMPARE(yui.reading, QStringLiteral("ゆい"));
    QCOMPARE(d.list()->currentItem()->text(), QStringLiteral("結衣"));
    QCOMPARE(d.list()->currentItem()->data(Qt::AccessibleTextRole).toString(), QStringLiteral("ゆい"));
}

void TestChildrenDialog::namesRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("problem");
    QTest::newRow("empty") << "" << "なまえを入れてください";
    QTest::newRow("taken") << "はなこ" << "おなじなまえの子がいます";
    QTest::newRow("only dots") << ".." << "このなまえは使えません";
}

void TestChildrenDialog::namesRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, problem);
    Settings(settings_).addChild(QStringLiteral("はなこ"));
    ChildrenDialog d(nullptr, settings_);
    d.nameEdit()->setText(name);
    QVERIFY(!d.addChild());
    QCOMPARE(d.problemLabel()->text(), problem);
    QCOMPARE(d.list()->count(), 2);
    QCOMPARE(d.nameEdit()->text(), name);
}

void TestChildrenDialog::removeKeepsTheJournal()
{
    Settings(settings_).addChild(QStringLiteral("はなこ"));
    QFile journal(Settings::journalPath(2));
    QVERIFY(QDir().mkpath(QFileInfo(journal).absolutePath()));
    QVERIFY(journal.open(QIODevice::WriteOnly));
    journal.close();
    ChildrenDialog d(nullptr, settings_);
    d.list()->setCurrentRow(1);
    answerNextBox(QMessageBox::No);
    QVERIFY(!d.removeChild());
    QCOMPARE(d.list()->count(), 2);
    answerNextBox(QMessageBox::Yes);
    QVERIFY(d.removeChild());
    QCOMPARE(shown(d), QStringList{QStringLiteral("こども 1")});
    QVERIFY(QFile::exists(Settings::journalPath(2)));
    // The last child stays.
    QVERIFY(!d.removeChild());
    QCOMPARE(Settings(settings_).children().size(), 1);
}

void TestChildrenDialog::classFolder()
{
    {
        ChildrenDialog d(nullptr, settings_);
        d.folderEdit()->setText(QStringLiteral("/srv/school/3-1"));
        emit d.folderEdit()->editingFinished();
    }
    QCOMPARE(Settings(settings_).classFolder(), QStringLiteral("/srv/school/3-1"));
    ChildrenDialog d(nullptr, settings_);
    QCOMPARE(d.folderEdit()->text(), QStringLiteral("/srv/school/3-1"));
    d.folderEdit()->clear();
    emit d.folderEdit()->editingFinished();
    QCOMPARE(Settings(settings_).classFolder(), QString());
}

void TestChildrenDialog::opensAChildsReport()
{
    Settings(settings_).addChild(QStringLiteral("はなこ"));
    ChildrenDialog d(nullptr, settings_);
    d.list()->setCurrentRow(1);
    d.openReport();
    ReportWindow *report = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *r = qobject_cast<ReportWindow *>(w))
            report = r;
    QVERIFY(report);
    QCOMPARE(report->history().name, QStringLiteral("はなこ"));
    QCOMPARE(report->history().path, Settings::journalPath(2));
    report->close();
}

// A report opened from the dialog, which 「こども」 opens over a report,
// takes keys while the dialog is still open; the report the dialog came
// from does not.
void TestChildrenDialog::reportOpensInFrontOfTheDialog()
{
    Settings(settings_).addChild(QStringLiteral("はなこ"));
    ReportWindow first(History{});
    first.show();
    QVERIFY(QTest::qWaitForWindowExposed(&first));
    QAction *open = first.findChild<QAction *>(QStringLiteral("children"));
    QVERIFY(open);
    // The settings file of the test: the dialog the menu opens reads the
    // programs' own, so the child is chosen by its row.
    int opened = -1, behind = -1;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<ChildrenDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->list()->setCurrentRow(0);
        dialog->openReport();
        ReportWindow *report = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *r = qobject_cast<ReportWindow *>(w); r && r != &first && r->isVisible())
                report = r;
        QVERIFY(report);
        QVERIFY(QTest::qWaitForWindowExposed(report));
        // A key through the window system, as a parent's: Down on the period box.
        for (ReportWindow *w : {report, &first}) {
            QComboBox *box = w->periodChooser()->choiceBox();
            box->setFocus();
            const int before = box->currentIndex();
            QTest::keyClick(w->windowHandle(), Qt::Key_Down);
            (w == report ? opened : behind) = box->currentIndex() - before;
        }
        report->close();
        dialog->reject();
    });
    open->trigger();
    QCOMPARE(opened, 1);
    QCOMPARE(behind, 0);
}

void TestChildrenDialog::reportWindowHasTheMenu()
{
    ReportWindow w(History{});
    QStringList menus;
    for (QAction *a : w.menuBar()->actions())
        menus << a->text();
    QVERIFY2(menus.contains(QStringLiteral("こども(&K)")), qPrintable(menus.join(QLatin1Char(' '))));
}

QTEST_MAIN(TestChildrenDialog)
#include "test_children_dialog.moc"
