// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The counting pictures at 200 % (CTest runs this with QT_SCALE_FACTOR=2 on
// two screens, the second at twice the first's pixel ratio): drawn at the
// screen's pixel ratio, shown pixel for pixel by the 28 × 28 picture boxes,
// and drawn again when the window moves to the other screen.
#include "fixture.h"

#include "ui/pictures.h"

#include <QScreen>
#include <QTemporaryDir>

namespace {

// How sharp a picture is: the sum of the squared differences between
// neighbouring pixels, per pixel.
double sharpness(const QImage &picture)
{
    // RGB32 makes the greys come from plain opaque colours, whatever format the picture arrives
    // in. The picture must not be empty, as the sum is divided by its pixel count.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    // Both loops stop one short, because each pixel is compared with the one to its right and the
    // one below. A grey of 100 beside 130 and above 90 adds 30² + 10² = 1000.
    for (int y = 0; y + 1 < image.height(); ++y)
        for (int x = 0; x + 1 < image.width(); ++x) {
            const int here = qGray(image.pixel(x, y));
            const int right = qGray(image.pixel(x + 1, y)) - here, below = qGray(image.pixel(x, y + 1)) - here;
            sum += right * right + below * below;
        }
    return sum / (image.width() * image.height());
}

// The built-in picture a picture box shows, or -1.
int whichPicture(const QPixmap &shown)
{
    // Draws each picture afresh at the shown one's own ratio and compares all pixels, so a 28 × 28
    // picture merely enlarged to 56 × 56 doesn't match.
    ImageList pictures;
    for (int k = 0; k < ImageList::Count; ++k)
        if (pictures.onWhite(k, shown.devicePixelRatio()).toImage() == shown.toImage())
            return k;
    return -1;
}

// n must belong to an existing box (the tests use 1 to 81), since findChild() gives null for an
// unknown name.
QLabel *box(Window &win, int n)
{
    return win.form->findChild<QLabel *>(QStringLiteral("Image%1").arg(n));
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this first and skips the tests if it fails, so a wrong screen setup shows up
    // here and not as puzzling size mismatches later.
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QCOMPARE(QGuiApplication::screens().at(0)->devicePixelRatio(), 2.0);
        QCOMPARE(QGuiApplication::screens().at(1)->devicePixelRatio(), 4.0);
    }

    void builtInPicturesAtTheRatio_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("side");
        // The side is 28 × ratio in device pixels, such as 28 × 1.5 = 42.
        QTest::newRow("100 %") << 1.0 << 28;
        QTest::newRow("150 %") << 1.5 << 42;
        QTest::newRow("200 %") << 2.0 << 56;
        QTest::newRow("400 %") << 4.0 << 112;
    }

    void builtInPicturesAtTheRatio()
    {
        QFETCH(qreal, ratio);
        QFETCH(int, side);
        ImageList pictures;
        for (int k = 0; k < ImageList::Count; ++k) {
            const QPixmap pm = pictures.onWhite(k, ratio);
            QCOMPARE(pm.size(), QSize(side, side));
            QCOMPARE(pm.devicePixelRatio(), ratio);
            QCOMPARE(pm.deviceIndependentSize(), QSizeF(28, 28));
            // At 100 % both pictures would have the same size and sharpness, so the margin below
            // could not be met.
            if (ratio > 1) {
                // Drawn at the ratio, not the 28 × 28 picture enlarged.
                const QImage enlarged = ImageList().onWhite(k, 1).toImage().scaled(side, side, Qt::IgnoreAspectRatio,
                                                                                    Qt::SmoothTransformation);
                // Smooth enlarging spreads an edge over several pixels, which lowers the sum of
                // squares: one step of 200 adds 40000, two steps of 100 only 20000.
                QVERIFY2(sharpness(pm.toImage()) > 1.3 * sharpness(enlarged),
                         qPrintable(QStringLiteral("picture %1: %2 against %3 enlarged")
                                        .arg(k).arg(sharpness(pm.toImage())).arg(sharpness(enlarged))));
            }
        }
    }

    void iconFileScaledSmoothlyOnce()
    {
        QTemporaryDir dir;
        // Checks one pixel wide put a colour edge at every pixel, so smooth scaling has to produce
        // mixed colours.
        QImage checks(10, 10, QImage::Format_RGB32);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                checks.setPixel(x, y, (x + y) % 2 ? qRgb(255, 0, 0) : qRgb(255, 255, 255));
        const QString file = dir.filePath(QStringLiteral("ic01.bmp"));
        QVERIFY(checks.save(file, "BMP"));
        ImageList pictures;
        const QPixmap pm = pictures.iconFile(file, 2);
        QCOMPARE(pm.size(), QSize(56, 56));
        QCOMPARE(pm.devicePixelRatio(), 2.0);
        // Smoothly: colours between red and white, not blocks of the two.
        QSet<QRgb> colours;
        const QImage image = pm.toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < 56; ++y)
            for (int x = 0; x < 56; ++x)
                colours << (image.pixel(x, y) & 0xFFFFFF);
        // Copying the nearest pixel would leave exactly two colours.
        QVERIFY2(colours.size() > 4, qPrintable(QString::number(colours.size())));
        // Once: asked again, the same bitmap.
        QCOMPARE(pictures.iconFile(file, 2).cacheKey(), pm.cacheKey());
        QFile broken(dir.filePath(QStringLiteral("ic02.bmp")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a bitmap");
        // Closed before it is read, so that the text has reached the disk.
        broken.close();
        QVERIFY(pictures.iconFile(broken.fileName(), 2).isNull());
    }

    void pictureBoxesAtTheScreensRatio()
    {
        Window win;
        QVERIFY(QTest::qWaitForWindowExposed(win.form.get()));
        QCOMPARE(win.form->devicePixelRatio(), 2.0);
        QLabel *first = box(win, 1);
        const QPixmap shown = first->pixmap();
        QCOMPARE(shown.size(), QSize(56, 56));
        QCOMPARE(shown.devicePixelRatio(), 2.0);
        QVERIFY2(whichPicture(shown) >= 0, "not one of the pictures drawn at 56 × 56");
        // The box draws it pixel for pixel.
        const QPixmap drawn = first->grab();
        QCOMPARE(drawn.size(), QSize(56, 56));
        // Both sides are brought to one format, so only the colours are compared.
        QCOMPARE(drawn.toImage().convertToFormat(QImage::Format_RGB32), shown.toImage().convertToFormat(QImage::Format_RGB32));
    }

    void drawnAgainOnAScreenOfAnotherRatio()
    {
        Window win;
        QVERIFY(QTest::qWaitForWindowExposed(win.form.get()));
        // A question with several pictures: 3 × 2.
        win.click(win.form->findChild<SpeedButton *>(QStringLiteral("SpeedButton3")));
        // The row starts at 3 × 1, and this button steps on to 3 × 2.
        win.click(win.form->findChild<KeyButton *>(QStringLiteral("Button1")));
        auto filled = [&win] {
            QList<int> cells;
            for (int n = 1; n <= 81; ++n)
                if (!box(win, n)->pixmap().isNull())
                    cells << n;
            return cells;
        };
        const QList<int> cells = filled();
        // Box numbers go up by 9 from one line to the next, so these are two lines of three.
        for (const int n : {1, 2, 3, 10, 11, 12})
            QVERIFY(cells.contains(n));
        QVERIFY(!cells.contains(4));
        // The picture's index is kept rather than its pixels, which differ at each ratio.
        const int picture = whichPicture(box(win, 1)->pixmap());
        QVERIFY(picture >= 0);
        const QList<QScreen *> screens = QGuiApplication::screens();
        // Up to 4 and back to 2, so both a finer and a coarser redraw are checked.
        for (const qreal ratio : {4.0, 2.0}) {
            QScreen *screen = screens.at(ratio > 2 ? 1 : 0);
            win.form->move(screen->geometry().topLeft() + QPoint(20, 20));
            QTRY_COMPARE(win.form->devicePixelRatio(), ratio);
            const int side = qRound(28 * ratio);
            // The boxes may be redrawn after the form's ratio has changed, so this waits for the
            // first one before the others are checked at once.
            QTRY_COMPARE(box(win, 1)->pixmap().size(), QSize(side, side));
            QCOMPARE(filled(), cells);
            for (const int n : cells) {
                QCOMPARE(box(win, n)->pixmap().devicePixelRatio(), ratio);
                QCOMPARE(whichPicture(box(win, n)->pixmap()), picture);
            }
            QCOMPARE(box(win, 1)->grab().size(), QSize(side, side));
        }
    }
};

// The class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
