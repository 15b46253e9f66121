// A real main window on the offscreen platform, with the outside world
// replaced: a clock moved by hand, a pause that returns at once, a sound
// player that records (or fails), and message boxes that answer as scripted.
#pragma once

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "ui/keybutton.h"
#include "ui/panel.h"
#include "ui/scoregrid.h"
#include "ui/speedbutton.h"
#include "ui/tform1.h"
#include "ui/tform2.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include "ui/logview.h"
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

class FakeClock : public Clock {
public:
    QDateTime t{QDate(2026, 12, 15), QTime(9, 30, 0)};
    QList<int> sleeps;
    QDateTime now() override { return t; }
    void sleep(int ms) override { sleeps << ms; }
};

class FakeSound : public SoundPlayer {
public:
    QStringList opened;
    int plays = 0;
    QString failure; // non-empty: every open fails with this text
    bool open(const QString &fileName, QString *error) override
    {
        opened << fileName;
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
    bool confirm(const QString &text) override
    {
        asked << text;
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    void error(const QString &text) override { errors << text; }
};

struct Window {
    FakeClock clock;
    FakeSound sound;
    FakeDialogs dialogs;
    std::unique_ptr<TForm1> form;

    explicit Window(const QString &recLogPath = QString())
    {
        Services s;
        s.clock = &clock;
        s.sound = &sound;
        s.dialogs = &dialogs;
        s.recLogPath = recLogPath;
        form = std::make_unique<TForm1>(s);
        form->show();
        form->activateWindow();
    }

    TForm1 &f() { return *form; }
    DrillState &st() { return form->state(); }
    template <typename T = QWidget> T *w(const char *name) { return form->findChild<T *>(QLatin1String(name)); }
    KeyButton *button(int i) { return form->Buttons[i]; }
    SpeedButton *toggle(int i) { return form->SpeedButtons[i]; }
    int question() { return form->Set_QP(st().NowNo); }
    QString panel(int i) { return w<Panel>(qPrintable(QStringLiteral("Panel%1").arg(i)))->text(); }
    QWidget *focus() { return form->focusWidget(); }
    QStringList log() { return form->logLines(); }

    void click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    void type(QWidget *target, const QString &chars)
    {
        for (const QChar c : chars)
            QTest::keyClick(target, c.toLatin1());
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
            form->Button1Click();
    }
    // Every fact answered: each gets the given status.
    void setAll(int32_t status)
    {
        for (int q = 1; q <= 81; ++q)
            st().status(q) = status;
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
