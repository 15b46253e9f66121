// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/pictures.h"

#include "platform/iconfile.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QWidget>
#include <QWindow>
#include <cmath>

static const char *const Files[ImageList::Count] = {
    ":/pictures/00-cherries.svg", ":/pictures/01-mouse.svg",    ":/pictures/02-chick.svg",
    ":/pictures/03-snail.svg",    ":/pictures/04-puppy.svg",    ":/pictures/05-orange.svg",
    ":/pictures/06-chipmunk.svg", ":/pictures/07-television.svg", ":/pictures/08-rabbit.svg",
    ":/pictures/09-elephant.svg",
};

static int sideFor(qreal dpr)
{
    return static_cast<int>(std::ceil(ImageList::Size * dpr - 0.001));
}

void ImageList::useRatio(qreal dpr)
{
    if (qFuzzyCompare(dpr, m_ratio))
        return;
    m_ratio = dpr;
    for (QPixmap &pm : m_builtIn)
        pm = QPixmap();
    m_files.clear();
}

QPixmap ImageList::handOut(const QPixmap &pixmap, int index, const QString &path)
{
    m_last = pixmap;
    m_lastIndex = index;
    m_lastPath = path;
    return pixmap;
}

QPixmap ImageList::onWhite(int index, qreal dpr)
{
    useRatio(dpr);
    QPixmap &pm = m_builtIn[index];
    if (pm.isNull()) {
        const int side = sideFor(dpr);
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QSvgRenderer(QString::fromLatin1(Files[index])).render(&p, QRectF(0, 0, side, side));
        p.end();
        pm = QPixmap::fromImage(image);
        pm.setDevicePixelRatio(dpr);
    }
    return handOut(pm, index, QString());
}

QPixmap ImageList::iconFile(const QString &path, qreal dpr)
{
    useRatio(dpr);
    // By absolute path: the icon folder is looked up in the working folder.
    const QString key = QFileInfo(path).absoluteFilePath();
    auto it = m_files.find(key);
    if (it == m_files.end()) {
        // Only a regular file of a bounded size: a FIFO in its place would hang.
        const QImage image = readIconFile(path);
        QPixmap pm;
        if (!image.isNull()) {
            // Smoothly, once: the picture boxes then show it pixel for pixel.
            const int side = sideFor(dpr);
            pm = QPixmap::fromImage(image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            pm.setDevicePixelRatio(dpr);
        }
        it = m_files.insert(key, pm);
    }
    if (it->isNull())
        return QPixmap();
    return handOut(*it, -1, path);
}

void ImageList::keepSharp(QWidget *window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    window->installEventFilter(this);
}

bool ImageList::eventFilter(QObject *watched, QEvent *event)
{
    // A top-level widget hears of a new screen through ScreenChangeInternal;
    // a window first shown on another screen than it was made for, on Show.
    if (watched == m_window && (event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Show))
        redrawFor(m_window);
    return QObject::eventFilter(watched, event);
}

void ImageList::redrawFor(QWidget *window)
{
    const qreal dpr = window->devicePixelRatio();
    if (m_last.isNull() || qFuzzyCompare(dpr, m_last.devicePixelRatio()))
        return;
    const qint64 old = m_last.cacheKey();
    const QPixmap now = m_lastIndex >= 0 ? onWhite(m_lastIndex, dpr) : iconFile(m_lastPath, dpr);
    if (now.isNull())
        return;
    for (QLabel *box : window->findChildren<QLabel *>())
        if (box->pixmap().cacheKey() == old)
            box->setPixmap(now);
}
