// The main window: every control of the drill, and the handlers that connect
// the child's clicks and keys to the drill. Each handler reads the controls it
// needs, calls the drill, and shows what the drill returns; the drill's rules
// live in src/drill and src/modes.
#pragma once

#include "drill/drill.h"
#include "ui/keyrepeat.h"
#include "ui/layout.h"
#include "ui/pictures.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

class Dialogs;
class SoundPlayer;
class TForm2;
class QKeyEvent;
class QScrollArea;

// The outside world the window talks to; the program passes the real ones,
// window tests scripted fakes.
struct Services {
    Clock *clock = nullptr;
    SoundPlayer *sound = nullptr;
    Dialogs *dialogs = nullptr;
    QString recLogPath;            // where a confirmed close writes the record log
    DrillEvents *events = nullptr; // told of every answer, run and redo (may be none)
};

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(const Services &services, QWidget *parent = nullptr);
    ~TForm1() override;

    // The practice-sheet dialog; made hidden with the program, or on first use.
    void attachPracticeSheet(TForm2 *sheet);

protected:
    void resizeEvent(QResizeEvent *) override;
    void closeEvent(QCloseEvent *) override;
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

    // Event handlers.
    void Button1Click();
    void Button2Click(QWidget *sender);
    void Button3Click(QWidget *sender);
    void Button4Click(QWidget *sender);
    void Button14Click(QWidget *sender);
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
    void redoControls(bool redo);
    void wireEvents();
    bool keyEvent(QWidget *control, QKeyEvent *event);
    void focusStep(QWidget *sender);
    Modes modes() const;
    void showNewLogLines();
    void playSound(const QString &fileName);
    void reportErrors();
    QPixmap cellPicture(const QString &iconFile, int index);
    TForm2 *practiceSheet();

    Services svc;
    Drill drill;
    Form1Controls ui;
    QScrollArea *contentArea = nullptr; // holds Panel19
    ImageList ImageList1;
    QTimer Timer1;
    TForm2 *Form2 = nullptr;
    KeyRepeat repeats;
    int logShown = 0;     // record-log lines already in Memo1
    QStringList errors;   // met during an action, shown once it has run to its end
};

// The window caption.
extern const char *const Form1Caption;
