// A classroom: the journals copied from several computers into one folder,
// one row per child (named after the file: taro.sqlite is taro), each row
// with the child's answers, share right and median time for the period, every
// row of the table (段) coloured like the report's grid, and the weakest facts.
// A double click opens that child's own report.
#pragma once

#include "journal/history.h"

#include <QMainWindow>
#include <vector>

class PeriodChooser;
class QPagedPaintDevice;
class QTableWidget;
class ReportWindow;

class ClassroomWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ClassroomWindow(const QString &folder, QWidget *parent = nullptr);

    // The journals in `folder`, in the order of their names.
    static QStringList journalsIn(const QString &folder);

    QTableWidget *table() const { return table_; }
    PeriodChooser *periodChooser() const { return period_; }
    // The report of the child in `row`, with the same period chosen.
    ReportWindow *openChild(int row);

    void printTo(QPagedPaintDevice *device) const;
    bool savePdf(const QString &path) const;
    bool savePng(const QString &path) const;

private:
    void refresh();
    QString heading() const;

    QString folder_;
    std::vector<History> children_;
    QWidget *page_;
    PeriodChooser *period_;
    QTableWidget *table_;
};
