// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window as it opens, paging through the questions, the row buttons, the
// reverse order, the hide toggles and the counting figures.
#include "fixture.h"

#include <QDir>
#include <QImage>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

class TestNavigation : public QObject {
    Q_OBJECT

    // Visible groups and, per visible group, the number of filled cells.
    static QList<int> figures(Window &win)
    {
        QList<int> filled;
        for (int k = 1; k <= 9; ++k) {
            if (!win.panelControl(9 + k)->isVisibleTo(win.form.get()))
                continue;
            int n = 0;
            for (int j = 1; j <= 9; ++j)
                if (!win.image(9 * (k - 1) + j)->pixmap().isNull())
                    ++n;
            filled << n;
        }
        return filled;
    }

private slots:
    void opensOnTheFirstQuestion()
    {
        Window win;
        QCOMPARE(win.form->windowTitle(), QStringLiteral("九九の基礎：RIMPO V0.4b (Qt)"));
        QCOMPARE(win.form->size(), QSize(787, 558));
        // Centred on the screen; it can grow (maximise), and shrink (its
        // content then scrolls).
        QVERIFY(win.form->maximumSize().width() > 787);
        // (Its frame's edges are not known before it first shows: a few pixels off.)
        const QPoint centre = win.form->screen()->availableGeometry().center();
        QVERIFY2((win.form->frameGeometry().center() - centre).manhattanLength() <= 8,
                 qPrintable(QStringLiteral("%1,%2").arg(win.form->geometry().x()).arg(win.form->geometry().y())));
        QCOMPARE(win.panelControl(19)->pos(), QPoint(0, 0));
        QCOMPARE(win.panel(1), QStringLiteral("い ん い ち  が"));
        QCOMPARE(win.panel(2), QString());
        QCOMPARE(win.panel(3), QStringLiteral("1"));
        QCOMPARE(win.panel(4), QStringLiteral("1"));
        QCOMPARE(win.panel(5), QString());
        QVERIFY(win.panel(7) != QStringLiteral("Panel7"));
        QVERIFY(win.toggle(1)->isChecked());
        for (int i = 2; i <= 16; ++i)
            QVERIFY2(!win.toggle(i)->isChecked(), qPrintable(QString::number(i)));
        QVERIFY(!win.toggle(14)->isEnabled());
        QVERIFY(win.button(1)->isEnabled());
        QVERIFY(!win.label(4)->isVisible());
        QVERIFY(!win.grid()->isVisible());
        QVERIFY(!win.label(8)->isEnabled());
        QVERIFY(!win.label(9)->isEnabled());
        QCOMPARE(win.focus(), win.button(1));
        QCOMPARE(figures(win), QList<int>{1});
        QCOMPARE(win.log().size(), 1);
        QVERIFY(win.log().first().endsWith(QStringLiteral(" [スタート]")));
    }

    void tabOrderRunsThroughTheKeypadThenTheLog()
    {
        Window win;
        QStringList order;
        QWidget *w = win.button(1);
        for (int i = 0; i < 16; ++i) {
            order << w->objectName();
            w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(win.form.get()) || !w->isEnabled())
                w = w->nextInFocusChain();
        }
        QCOMPARE(order.mid(0, 16),
                 QStringList({"Button1", "Button2", "Button3", "Button4", "Button5", "Button6", "Button7", "Button8",
                              "Button9", "Button10", "Button11", "Button12", "Button13", "Button14", "Memo1",
                              "Button1"}));
    }

    void nextAndBackStopAtTheEnds()
    {
        Window win;
        win.click(win.button(3));
        QCOMPARE(win.question(), 1);
        win.goTo(81);
        win.type(QStringLiteral("7")); // half an answer, dropped by "つぎ"
        QCOMPARE(win.panel(5), QStringLiteral("7"));
        win.click(win.button(1));
        QCOMPARE(win.question(), 81);
        QCOMPARE(win.panel(5), QString());
        QCOMPARE(win.panel(1), QStringLiteral("く く  "));
        QVERIFY(win.toggle(9)->isChecked());
        win.type(QStringLiteral("81"));
        QCOMPARE(win.log().last(), QStringLiteral("1 : 9 * 9 = 81 -> ○"));
        win.click(win.button(3));
        QCOMPARE(win.question(), 80);
        QCOMPARE(win.focus(), win.button(1));
    }

    void rowButtons_data()
    {
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("question");
        QTest::addColumn<int>("nextQuestion");
        QTest::newRow("normal, row 3 starts at 3x1") << false << 3 << 19 << 20;
        QTest::newRow("normal, row 9") << false << 9 << 73 << 74;
        QTest::newRow("reverse, row 3 starts at 3x9") << true << 3 << 27 << 26;
        QTest::newRow("reverse, row 1") << true << 1 << 9 << 8;
        QTest::newRow("reverse, row 9") << true << 9 << 81 << 80;
    }
    void rowButtons()
    {
        QFETCH(bool, reverse);
        QFETCH(int, row);
        QFETCH(int, question);
        QFETCH(int, nextQuestion);
        Window win;
        if (reverse)
            win.click(win.toggle(15));
        win.goTo(reverse ? 55 : 22); // a two-digit product, half typed
        win.type(QStringLiteral("1"));
        win.click(win.toggle(row));
        QCOMPARE(win.question(), question);
        QCOMPARE(win.panel(5), QString());
        QCOMPARE(win.panel(3), QString::number(danOf(question)));
        for (int i = 1; i <= 9; ++i)
            QCOMPARE(win.toggle(i)->isChecked(), i == row);
        // The half-typed digit went with the row button.
        win.type(QString::fromLatin1(Kuku99[question].kotae));
        QVERIFY(win.log().last().endsWith(QStringLiteral(" = %1 -> ○").arg(Kuku99[question].kotae)));
        // The pressed button stays pressed and shows its row's first question again.
        win.click(win.button(1));
        QCOMPARE(win.question(), nextQuestion);
        win.click(win.toggle(row));
        QVERIFY(win.toggle(row)->isChecked());
        QCOMPARE(win.question(), question);
    }

    void reverseToggleShowsTheFirstQuestionOfTheOrder()
    {
        Window win;
        win.goTo(40);
        win.click(win.toggle(15));
        QCOMPARE(win.question(), 81);
        QVERIFY(win.toggle(9)->isChecked());
        win.click(win.button(1));
        QCOMPARE(win.question(), 80);
        win.click(win.toggle(15));
        QCOMPARE(win.question(), 1);
        QVERIFY(win.toggle(1)->isChecked());
    }

    void hideTogglesHoldAcrossQuestions()
    {
        Window win;
        win.click(win.toggle(16)); // 読みをけす
        win.click(win.toggle(11)); // 図をけす
        QVERIFY(!win.panelControl(1)->isVisible());
        QVERIFY(!win.panelControl(2)->isVisible());
        QVERIFY(!win.panelControl(9)->isVisible());
        win.click(win.button(1));
        win.click(win.toggle(5));
        QVERIFY(!win.panelControl(1)->isVisible());
        QVERIFY(!win.panelControl(9)->isVisible());
        win.click(win.toggle(16));
        QVERIFY(win.panelControl(1)->isVisible());
        QVERIFY(win.panelControl(2)->isVisible());
        QCOMPARE(win.panel(1), QStringLiteral("ご い ち  が"));
        win.click(win.toggle(11));
        QVERIFY(win.panelControl(9)->isVisible());
        QCOMPARE(figures(win), QList<int>{5});
    }

    void countingFigures_data()
    {
        QTest::addColumn<int>("question");
        QTest::addColumn<QList<int>>("filled");
        QTest::newRow("1x9: nine groups of one") << 9 << QList<int>(9, 1);
        QTest::newRow("9x1: one full group") << 73 << QList<int>{9};
        QTest::newRow("5x6: six groups of five") << questionOf(5, 6) << QList<int>(6, 5);
        QTest::newRow("9x9: all full") << 81 << QList<int>(9, 9);
    }
    void countingFigures()
    {
        QFETCH(int, question);
        QFETCH(QList<int>, filled);
        Window win;
        win.goTo(question);
        QCOMPARE(figures(win), filled);
        // The cells filled are the first ones in reading order, the same picture in each.
        const QImage first = win.image(1)->pixmap().toImage();
        for (int k = 1; k <= filled.size(); ++k)
            for (int j = 1; j <= filled[k - 1]; ++j)
                QCOMPARE(win.image(9 * (k - 1) + j)->pixmap().toImage(), first);
        // Going back to 1x1 leaves nothing of the bigger question behind.
        win.click(win.toggle(1));
        QCOMPARE(figures(win), QList<int>{1});
        for (int n = 1; n <= 81; ++n)
            QCOMPARE(win.image(n)->pixmap().isNull(), (n - 1) % 9 > 0); // only cell 1 of each group
    }

    void elephantIsNeverDrawn()
    {
        Window win;
        ImageList pictures;
        const QImage elephant = pictures.onWhite(9).toImage();
        for (int i = 0; i < 100; ++i) {
            win.click(win.button(1)); // 1x2
            win.click(win.button(3)); // 1x1 again, with a new picture
            QVERIFY(win.image(1)->pixmap().toImage() != elephant);
        }
    }

    void iconFilesReplaceThePictures()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("icn")));
        // A colour no built-in picture has.
        const QColor own(12, 34, 56);
        QImage picture(10, 10, QImage::Format_RGB32);
        picture.fill(own);
        QVERIFY(picture.save(dir.filePath(QStringLiteral("icn/ic01.bmp")), "BMP"));
        QFile broken(dir.filePath(QStringLiteral("icn/ic02.bmp")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a bitmap");
        broken.close();
        const QString old = QDir::currentPath();
        QDir::setCurrent(dir.path());
        Window win;
        // Every question shows a picture: ic01 from its file, the rest built in.
        // The picture is drawn at random, one of nine: enough questions that
        // both kinds come up on every run, not just on most.
        bool sawFile = false, sawBuiltIn = false;
        for (int i = 0; i < 600 && !(sawFile && sawBuiltIn); ++i) {
            win.click(win.button(i % 2 ? 3 : 1)); // 1x2 and 1x1 in turn, a new picture each time
            const QPixmap pm = win.image(1)->pixmap();
            QVERIFY(!pm.isNull());
            QCOMPARE(win.image(10)->pixmap().cacheKey(), pm.cacheKey());
            // A file is scaled smoothly to the picture box's size.
            QCOMPARE(pm.size(), QSize(ImageList::Size, ImageList::Size));
            const QImage shown = pm.toImage();
            if (shown.pixelColor(shown.width() / 2, shown.height() / 2) == own)
                sawFile = true;
            else
                sawBuiltIn = true;
        }
        QDir::setCurrent(old);
        QVERIFY(sawFile);
        QVERIFY(sawBuiltIn);
    }

    void noIconFileMeansBuiltInPictures()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("icn")));
        const QColor own(12, 34, 56);
        QImage picture(10, 10, QImage::Format_RGB32);
        picture.fill(own);
        // Only the first file is looked for at start: without it, none is used.
        QVERIFY(picture.save(dir.filePath(QStringLiteral("icn/ic02.bmp")), "BMP"));
        const QString old = QDir::currentPath();
        QDir::setCurrent(dir.path());
        Window win;
        for (int i = 0; i < 30; ++i) {
            win.click(win.button(i % 2 ? 3 : 1));
            const QImage shown = win.image(1)->pixmap().toImage();
            QVERIFY(shown.pixelColor(shown.width() / 2, shown.height() / 2) != own);
        }
        QDir::setCurrent(old);
    }

    // Centred when the window is as large as the content or larger; in a
    // smaller window (a tiling window manager's tile, a small screen) the
    // content no longer overhangs the edges but scrolls.
    void resizeCentresTheContent_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("larger by 13") << QSize(800, 571) << QPoint(6, 6) << false;
        QTest::newRow("exact") << QSize(787, 558) << QPoint(0, 0) << false;
        QTest::newRow("maximised on a 1280 x 1024 screen") << QSize(1280, 1000) << QPoint(246, 221) << false;
        QTest::newRow("smaller by 13") << QSize(774, 545) << QPoint(0, 0) << true;
        QTest::newRow("a 640 x 480 tile") << QSize(640, 480) << QPoint(0, 0) << true;
    }
    void resizeCentresTheContent()
    {
        QFETCH(QSize, size);
        QFETCH(QPoint, offset);
        QFETCH(bool, scrolls);
        Window win;
        win.form->resize(size);
        QCOMPARE(win.panelControl(19)->pos(), offset);
        auto *area = win.form->findChild<QScrollArea *>();
        QVERIFY(area);
        // (The scroll bars come and go once the window has laid itself out.)
        QTRY_COMPARE(area->horizontalScrollBar()->isVisible(), scrolls);
        QTRY_COMPARE(area->verticalScrollBar()->isVisible(), scrolls);
    }

    // In a window smaller than the content every key, toggle and row button
    // can be scrolled into view whole, and pressed there.
    void everyControlInReachInASmallWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("smaller by 13") << QSize(774, 545);
        QTest::newRow("a 640 x 480 tile") << QSize(640, 480);
        QTest::newRow("a 400 x 300 tile") << QSize(400, 300);
    }
    void everyControlInReachInASmallWindow()
    {
        QFETCH(QSize, size);
        Window win;
        win.form->resize(size);
        auto *area = win.form->findChild<QScrollArea *>();
        QVERIFY(area);
        const QList<QAbstractButton *> controls = win.panelControl(19)->findChildren<QAbstractButton *>();
        QVERIFY(controls.size() >= 30);
        // Scrolled into view: wholly inside the window, and what the window
        // shows at its middle is the control itself.
        auto scrollTo = [&](QAbstractButton *c) {
            area->ensureWidgetVisible(c, 0, 0);
            const QRect shown(c->mapTo(area->viewport(), QPoint(0, 0)), c->size());
            return area->viewport()->rect().contains(shown)
                && win.form->childAt(c->mapTo(win.form.get(), c->rect().center())) == c;
        };
        for (QAbstractButton *c : controls)
            QVERIFY2(scrollTo(c), qPrintable(c->objectName()));
        // つぎ and 九の段, pressed where they are shown.
        auto clickShown = [&](QAbstractButton *c) {
            QVERIFY(scrollTo(c));
            QTest::mouseClick(win.form->childAt(c->mapTo(win.form.get(), c->rect().center())), Qt::LeftButton);
        };
        clickShown(win.button(1));
        QCOMPARE(win.panel(4), QStringLiteral("2"));
        clickShown(win.toggle(9));
        QCOMPARE(win.panel(3), QStringLiteral("9"));
    }

    void cursorTurnsToAHandOverKeys()
    {
        Window win;
        auto move = [](QWidget *w) {
            QMouseEvent e(QEvent::MouseMove, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(w, &e);
        };
        move(win.button(4));
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
        move(win.memo()); // no handler: the hand stays
        QVERIFY(QApplication::overrideCursor());
        move(win.panelControl(6));
        QVERIFY(!QApplication::overrideCursor());
        move(win.toggle(7));
        QVERIFY(QApplication::overrideCursor());
        move(win.w<QGroupBox>(QStringLiteral("GroupBox1")));
        QVERIFY(!QApplication::overrideCursor());
    }
};

QTEST_MAIN(TestNavigation)
#include "test_navigation.moc"
