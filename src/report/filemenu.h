// The ファイル menu of the report's windows: print (with a preview first, if
// wanted), save as PDF or PNG (or write a CSV file), close. A file chosen in a save dialog that
// holds a journal is refused, as on the command line.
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
    std::function<bool(const QString &path)> savePdf;
    std::function<bool(const QString &path)> savePng;
    // When set, ファイル → CSVに書き出す... too.
    std::function<bool(const QString &path)> saveCsv = nullptr;
};

void addFileMenu(QMainWindow *window, const ReportFiles &files);
