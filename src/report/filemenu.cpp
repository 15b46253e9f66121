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
          const std::function<bool(const QString &)> &write)
{
    const QString suffix = QLatin1Char('.') + kind.toLower();
    const QString offered =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/') + files.baseName + suffix;
    const QString path = QFileDialog::getSaveFileName(window, QStringLiteral("%1で保存").arg(kind), offered,
                                                      QStringLiteral("%1 (*%2)").arg(kind, suffix));
    if (path.isEmpty())
        return;
    const QString refused = refusedTarget(path, files.reading);
    const QString error = !refused.isEmpty() ? refused
        : write(path) ? QString()
                      : QStringLiteral("ファイル %1 を作成できません").arg(QDir::toNativeSeparators(path));
    if (!error.isEmpty())
        QMessageBox::critical(window, QString::fromUtf8(ReportText::Title), error);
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
            files.print(&printer);
    });
    menu->addAction(QStringLiteral("印刷のプレビュー(&V)..."), window, [window, files] {
        QPrinter printer(QPrinter::HighResolution);
        QPrintPreviewDialog preview(&printer, window);
        preview.setObjectName(QStringLiteral("printPreview"));
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, window,
                         [files](QPrinter *p) { files.print(p); });
        preview.resize(window->size());
        preview.exec();
    });
    menu->addAction(QStringLiteral("PDFで保存(&D)..."), window,
                    [window, files] { save(window, files, QStringLiteral("PDF"), files.savePdf); });
    menu->addAction(QStringLiteral("PNGで保存(&G)..."), window,
                    [window, files] { save(window, files, QStringLiteral("PNG"), files.savePng); });
    if (files.saveCsv)
        menu->addAction(QStringLiteral("CSVに書き出す(&E)..."), window,
                        [window, files] { save(window, files, QStringLiteral("CSV"), files.saveCsv); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("閉じる(&C)"), QKeySequence::Close, window, &QWidget::close);
}
