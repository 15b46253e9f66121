// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The ファイル menu of the report's windows: print (with a preview first, if
// wanted), save as PDF or PNG, write the answers as CSV, close. A file chosen
// in a save or print dialog goes through the same check and writer as on the
// command line (targetcheck.h). The save dialogs open in the user's
// documents folder with the report's name offered.
#pragma once

#include <QByteArray>
#include <QMenu>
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
    // Optional entries, offered when set:
    // ファイル → CSVに書き出す.
    std::function<QByteArray()> csv = nullptr;
    // ファイル → 子どもごとにPDFで保存 (the class view): a page per child.
    std::function<QByteArray()> childPages = nullptr;
};

void addFileMenu(QMainWindow *window, const ReportFiles &files);

// ファイル → クラスのフォルダをひらく in every report window from now on.
// The class view is built apart from the report's windows, so the program
// hands in how it is opened, once.
void setClassFolderOpener(std::function<void(QMainWindow *window)> open);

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
