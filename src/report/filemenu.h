// The ファイル menu of the report's windows: print (with a preview first, if
// wanted), save as PDF or PNG, write the answers as CSV, open a class
// folder, close. A file chosen in a save dialog that holds a journal is
// refused, as on the command line. The save dialogs open in the user's
// documents folder with the report's name offered.
#pragma once

#include <QMenu>
#include <QString>
#include <QStringList>
#include <functional>

class QIODevice;
class QMainWindow;
class QPagedPaintDevice;

struct ReportFiles {
    QString baseName;     // the file name offered, without its suffix
    QStringList reading;  // the journals shown, never written over
    std::function<void(QPagedPaintDevice *)> print;
    std::function<bool(const QString &path)> savePdf;
    std::function<bool(const QString &path)> savePng;
    // Optional entries, offered when set:
    // ファイル → CSVに書き出す: writes the CSV to `out`, false with `error` set.
    std::function<bool(QIODevice &out, QString *error)> writeCsv = nullptr;
    // ファイル → クラスのフォルダをひらく (a child's report).
    bool openClassFolder = false;
    // ファイル → 子どもごとにPDFで保存 (the class view): a page per child.
    std::function<bool(const QString &path)> saveChildPages = nullptr;
};

void addFileMenu(QMainWindow *window, const ReportFiles &files);

// A menu whose entries a screen reader reads in kana, as the rest of the
// report: each action's text is its reading (with its & for the key), and
// the menu draws the written form, which written() gives.
class SpokenMenu : public QMenu {
    Q_OBJECT
public:
    using QMenu::QMenu;
    QAction *addEntry(const QString &written, const QString &reading);
    static QString written(const QAction *action);

protected:
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override;
};

// The folder the save dialogs open in: the user's documents folder, or the
// home folder where there is none.
QString documentsFolder();
