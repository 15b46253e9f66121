#include "ui/pictures.h"

#include <QPainter>
#include <QSvgRenderer>

static const char *const Files[ImageList::Count] = {
    ":/pictures/00-cherries.svg", ":/pictures/01-mouse.svg",    ":/pictures/02-chick.svg",
    ":/pictures/03-snail.svg",    ":/pictures/04-puppy.svg",    ":/pictures/05-orange.svg",
    ":/pictures/06-chipmunk.svg", ":/pictures/07-television.svg", ":/pictures/08-rabbit.svg",
    ":/pictures/09-elephant.svg",
};

QPixmap ImageList::onWhite(int index)
{
    QPixmap &pm = m_cache[index];
    if (pm.isNull()) {
        QImage image(Size, Size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QSvgRenderer(QString::fromLatin1(Files[index])).render(&p, QRectF(0, 0, Size, Size));
        p.end();
        pm = QPixmap::fromImage(image);
    }
    return pm;
}
