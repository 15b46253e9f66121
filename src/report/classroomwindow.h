// A classroom: the journals of a class in one folder, one row per child
// (named after the file: taro.sqlite is taro). For the chosen period each row
// shows the child's answers, share right and median time, every row of the
// table (段) coloured like the report's grid, and the facts still weak; with
// the last day practised and the time practised this week. Every column
// sorts, and the names stay in view when the table scrolls sideways. A
// second page shows the class on the 9 × 9 table: how many children are weak
// on each fact. A double click opens that child's own report.
#pragma once

#include "journal/history.h"

#include <QDate>
#include <QMainWindow>
#include <vector>

class ClassMap;
class ClassroomModel;
class FrozenColumnView;
class PeriodChooser;
class QLabel;
class QPagedPaintDevice;
class QSortFilterProxyModel;
class QTabWidget;
class ReportWindow;

class ClassroomWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ClassroomWindow(const QString &folder, QWidget *parent = nullptr);

    // The journals in `folder`, in the order of the class list.
    static QStringList journalsIn(const QString &folder);

    // The table as shown (sorted): a view of sortModel(), over model().
    FrozenColumnView *table() const { return table_; }
    ClassroomModel *model() const { return model_; }
    QSortFilterProxyModel *sortModel() const { return sorted_; }
    ClassMap *classMap() const { return map_; }
    QTabWidget *pages() const { return pages_; }
    PeriodChooser *periodChooser() const { return period_; }
    // "Today" for the period and for this week (the tests fix it).
    void setToday(const QDate &today);
    // The report of the child in the table's `row` as shown, with the same
    // period chosen.
    ReportWindow *openChild(int row);

    void printTo(QPagedPaintDevice *device) const;
    // The class view as a PDF file and as a picture: their bytes, and
    // written to a file a user named (through the report's one check; empty
    // when written, else why not).
    QByteArray pdf() const;
    QByteArray png() const;
    QString savePdf(const QString &path) const;
    QString savePng(const QString &path) const;

private:
    void refresh();
    QString heading() const;

    QString folder_;
    QStringList journals_; // the folder's journals, never written over
    std::vector<History> children_;
    QDate today_;
    QWidget *page_;
    PeriodChooser *period_;
    QTabWidget *pages_;
    ClassroomModel *model_;
    QSortFilterProxyModel *sorted_;
    FrozenColumnView *table_;
    ClassMap *map_;
    QLabel *mostWeak_;
};
