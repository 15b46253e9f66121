// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/bevel.h"

#include "ui/colors.h"

// Paints edges as one-pixel rings, with the light and dark sides swapped to look raised or sunken,
// and returns the rectangle left inside for content. The bottom-right colour is drawn second, so
// it owns the top-right and bottom-left corners.
static void frame(QPainter &p, const QRect &r, QRgb topLeft, QRgb bottomRight)
{
    p.setPen(Colors::rgb(topLeft));
    p.drawLine(r.left(), r.bottom(), r.left(), r.top());
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.setPen(Colors::rgb(bottomRight));
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.drawLine(r.right(), r.bottom(), r.left(), r.bottom());
}

QRect drawBevel(QPainter &p, QRect r, Bevel bevel)
{
    // No edge takes no room: r comes back unshrunk.
    if (bevel == bvNone)
        return r;
    if (bevel == bvRaised)
        frame(p, r, Colors::clBtnHighlight, Colors::clBtnShadow);
    else
        frame(p, r, Colors::clBtnShadow, Colors::clBtnHighlight);
    return r.adjusted(1, 1, -1, -1);
}

// The second ring lies just inside the first, so a 20 × 20 rectangle at 0,0 leaves 16 × 16 at 2,2.
QRect drawButtonEdge(QPainter &p, QRect r, bool sunken)
{
    if (sunken) {
        frame(p, r, Colors::clBtnShadow, Colors::clBtnHighlight);
        r.adjust(1, 1, -1, -1);
        frame(p, r, Colors::cl3DDkShadow, Colors::clBtnFace);
    } else {
        frame(p, r, Colors::clBtnHighlight, Colors::cl3DDkShadow);
        r.adjust(1, 1, -1, -1);
        frame(p, r, Colors::clBtnFace, Colors::clBtnShadow);
    }
    return r.adjusted(1, 1, -1, -1);
}
