// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the drill tells the outside world as it happens: answers, runs, redos,
// the start and end of a session. The answer history listens; nothing here
// changes the drill.
#pragma once

#include <QDateTime>
#include <QString>

// A test run goes through the order in effect; a random run through a fresh
// random order.
enum class RunKind { None, Test, Random };

// The modes that are a control's state in the window (the redo toggle down,
// a run toggle down), read by the window at each action and passed in.
struct Modes {
    bool redo = false;
    RunKind run = RunKind::None;
};

enum class Outcome { Right, Wrong, Shown };

struct Answer {
    QDateTime at;      // when it was judged or shown
    int q = 0;         // the question, 1..81
    QString typed;     // the digits typed (may be empty for a shown answer)
    Outcome outcome = Outcome::Right;
    // Since the question was shown, judged or retyped, counted only while the
    // window was active with no box open; -1 when unknown (the question shown
    // at start-up, answered as the child's first action; an answer typed in
    // auto mode's pause, before its question was on show).
    qint64 msOnScreen = 0;
    Modes modes;
};

class DrillEvents {
public:
    virtual ~DrillEvents() = default;
    virtual void sessionStarted(const QDateTime &) {}
    virtual void sessionEnded(const QDateTime &) {}
    virtual void answered(const Answer &) {}
    virtual void runBegan(const QDateTime &, RunKind) {}
    virtual void runEnded(const QDateTime &) {}
    virtual void redoBegan(const QDateTime &) {}
    virtual void redoEnded(const QDateTime &) {}
};
