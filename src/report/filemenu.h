// The ファイル menu of the report's windows: print (with a preview first, if
// wanted), save as PDF or PNG (or write a CSV file), close. A file chosen in a
// save or print dialog goes through the same check as on the command line
// (targetcheck.h).
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QMainWindow;
class QPagedPaintDevice;

struct ReportFiles {
    QString baseName;     // the file name offered, without its suffix
    QStringList reading;  // the journals shown, never written over
    std::function<void(QPagedPaintDevice *)> print;
    std::function<QByteArray()> pdf;
    std::function<QByteArray()> png;
    // When set, ファイル → CSVに書き出す... too.
    std::function<QByteArray()> csv = nullptr;
};

void addFileMenu(QMainWindow *window, const ReportFiles &files);
