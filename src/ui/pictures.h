// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The ten built-in counting pictures (cherries, mouse, chick, snail, puppy,
// orange, chipmunk, television set, rabbit, elephant), 28 × 28 with
// transparency, and the icon bitmap files that may replace them. Each is
// drawn once per screen pixel ratio, at that ratio: a 28 × 28 picture box on
// a screen at 200 % shows 56 × 56 sharp pixels, not 28 × 28 ones enlarged.
#pragma once

#include <QHash>
#include <QObject>
#include <QPixmap>

class QWidget;

class ImageList : public QObject {
    Q_OBJECT
public:
    static constexpr int Count = 10;
    static constexpr int Size = 28;

    // Picture number index (0..9) drawn with its transparency onto white:
    // (28·dpr)² device pixels at device pixel ratio dpr.
    QPixmap onWhite(int index, qreal dpr = 1.0);
    // An icon bitmap file scaled smoothly to (28·dpr)² at ratio dpr; null when
    // it cannot be read.
    QPixmap iconFile(const QString &path, qreal dpr = 1.0);

    // Keeps the picture boxes of `window` sharp: when the window comes to a
    // screen of another pixel ratio, every picture box showing the picture
    // handed out last gets it drawn again at the new ratio. Once per window.
    void keepSharp(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void useRatio(qreal dpr);
    QPixmap handOut(const QPixmap &pixmap, int index, const QString &path);
    void redrawFor(QWidget *window);

    qreal m_ratio = 1.0;              // of the pictures in the caches
    QPixmap m_builtIn[Count];
    QHash<QString, QPixmap> m_files;  // by absolute path; null: unreadable
    QPixmap m_last;                   // handed out last, and what it shows:
    int m_lastIndex = -1;             // a built-in picture,
    QString m_lastPath;               // or a file
    QWidget *m_window = nullptr;
};
