// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The drill: the facts' statuses, the question orders and the position in
// them, judging typed answers, and the record log. No widget: the main window
// reads its controls, calls these operations and shows what they return, so
// every rule of the drill can be tested without a window.
#pragma once

#include "drill/clock.h"
#include "drill/drillstate.h"
#include "drill/events.h"
#include "drill/recordlog.h"

// What one typed digit did.
struct Judgement {
    int q = 0;             // the question on show
    QString typed;         // the answer box after the digit
    bool complete = false; // the answer was long enough and has been judged
    bool right = false;
    bool allAnswered = false; // every fact has a status and some is imperfect ("×なおし" may start)
    bool advances = false;    // auto mode: the drill moves on by itself after the pause (advance())
};

class Drill {
public:
    explicit Drill(Clock &clock, DrillEvents *events = nullptr);

    DrillState &state() { return st; }
    const DrillState &state() const { return st; }
    const RecordLog &log() const { return m_log; }
    Clock &clock() { return m_clock; }
    DrillEvents &events() { return *m_events; }

    // The start of a session: the start time, the normal order at position 1
    // and the start line. Returns the first question.
    int start();
    // The end line, at a confirmed close; closed() once the log is safe.
    void end();
    void closed();

    // The question at position p of the active order (the redo list in a redo).
    int Set_QP(int p, const Modes &m) const;
    void init_NowTry(int mode);
    // Makes p the current position; returns its question, which is now on show.
    int FirstDisp(int p, const Modes &m);

    // "つぎ", "もどる", a row button, the reverse toggle. Each returns the
    // question now on show.
    int next(const Modes &m);
    int back(const Modes &m);
    int row(int dan, const Modes &m);
    int reverse(bool down);

    // A digit typed for the current question; judged once the answer is as long
    // as the product.
    Judgement Hantei(QChar digit, const Modes &m);
    // Auto mode after the pause: the next question after a right answer, the
    // same one again after a wrong one. Returns the question now on show.
    int advance(bool right, const Modes &m);
    // "おしえて": the current question's answer is shown. Returns the question.
    int showAnswer(const Modes &m);
    // "やりなおし": the typed digits are dropped.
    void retype();

    // How long a question was before the child counts only while the child
    // can see it and act: the window is active and no box is open.
    void setAttending(bool attending);
    // The child did something. The question shown at start-up has been on
    // the screen since before the child sat down: its time is unknown until
    // the child's first action, and counts from there.
    void childActed();
    // The child typed for the current question before it was on show (during
    // auto mode's pause): the answer has no honest time, and is kept
    // without one.
    void typedAhead();

    // The status of question q after an outcome (stOK, stHint or stNG).
    void Set_kukuMTX(int q, int result, const Modes &m);

    // A time-stamped line of the record log, stamped now.
    void addStampedLine(QString (*format)(const QString &));
    void addLine(const QString &line);
    QString nowText();

private:
    QString make_recs(const Modes &m);
    void answered(int q, const QString &typed, Outcome outcome, const Modes &m);
    void questionShown();
    void restartTime();

    DrillState st;
    RecordLog m_log;
    Clock &m_clock;
    DrillEvents m_noEvents;
    DrillEvents *m_events;
    // The time the current answer has been awaited: m_counted, plus the time
    // since m_since while counting (m_since < 0 while not).
    qint64 m_counted = 0;
    qint64 m_since = -1;
    bool m_attending = true;
    bool m_timeKnown = true;
    bool m_typedAhead = false; // of the answer being typed
};
