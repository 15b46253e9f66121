// Held keys. The X server sends every auto-repeat of a held key as its own
// key press, and they queue up while the window is busy (a judgement with the
// pause of auto mode takes 1.2 s): holding "5" for three seconds would give
// sixty judgements, one after the other, long after the key was let go.
// Windows merges repeats that the program has not taken yet into one; this
// does the same: of the repeats made while an earlier key was still being
// handled, only the first is acted on.
//
// Times: a key event's time stamp is on the window system's millisecond
// clock; `now` is on our own steady clock. Their difference for a key handled
// at once is the smallest difference ever seen, which maps one clock onto the
// other.
#pragma once

#include <QtGlobal>
#include <limits>

class KeyRepeat {
public:
    // Should this key press be acted on? A press that is not a repeat always is.
    bool accept(bool autoRepeat, qint64 stamp, qint64 now)
    {
        const qint64 d = now - stamp;
        if (!m_haveOffset || d < m_offset) {
            m_offset = d;
            m_haveOffset = true;
        }
        if (!autoRepeat || stamp >= m_busyUntil)
            return true; // a fresh press, or made after the last key was done with
        if (stamp < m_mergedUpTo)
            return false; // stood for by a repeat already acted on
        // The one repeat that stands for all made while the last key was handled.
        m_mergedUpTo = m_busyUntil;
        return true;
    }

    // The key last accepted has been handled; `now` on the steady clock.
    void handled(qint64 now) { m_busyUntil = now - m_offset; }

private:
    static constexpr qint64 Never = std::numeric_limits<qint64>::min();
    bool m_haveOffset = false;
    qint64 m_offset = 0;
    qint64 m_busyUntil = Never; // when the last accepted key was done with, on the stamps' clock
    qint64 m_mergedUpTo = Never; // repeats made before this are merged away
};
