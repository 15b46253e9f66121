// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/filemenu.h"

#include "report/targetcheck.h"
#include "report/texts.h"

#include <QDir>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QStyleOptionMenuItem>

namespace {

// Builds the file menu of a report window and carries out its entries. Saving goes through save(),
// which asks for a name, has the bytes made and hands them to writeTarget(); printing and the
// preview go through printChecked(), which asks refusedPrintTarget() first. The callbacks in
// ReportFiles supply the content, so nothing here knows what a report holds. Each entry's written
// form is kept on its action under this property name, which addEntry() sets and the drawing code
// reads back.
const char *const Written = "written";

// Handed out by reference, so that setClassFolderOpener() assigns to the same object addFileMenu()
// reads. Until it is set the function is empty and tests as false.
std::function<void(QMainWindow *)> &classFolderOpener()
{
    static std::function<void(QMainWindow *)> open;
    return open;
}

// Asks where to save a `kind` file (PDF, PNG, CSV) and writes `bytes` there
// through the report's one check; says what went wrong.
void save(QMainWindow *window, const ReportFiles &files, const QString &kind, const QString &baseName,
          const std::function<QByteArray()> &bytes)
{
    // For the kind "PDF" the suffix is ".pdf" and the dialog's filter reads "PDF (*.pdf)".
    const QString suffix = QLatin1Char('.') + kind.toLower();
    const QString offered = documentsFolder() + QLatin1Char('/') + baseName + suffix;
    const QString path = QFileDialog::getSaveFileName(window, QStringLiteral("%1で保存").arg(kind), offered,
                                                      QStringLiteral("%1 (*%2)").arg(kind, suffix));
    // An empty path means the dialog was cancelled; returning here also spares making the bytes.
    if (path.isEmpty())
        return;
    const QByteArray data = bytes();
    // Nothing to write: the journal could not be read any more.
    const QString error = data.isEmpty() ? QStringLiteral("きろくを読めないので、%1 を作れません").arg(kind)
                                         : writeTarget(path, files.reading, data);
    // An empty text stands for success, both here and in printChecked().
    if (!error.isEmpty())
        QMessageBox::critical(window, QString::fromUtf8(ReportText::Title), error);
}

// Prints unless the printer prints into a file that must not be written.
void printChecked(QWidget *parent, const ReportFiles &files, QPrinter *printer)
{
    // Asked at the moment of printing, because the output file may have been chosen only just
    // before, in the print dialog.
    const QString refused = refusedPrintTarget(printer, files.reading);
    if (!refused.isEmpty()) {
        QMessageBox::critical(parent, QString::fromUtf8(ReportText::Title), refused);
        return;
    }
    files.print(printer);
}

} // namespace

void setClassFolderOpener(std::function<void(QMainWindow *)> open) { classFolderOpener() = std::move(open); }

QString documentsFolder()
{
    // Where there is none (a fresh login has no Documents folder), Qt's
    // dialog would open in the program's current folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The test for an empty name must come first: a QDir made from an empty path means the current
    // folder, which would pass as existing.
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

QAction *SpokenMenu::addEntry(const QString &written, const QString &reading)
{
    QAction *action = addAction(reading);
    action->setProperty(Written, written);
    return action;
}

QString SpokenMenu::written(const QAction *action)
{
    // Actions not made by addEntry() have no such property, and their own text serves as the
    // written form.
    const QString written = action->property(Written).toString();
    return written.isEmpty() ? action->text() : written;
}

void SpokenMenu::initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const
{
    // Qt fills in the option first, key sequence included; after that only the text is exchanged,
    // so the action itself keeps its reading.
    QMenu::initStyleOption(option, action);
    const QString written = action->property(Written).toString();
    if (written.isEmpty())
        return;
    // The key sequence, after a tab, stays as Qt wrote it.
    const qsizetype tab = option->text.indexOf(QLatin1Char('\t'));
    // "いんさつ(&P)", a tab and "Ctrl+P" become "印刷(&P)...", the tab and "Ctrl+P": mid(tab) starts at
    // the tab itself. Without a tab nothing is appended.
    option->text = written + (tab >= 0 ? option->text.mid(tab) : QString());
}

void addFileMenu(QMainWindow *window, const ReportFiles &files)
{
    // The window is the parent and so the owner, since the menu bar does not take over a menu
    // added this way.
    auto *menu = new SpokenMenu(QStringLiteral("ファイル(&F)"), window);
    window->menuBar()->addMenu(menu);
    menu->setObjectName(QStringLiteral("fileMenu"));
    QAction *print = menu->addEntry(QStringLiteral("印刷(&P)..."), QStringLiteral("いんさつ(&P)"));
    print->setObjectName(QStringLiteral("print"));
    print->setShortcut(QKeySequence::Print);
    // `files` is captured by value here and in the entries below: the reference ends with this
    // call, while the entry may be chosen much later.
    QObject::connect(print, &QAction::triggered, window, [window, files] {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer, window);
        if (dialog.exec() == QDialog::Accepted)
            printChecked(window, files, &printer);
    });
    QAction *preview = menu->addEntry(QStringLiteral("印刷のプレビュー(&V)..."), QStringLiteral("いんさつの プレビュー(&V)"));
    preview->setObjectName(QStringLiteral("printPreview"));
    QObject::connect(preview, &QAction::triggered, window, [window, files] {
        // Declared before the dialog, which keeps a pointer to the printer, so that it is
        // destroyed after it.
        QPrinter printer(QPrinter::HighResolution);
        QPrintPreviewDialog dialog(&printer, window);
        dialog.setObjectName(QStringLiteral("printPreview"));
        // Asked for the preview's pages, and again by its print button.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, window,
                         [&dialog, files](QPrinter *p) { printChecked(&dialog, files, p); });
        dialog.resize(window->size());
        dialog.exec();
    });
    QAction *pdf = menu->addEntry(QStringLiteral("PDFで保存(&D)..."), QStringLiteral("ぴーでぃーえふで ほぞん(&D)"));
    pdf->setObjectName(QStringLiteral("savePdf"));
    QObject::connect(pdf, &QAction::triggered, window,
                     [window, files] { save(window, files, QStringLiteral("PDF"), files.baseName, files.pdf); });
    QAction *png = menu->addEntry(QStringLiteral("PNGで保存(&G)..."), QStringLiteral("ぴーえぬじーで ほぞん(&G)"));
    png->setObjectName(QStringLiteral("savePng"));
    QObject::connect(png, &QAction::triggered, window,
                     [window, files] { save(window, files, QStringLiteral("PNG"), files.baseName, files.png); });
    // An empty std::function tests as false, so a report that sets no childPages gets no such
    // entry; csv below works the same way.
    if (files.childPages) {
        QAction *pages = menu->addEntry(QStringLiteral("子どもごとにPDFで保存(&E)..."),
                                        QStringLiteral("こどもごとに ぴーでぃーえふで ほぞん(&E)"));
        pages->setObjectName(QStringLiteral("saveChildPages"));
        QObject::connect(pages, &QAction::triggered, window, [window, files] {
            // The addition to the name keeps this file from being offered under the same name as
            // the PDF of the entry above.
            save(window, files, QStringLiteral("PDF"), files.baseName + QStringLiteral("（子どもごと）"),
                 files.childPages);
        });
    }
    if (files.csv) {
        QAction *csv = menu->addEntry(QStringLiteral("CSVに書き出す(&X)..."), QStringLiteral("しーえすぶいに かきだす(&X)"));
        csv->setObjectName(QStringLiteral("saveCsv"));
        QObject::connect(csv, &QAction::triggered, window, [window, files] {
            save(window, files, QStringLiteral("CSV"), files.baseName, files.csv);
        });
    }
    // Looked up once, while the menu is built: a window made before setClassFolderOpener() was
    // called stays without the entry. The lambda keeps its own copy of the function.
    if (const auto open = classFolderOpener()) {
        menu->addSeparator();
        QAction *folder = menu->addEntry(QStringLiteral("クラスのフォルダをひらく(&O)..."),
                                         QStringLiteral("クラスの フォルダを ひらく(&O)"));
        folder->setObjectName(QStringLiteral("openClassFolder"));
        folder->setShortcut(QKeySequence::Open);
        QObject::connect(folder, &QAction::triggered, window, [window, open] { open(window); });
    }
    menu->addSeparator();
    QAction *close = menu->addEntry(QStringLiteral("閉じる(&C)"), QStringLiteral("とじる(&C)"));
    close->setObjectName(QStringLiteral("close"));
    close->setShortcut(QKeySequence::Close);
    QObject::connect(close, &QAction::triggered, window, &QWidget::close);
}
