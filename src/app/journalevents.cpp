// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/journalevents.h"

#include "facts/def99.h"
#include "journal/journal.h"

// Turns each drill event into one journal call, stamped with the time the event carries. The only
// state is the reference to the journal, which must outlive this object. Answers also have their
// modes and outcome translated into the journal's own enums.
void JournalEvents::sessionStarted(const QDateTime &t)
{
    m_journal.sessionStart(t);
}

void JournalEvents::sessionEnded(const QDateTime &t)
{
    m_journal.sessionEnd(t);
}

// Redo is tested first, so it wins over whatever run kind is set: redo with Test gives Redo.
// Without either, the answer counts as Free.
static JournalMode modeOf(const Modes &m)
{
    if (m.redo)
        return JournalMode::Redo;
    switch (m.run) {
    case RunKind::Test:
        return JournalMode::Test;
    case RunKind::Random:
        return JournalMode::Random;
    case RunKind::None:
        break;
    }
    return JournalMode::Free;
}

static JournalResult resultOf(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Right:
        return JournalResult::Right;
    case Outcome::Wrong:
        return JournalResult::Wrong;
    case Outcome::Shown:
        break;
    }
    return JournalResult::Shown;
}

void JournalEvents::answered(const Answer &a)
{
    // A time not known (-1) is stored as none.
    m_journal.answer(a.at, danOf(a.q), kakeOf(a.q), a.typed, resultOf(a.outcome), a.msOnScreen, modeOf(a.modes));
}

void JournalEvents::runBegan(const QDateTime &t, RunKind kind)
{
    // Every kind but Random is stored as Test, even None, which modeOf would map to Free.
    m_journal.runBegin(t, kind == RunKind::Random ? JournalMode::Random : JournalMode::Test);
}

void JournalEvents::runEnded(const QDateTime &t)
{
    m_journal.runEnd(t);
}

void JournalEvents::redoBegan(const QDateTime &t)
{
    m_journal.redoBegin(t);
}

void JournalEvents::redoEnded(const QDateTime &t)
{
    m_journal.redoEnd(t);
}
