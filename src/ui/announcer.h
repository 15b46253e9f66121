// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Says what happens in the drill through the screen reader, without the
// child moving the focus: each new question, each judgement, the answer that
// 「おしえて」 shows, the begin and end of a test run and of a redo. The
// window tells it what it has just shown; it turns that into words a Japanese
// voice can say (drill/spoken.h) and speaks them once the action has run to
// its end, as one utterance.
//
// How it reaches the screen reader: Qt 6.4 has no way to ask for an
// announcement, and Orca 43 drops a name or description change of an object
// that has not the focus (and, as Qt 6.4 sends these changes, of the focused
// one too). Orca does speak a notification that appears; inside a status bar
// it speaks only its text, without the word "notification". So this widget
// is an empty status bar of the window, and each utterance is one of its
// notifications appearing (see accessible.cpp). Only the newest one shows,
// so the status bar holds the last thing said.
#pragma once

#include "drill/events.h"

#include <QWidget>
#include <array>

class QTimer;

class QAbstractButton;

class Announcer : public QWidget {
    Q_OBJECT
public:
    // Lives in `window`; reads `hideReadings` (「読みをけす」, if any) to know
    // whether the child sees a question's reading.
    Announcer(QWidget *window, const QAbstractButton *hideReadings = nullptr);

    void questionShown(int q);
    void judged(int q, bool right);
    void answerShown(int q);
    void runBegan(RunKind kind);
    void runEnded(qint64 elapsedMs);
    void redoBegan();
    // 「×なおし」 was pressed with nothing to go through again.
    void nothingToRedo();
    // Any other text, said with the next utterance (a box's contents as it
    // opens).
    void notice(const QString &text);

signals:
    // Each utterance as it goes to the screen reader.
    void said(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The parts of one utterance, in the order they are said. A newer part of
    // a kind replaces the older one: a question shown twice in one action is
    // said once, the last one.
    enum Part { Notice, Run, Judgement, Answer, Question, Parts };
    void say(Part part, const QString &text);
    void speak();
    void speakSoon();

    const QAbstractButton *m_hideReadings;
    int m_question = 0; // the question on show
    int m_asked = 0;    // the question of the pending question part
    int m_judged = 0;   // the question of the pending judgement part
    std::array<QString, Parts> m_pending;
    bool m_queued = false;
    // A window that has just appeared sends the screen reader a flood of
    // events, and Orca throws away the notifications among them: what it
    // has to say then waits until the flood has gone by.
    QTimer *m_settle;
    // Notifications take turns, so that the screen reader, which reads one a
    // little after it appeared, still finds its text and not the next one's.
    std::array<QWidget *, 3> m_notices{};
    int m_next = 0;
};
