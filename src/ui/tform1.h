// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window: every control of the drill, and the handlers that connect
// the child's clicks and keys to the drill. Each handler reads the controls it
// needs, calls the drill, and shows what the drill returns; the drill's rules
// live in src/drill and src/modes.
#pragma once

#include "drill/drill.h"
#include "ui/drillkeys.h"
#include "ui/inputgate.h"
#include "ui/layout.h"
#include "ui/pictures.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

class Announcer;
class Dialogs;
class SoundPlayer;
class TForm2;
class QKeyEvent;
struct PracticeSheet;
class QScrollArea;

// The outside world the window talks to; the program passes the real ones,
// window tests scripted fakes.
struct Services {
    Clock *clock = nullptr;
    SoundPlayer *sound = nullptr;
    Dialogs *dialogs = nullptr;
    QString recLogPath;            // where a confirmed close writes the record log
    DrillEvents *events = nullptr; // told of every answer, run and redo (may be none)
    QString soundFolder;           // where OK.WAV and NG.WAV are; empty: the current folder
    QString pictureFolder;         // where icn/ is looked for; empty: the current folder
};

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(const Services &services, QWidget *parent = nullptr);
    ~TForm1() override;

    // The practice-sheet dialog; made hidden with the program, or on first use.
    void attachPracticeSheet(TForm2 *sheet);

    // An error met outside the window's own actions (the answer history
    // cannot be written): said in the standard error box as soon as no
    // answer is being typed.
    void reportError(const QString &text);

protected:
    void resizeEvent(QResizeEvent *) override;
    void closeEvent(QCloseEvent *) override;
    void changeEvent(QEvent *) override;
    void showEvent(QShowEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Set-up, resize, close, cursor.
    void FormCreate();
    void FormResize();
    void scrollWhenSmall();
    void FormClose(QCloseEvent *event);
    void Button4MouseMove();
    void Panel6MouseMove();

    // What the window shows of a question.
    void dsp_mondai(int q);
    void dsp_kotae(int q);
    void dan_chk(int q);
    void dsp_kazu(int dan, int kake);
    void FirstDisp(int q); // shows question q and presses its row button

    // What a keypad button or a key does: one of the drill's actions, then
    // the focus step.
    using Action = DrillAction;
    void perform(Action action, int digit, QWidget *sender);
    KeyButton *ownButton(Action action, int digit) const;

    // Event handlers.
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click(int digit);
    void Button14Click();
    void SpeedButton1Click(SpeedButton *sender);
    void SpeedButton10Click();
    void SpeedButton11Click();
    void SpeedButton12Click(SpeedButton *sender);
    void SpeedButton14Click();
    void SpeedButton15Click();
    void SpeedButton16Click();
    void FormKeyPress(QWidget *sender, const QString &key);
    void Timer1Timer();
    void StringGrid1DrawCell(int col, int row, const QRect &rect, QPainter &painter);

    void Hantei(QChar digit);
    void gridStep(int q);
    void Start_Test(SpeedButton *button);
    void showRun(bool running);
    void redoControls(bool redo);
    void wireEvents();
    bool keyEvent(QWidget *control, QKeyEvent *event);
    void focusStep(QWidget *sender);
    Modes modes() const;
    void playSound(const QString &fileName);
    QPixmap cellPicture(const QString &iconFile, int index);
    TForm2 *practiceSheet();
    void showPracticeSheet(const PracticeSheet &sheet);

    // Auto mode's pause: the mark stays on show while the child's input
    // waits; then `then` runs, a close asked meanwhile is handled, and the
    // input that waited is handled.
    void pause(std::function<void()> then);
    // The boxes: while one is open the question's time does not count.
    bool confirm(const QString &text);
    void inBox(const std::function<void()> &show);
    void updateAttending();
    // Errors met wait until no answer is being typed: not during the pause,
    // not between the digits of an answer.
    void showErrorsWhenSafe();

    Services svc;
    Drill drill;
    Form1Controls ui;
    QScrollArea *contentArea = nullptr; // holds Panel19
    ImageList ImageList1;
    QTimer Timer1;
    TForm2 *Form2 = nullptr;
    Announcer *announcer = nullptr; // what a screen reader says as it happens
    InputGate gate;
    QStringList errors;      // met, not yet shown
    int boxesOpen = 0;
    bool closeWaiting = false; // a close was asked during the pause
};

// The window caption.
extern const char *const Form1Caption;
// The title as a screen reader says it.
extern const char *const Form1Said;
