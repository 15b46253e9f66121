// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drill/drill.h"

#include "drill/judge.h"
#include "drill/order.h"
#include "drill/texts.h"

// Runs the drill as a position, NowNo, in the order that the redo flag selects. Moves go through
// FirstDisp(), which sets the position, restarts the answer's time and returns the question now on
// show. Digits gather in InKotae until Hantei() can judge them; then the fact's status, the log
// and the listener are updated in turn. Without a listener m_events points to the do-nothing
// m_noEvents, so it is called without a null check.
Drill::Drill(Clock &clock, DrillEvents *events) : m_clock(clock), m_events(events ? events : &m_noEvents) {}

int Drill::start()
{
    st.reseed();
    m_log.clear();
    st.StartTime = m_clock.now();
    m_events->sessionStarted(st.StartTime);
    init_NowTry(omNormal);
    const int q = FirstDisp(1, Modes());
    // Must come after FirstDisp(), which marks the time as known; childActed() starts the count
    // later.
    m_timeKnown = false;
    addStampedLine(startLine);
    return q;
}

void Drill::end()
{
    addStampedLine(endLine);
}

void Drill::closed()
{
    m_events->sessionEnded(m_clock.now());
}

QString Drill::nowText()
{
    return dateTimeText(m_clock.now());
}

void Drill::addLine(const QString &line)
{
    m_log.add(line);
}

void Drill::addStampedLine(QString (*format)(const QString &))
{
    m_log.add(format(nowText()));
}

int Drill::Set_QP(int p, const Modes &m) const
{
    return ::Set_QP(st, p, m.redo);
}

void Drill::init_NowTry(int mode)
{
    ::init_NowTry(st, mode);
}

void Drill::restartTime()
{
    m_counted = 0;
    m_since = m_attending ? m_clock.steadyMs() : -1;
}

void Drill::questionShown()
{
    m_timeKnown = true;
    m_typedAhead = false;
    restartTime();
}

void Drill::setAttending(bool attending)
{
    // A repeated call must not go on: a second "true" would move m_since forward and lose the time
    // counted so far.
    if (attending == m_attending)
        return;
    m_attending = attending;
    const qint64 now = m_clock.steadyMs();
    if (!attending && m_since >= 0) {
        // Banks the stretch that ends now. Shown at 1000, left at 4000, back at 9000 and answered
        // at 10000 gives 3000 + 1000 = 4000 ms.
        m_counted += qMax<qint64>(0, now - m_since);
        m_since = -1;
    } else if (attending) {
        m_since = now;
    }
}

void Drill::typedAhead()
{
    m_typedAhead = true;
}

void Drill::childActed()
{
    if (m_timeKnown)
        return;
    m_timeKnown = true;
    restartTime();
}

int Drill::FirstDisp(int p, const Modes &m)
{
    st.NowNo = p;
    questionShown();
    return Set_QP(st.NowNo, m);
}

int Drill::next(const Modes &m)
{
    st.InKotae.clear();
    // Position 81 is the last, so a further step stays there. In a redo list of 5, position 6
    // holds 0 and the step is taken back.
    st.NowNo = qMin(st.NowNo + 1, 81);
    // The end of the redo list: stay on its last question.
    if (Set_QP(st.NowNo, m) == 0)
        st.NowNo -= 1;
    return FirstDisp(st.NowNo, m);
}

int Drill::back(const Modes &m)
{
    st.InKotae.clear();
    return FirstDisp(qMax(st.NowNo - 1, 1), m);
}

int Drill::row(int dan, const Modes &m)
{
    st.InKotae.clear();
    // Row 3 starts at (3 - 1) * 9 + 1 = 19 in the normal order; DanTopNo() mirrors that for the
    // descending one.
    return FirstDisp(DanTopNo(st.RevMode, (dan - 1) * 9 + 1), m);
}

int Drill::reverse(bool down)
{
    st.RevMode = down;
    init_NowTry(down ? omReverse : omNormal);
    return FirstDisp(1, Modes());
}

QString Drill::make_recs(const Modes &m)
{
    // Each call uses up a record number, so call it once per logged answer.
    st.RecNo += 1;
    return recordLine(st.RecNo, Set_QP(st.NowNo, m), st.InKotae);
}

void Drill::Set_kukuMTX(int q, int result, const Modes &m)
{
    int32_t &s = st.status(q);
    s = nextStatus(s, result, m.redo);
}

void Drill::answered(int q, const QString &typed, Outcome outcome, const Modes &m)
{
    Answer a;
    a.at = m_clock.now();
    a.q = q;
    a.typed = typed;
    a.outcome = outcome;
    a.msOnScreen = -1;
    if (m_timeKnown && !m_typedAhead)
        a.msOnScreen = m_counted + (m_since >= 0 ? qMax<qint64>(0, m_clock.steadyMs() - m_since) : 0);
    a.modes = m;
    // The next try at the same question is timed from here.
    m_typedAhead = false;
    restartTime();
    m_events->answered(a);
}

Judgement Drill::Hantei(QChar digit, const Modes &m)
{
    Judgement j;
    st.InKotae += digit;
    j.q = Set_QP(st.NowNo, m);
    j.typed = st.InKotae;
    // For a product of 12, the digit "1" alone returns here and stays in InKotae for the next
    // call.
    if (!answerComplete(st.InKotae, j.q))
        return j;
    j.complete = true;
    QString line = make_recs(m);
    j.right = answerRight(st.InKotae, j.q);
    line += QString::fromUtf8(j.right ? RightMark : WrongMark);
    Set_kukuMTX(j.q, j.right ? stOK : stNG, m);
    m_log.add(line);
    answered(j.q, st.InKotae, j.right ? Outcome::Right : Outcome::Wrong, m);
    st.InKotae.clear();
    // Needs the new status, so it runs after Set_kukuMTX(); InKotae is cleared only once the log
    // line and the event have used it.
    j.allAnswered = chk_AllAns(st);
    j.advances = st.AutoMode;
    return j;
}

int Drill::advance(bool right, const Modes &m)
{
    // Stepping back first makes "つぎ" show the same question again.
    if (!right)
        st.NowNo -= 1;
    // After a wrong answer at position 1, NowNo is 0 here and next() brings it back to 1.
    return next(m);
}

int Drill::showAnswer(const Modes &m)
{
    const int q = Set_QP(st.NowNo, m);
    Set_kukuMTX(q, stHint, m);
    m_log.add(make_recs(m) + QString::fromUtf8(ShownMark));
    answered(q, st.InKotae, Outcome::Shown, m);
    return q;
}

void Drill::retype()
{
    st.InKotae.clear();
    // The digits typed too early are gone, so the new answer can be timed from now.
    m_typedAhead = false;
    restartTime();
}
