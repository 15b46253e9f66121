// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The drill's answers, runs, redos and sessions, written to the answer
// history (the journal) as they happen. The drill never reads them back.
#pragma once

#include "drill/events.h"

class Journal;

class JournalEvents : public DrillEvents {
public:
    explicit JournalEvents(Journal &journal) : m_journal(journal) {}

    void sessionStarted(const QDateTime &t) override;
    void sessionEnded(const QDateTime &t) override;
    void answered(const Answer &a) override;
    void runBegan(const QDateTime &t, RunKind kind) override;
    void runEnded(const QDateTime &t) override;
    void redoBegan(const QDateTime &t) override;
    void redoEnded(const QDateTime &t) override;

private:
    Journal &m_journal;
};
