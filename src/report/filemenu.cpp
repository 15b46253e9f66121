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

namespace {

void save(QMainWindow *window, const ReportFiles &files, const QString &kind,
          const std::function<QByteArray()> &bytes)
{
    const QString suffix = QLatin1Char('.') + kind.toLower();
    const QString offered =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/') + files.baseName + suffix;
    const QString path = QFileDialog::getSaveFileName(window, QStringLiteral("%1で保存").arg(kind), offered,
                                                      QStringLiteral("%1 (*%2)").arg(kind, suffix));
    if (path.isEmpty())
        return;
    const QString error = writeTarget(path, files.reading, bytes());
    if (!error.isEmpty())
        QMessageBox::critical(window, QString::fromUtf8(ReportText::Title), error);
}

// Prints unless the printer prints into a file that must not be written.
void print(QWidget *parent, const ReportFiles &files, QPrinter *printer)
{
    const QString refused = refusedPrintTarget(printer, files.reading);
    if (!refused.isEmpty()) {
        QMessageBox::critical(parent, QString::fromUtf8(ReportText::Title), refused);
        return;
    }
    files.print(printer);
}

} // namespace

void addFileMenu(QMainWindow *window, const ReportFiles &files)
{
    QMenu *menu = window->menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    menu->setObjectName(QStringLiteral("fileMenu"));
    menu->addAction(QStringLiteral("印刷(&P)..."), QKeySequence::Print, window, [window, files] {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer, window);
        if (dialog.exec() == QDialog::Accepted)
            print(window, files, &printer);
    });
    menu->addAction(QStringLiteral("印刷のプレビュー(&V)..."), window, [window, files] {
        QPrinter printer(QPrinter::HighResolution);
        QPrintPreviewDialog preview(&printer, window);
        preview.setObjectName(QStringLiteral("printPreview"));
        // Asked for the preview's pages, and again by its print button.
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, window,
                         [&preview, files](QPrinter *p) { print(&preview, files, p); });
        preview.resize(window->size());
        preview.exec();
    });
    menu->addAction(QStringLiteral("PDFで保存(&D)..."), window,
                    [window, files] { save(window, files, QStringLiteral("PDF"), files.pdf); });
    menu->addAction(QStringLiteral("PNGで保存(&G)..."), window,
                    [window, files] { save(window, files, QStringLiteral("PNG"), files.png); });
    if (files.csv)
        menu->addAction(QStringLiteral("CSVに書き出す(&E)..."), window,
                        [window, files] { save(window, files, QStringLiteral("CSV"), files.csv); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("閉じる(&C)"), QKeySequence::Close, window, &QWidget::close);
}
