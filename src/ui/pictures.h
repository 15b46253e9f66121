// The ten built-in counting pictures (cherries, mouse, chick, snail, puppy,
// orange, chipmunk, television set, rabbit, elephant), 28 × 28 with
// transparency, each drawn once onto white when it is first needed.
#pragma once

#include <QPixmap>

class ImageList {
public:
    static constexpr int Count = 10;
    static constexpr int Size = 28;

    // Picture number index (0..9) drawn with its transparency onto a white
    // 28 × 28 bitmap.
    QPixmap onWhite(int index);

private:
    QPixmap m_cache[Count];
};
