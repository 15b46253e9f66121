// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A real main window on the offscreen platform, with the outside world
// replaced: a clock moved by hand, a pause that ends when the test says, a
// sound player that records (or fails), and message boxes that answer as
// scripted.
// Tests find controls by their names, act through clicks and keys, and check
// what a child sees.
#pragma once

#include "drill/clock.h"
#include "facts/def99.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "ui/keybutton.h"
#include "ui/logview.h"
#include "ui/panel.h"
#include "ui/scoregrid.h"
#include "ui/speedbutton.h"
#include "ui/tform1.h"
#include "ui/tform2.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class FakeClock : public Clock {
public:
    QDateTime t{QDate(2026, 12, 15), QTime(9, 30, 0)};
    QList<int> pauses; // every pause begun, in ms
    QDateTime now() override { return t; }
    qint64 steadyMs() override { return t.toMSecsSinceEpoch(); }
    void after(int ms, QObject *context, std::function<void()> then) override
    {
        pauses << ms;
        waiting.push_back({ms, QPointer<QObject>(context), std::move(then)});
    }
    // The pauses begun so far end: their time goes by, then what follows them
    // runs (and may begin another, which waits for the next call).
    void endPauses()
    {
        auto ending = std::move(waiting);
        waiting.clear();
        for (auto &w : ending) {
            t = t.addMSecs(w.ms);
            if (w.context)
                w.then();
        }
    }
    bool pausing() const { return !waiting.empty(); }

private:
    struct Waiting {
        int ms;
        QPointer<QObject> context;
        std::function<void()> then;
    };
    std::vector<Waiting> waiting;
};

class FakeSound : public SoundPlayer {
public:
    QStringList opened;
    int plays = 0;
    QString failure;    // non-empty: every open fails with this text
    bool throws = false; // every open throws, as an allocation that fails would
    bool open(const QString &fileName, QString *error) override
    {
        opened << fileName;
        if (throws)
            throw std::bad_alloc();
        if (!failure.isEmpty()) {
            *error = failure;
            return false;
        }
        return true;
    }
    void play() override { ++plays; }
};

class FakeDialogs : public Dialogs {
public:
    QList<bool> answers; // next answers of the confirmation box; No when none left
    QStringList asked;
    QStringList errors;
    std::function<void()> onError; // runs as each error box would show
    bool confirm(const QString &text) override
    {
        asked << text;
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    void error(const QString &text) override
    {
        errors << text;
        if (onError)
            onError();
    }
};

// What the answer history is told of each answer's time on show (-1: none).
class AnswerTimes : public DrillEvents {
public:
    QList<qint64> ms;
    void answered(const Answer &a) override { ms << a.msOnScreen; }
};

struct Window {
    FakeClock clock;
    FakeSound sound;
    FakeDialogs dialogs;
    AnswerTimes answerTimes;
    std::unique_ptr<TForm1> form;

    explicit Window(const QString &recLogPath = QString())
    {
        Services s;
        s.clock = &clock;
        s.sound = &sound;
        s.dialogs = &dialogs;
        s.recLogPath = recLogPath;
        s.events = &answerTimes;
        form = std::make_unique<TForm1>(s);
        form->show();
        form->activateWindow();
    }

    template <typename T = QWidget> T *w(const QString &name)
    {
        T *found = form->findChild<T *>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    KeyButton *button(int i) { return w<KeyButton>(QStringLiteral("Button%1").arg(i)); }
    SpeedButton *toggle(int i) { return w<SpeedButton>(QStringLiteral("SpeedButton%1").arg(i)); }
    Panel *panelControl(int i) { return w<Panel>(QStringLiteral("Panel%1").arg(i)); }
    QString panel(int i) { return panelControl(i)->text(); }
    Label *label(int i) { return w<Label>(QStringLiteral("Label%1").arg(i)); }
    QLabel *image(int n) { return w<QLabel>(QStringLiteral("Image%1").arg(n)); }
    ScoreGrid *grid() { return w<ScoreGrid>(QStringLiteral("StringGrid1")); }
    QWidget *memo() { return w(QStringLiteral("Memo1")); }
    QWidget *focus() { return form->focusWidget(); }

    // The question on show, as the child reads it from the two factors.
    int question() { return questionOf(panel(3).toInt(), panel(4).toInt()); }
    // The judgement mark on show, or nothing.
    QString mark() { return label(4)->isVisible() ? label(4)->text() : QString(); }
    // The record log as it reads on screen.
    QStringList log() { return w<LogView>(QStringLiteral("Memo1"))->lines(); }

    void click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Auto mode's pause ends: the drill moves on.
    void pauseEnds() { clock.endPauses(); }
    // Every pause ends, and those that what waited begins in turn.
    void pausesEnd()
    {
        for (int i = 0; i < 200 && clock.pausing(); ++i)
            clock.endPauses();
        QVERIFY(!clock.pausing());
    }
    // Type on whatever has the focus now, as the child does.
    void type(const QString &chars)
    {
        for (const QChar c : chars)
            QTest::keyClick(focus(), c.toLatin1());
    }
    // Show question q in the normal order by its row button and "つぎ".
    void goTo(int q)
    {
        click(toggle(danOf(q)));
        for (int i = 1; i < kakeOf(q); ++i)
            click(button(1));
    }
    // Answer every question of the order in effect from where it stands, right
    // unless the plan says what to type for it ("00" a wrong answer, "*" shown).
    void answerAll(const QMap<int, QString> &plan = {})
    {
        for (int p = 1; p <= 81; ++p) {
            const int q = question();
            type(plan.contains(q) ? plan[q] : QString::fromLatin1(Kuku99[q].kotae));
            click(button(1));
        }
    }
    // The colour of a score-grid cell as drawn, from below its mark.
    QColor cellColour(int col, int row)
    {
        const QImage image = grid()->grab().toImage();
        const QRect r = grid()->cellRect(col, row);
        return QColor(image.pixel(r.left() + 1, r.bottom()));
    }
};

// Runs `act` on the next modal dialog as soon as it shows; gives up when
// `context` (the window of the test) goes.
inline void onNextModal(QObject *context, std::function<void(QWidget *)> act)
{
    QTimer::singleShot(0, context, [context, act] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            onNextModal(context, act);
            return;
        }
        act(modal);
    });
}
