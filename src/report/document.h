// The report on paper: HTML for QTextDocument, which lays it out over pages
// for the printer and for PDF files.
#pragma once

#include "report/stats.h"

#include <QPageLayout>
#include <QString>
#include <functional>

class QImage;
class QPagedPaintDevice;
class QTextDocument;

namespace ReportDocument {

QString escape(const QString &text);
// The 9 × 9 table with each cell's colour and its two lines.
QString gridHtml(const Summary &summary);
// What the colours and marks mean: one under the other, or in one line.
QString legendHtml(bool lines = false);
// Lays `doc` out on A4 pages of `device` and draws it, each page numbered
// at its foot.
void print(QTextDocument &doc, QPagedPaintDevice *device,
           QPageLayout::Orientation orientation = QPageLayout::Portrait);
// Writes a PDF file at `path` with what `draw` prints; false when the file
// cannot be written.
bool savePdf(const QString &path, const QString &title, const std::function<void(QPagedPaintDevice *)> &draw);

} // namespace ReportDocument
