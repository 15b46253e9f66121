// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A classroom: the journals of a class in one folder, one row per child
// (named after the file: taro.sqlite is taro). For the chosen period each row
// shows the child's answers, share right and median time, every row of the
// table (段) coloured like the report's grid, and the facts still weak; with
// the last day practised and the time practised this week. Every column
// sorts, and the names stay in view when the table scrolls sideways. A
// second page shows the class on the 9 × 9 table: how many children are weak
// on each fact, and, for the fact clicked, who. A double click opens that
// child's own report.
//
// The window is there at once: the names come from the folder, and each
// child's figures as their journal is read, with a progress bar below.
#pragma once

#include "classroom/classtable.h"

#include <QDate>
#include <QMainWindow>
#include <vector>

class ClassMap;
class ClassReading;
class ClassroomModel;
class FrozenColumnView;
class PeriodChooser;
class QLabel;
class QListWidget;
class QPagedPaintDevice;
class QProgressBar;
class QSortFilterProxyModel;
class QTabWidget;
class ReportWindow;

class ClassroomWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ClassroomWindow(const QString &folder, QWidget *parent = nullptr);
    ~ClassroomWindow() override;

    QString folder() const { return folder_; }
    // The table as shown (sorted): a view of sortModel(), over model().
    FrozenColumnView *table() const { return table_; }
    ClassroomModel *model() const { return model_; }
    QSortFilterProxyModel *sortModel() const { return sorted_; }
    ClassMap *classMap() const { return map_; }
    // The children weak on the fact chosen in the class map.
    QLabel *whoHeading() const { return whoHeading_; }
    QListWidget *whoList() const { return who_; }
    QTabWidget *pages() const { return pages_; }
    PeriodChooser *periodChooser() const { return period_; }
    QProgressBar *progressBar() const { return progress_; }
    // "Today" for the period and for this week (the tests fix it).
    void setToday(const QDate &today);
    // Blocks until every journal is read for the period chosen, and shows it.
    void waitUntilRead();
    // Shows who is weak on the fact dan × kake (as a click on its cell does).
    void showWho(int dan, int kake);
    // The report of the child in the table's `row` as shown, with the same
    // period chosen; null when there is no such row.
    ReportWindow *openChild(int row);

    // Each of these waits for the journals first. The class view as a PDF
    // file, a picture and the CSV of its table: their bytes, and written to
    // a file a user named (through the report's one check; empty when
    // written, else why not).
    void printTo(QPagedPaintDevice *device);
    QByteArray pdf();
    QByteArray png();
    QByteArray csv();
    QString savePdf(const QString &path);
    QString savePng(const QString &path);
    QString saveCsv(const QString &path);

private:
    void readAgain();
    void showRead(const std::vector<ClassRow> &rows);
    void showClass();
    void fitColumns();
    ReportWindow *openJournal(const QString &path);
    QString heading() const;

    QString folder_;
    QStringList journals_; // the folder's journals, never written over
    QDate today_;
    QWidget *page_;
    PeriodChooser *period_;
    QTabWidget *pages_;
    ClassroomModel *model_;
    QSortFilterProxyModel *sorted_;
    FrozenColumnView *table_;
    ClassMap *map_;
    QLabel *mostWeak_;
    QLabel *whoHeading_;
    QListWidget *who_;
    QProgressBar *progress_;
    ClassReading *reading_;
    int whoFact_ = -1; // factIndex of the fact shown in who_; -1: none
    QDate firstDay_, lastDay_; // of the answers of every journal read
};

// ファイル → クラスのフォルダをひらく...: asks for a folder, the class folder
// of this computer's settings offered first, and opens it in a class view of
// its own. The report program offers it in every window
// (setClassFolderOpener).
void openClassFolder(QMainWindow *window);
