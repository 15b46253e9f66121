// The main window: every control of the drill, and the handlers that connect
// the child's clicks and keys to the drill code.
#pragma once

#include "drill/drillstate.h"
#include "ui/pictures.h"

#include <QTimer>
#include <QWidget>
#include <memory>

class Clock;
class Dialogs;
class SoundPlayer;
class Panel;
class Label;
class SpeedButton;
class KeyButton;
class ScoreGrid;
class TForm2;
class QGroupBox;
class LogView;
class QLabel;

// The outside world the window talks to; the program passes the real ones,
// window tests scripted fakes.
struct Services {
    Clock *clock = nullptr;
    SoundPlayer *sound = nullptr;
    Dialogs *dialogs = nullptr;
    QString recLogPath; // where a confirmed close writes the record log
};

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(const Services &services, QWidget *parent = nullptr);
    ~TForm1() override;

    DrillState &state() { return st; }
    // The practice-sheet dialog; created hidden with the window's program, or
    // on first use.
    TForm2 *practiceSheet();
    void attachPracticeSheet(TForm2 *sheet);

    // Drill operations, named as the drill's design names them.
    void dsp_mondai(int q);
    void dsp_kotae(int q);
    void dan_chk(int q);
    void dsp_kazu(int dan, int kake);
    void Set_kukuMTX(int q, int result);
    void init_NowTry(int mode);
    bool chk_AllAns();
    void Hantei(const QString &digit);
    int Set_QP(int p);
    void Start_Test(SpeedButton *button);
    void FirstDisp(int p);
    QString make_recs();
    bool Chk_RtyMTX(bool fold);
    int Get_WrgQMTX(QString &sheet);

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

    // The record log, one entry per line.
    QStringList logLines() const;

protected:
    void resizeEvent(QResizeEvent *) override;
    void closeEvent(QCloseEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormResize();
    void FormClose(QCloseEvent *event);
    void Button4MouseMove();
    void Panel6MouseMove();
    void StringGrid1DrawCell(int col, int row, const QRect &rect, QPainter &painter);

    void wireEvents();
    void focusStep(QWidget *sender);
    void addLogLine(const QString &line);
    QString nowText();
    bool redoMode() const;
    void playSound(const QString &fileName);
    QPixmap cellPicture(const QString &iconFile, int index);

    Services svc;
    DrillState st;
    ImageList ImageList1;
    QTimer Timer1;
    TForm2 *Form2 = nullptr;

public:
    // The controls, named as on the window.
    Panel *Panel1, *Panel2, *Panel3, *Panel4, *Panel5, *Panel6, *Panel7, *Panel8, *Panel9, *Panel19;
    Panel *GroupPanels[10]; // Panel10..Panel18 as GroupPanels[1..9]
    QLabel *Images[82];     // Image1..Image81
    Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10;
    SpeedButton *SpeedButtons[17]; // SpeedButton1..SpeedButton16
    KeyButton *Buttons[15];        // Button1..Button14
    QGroupBox *GroupBox1;
    LogView *Memo1;
    ScoreGrid *StringGrid1;

    // Short names for the buttons the handlers speak of most.
    KeyButton *Button1 = nullptr;
    SpeedButton *SpeedButton10 = nullptr, *SpeedButton11 = nullptr, *SpeedButton12 = nullptr,
                *SpeedButton13 = nullptr, *SpeedButton14 = nullptr, *SpeedButton15 = nullptr,
                *SpeedButton16 = nullptr;
};

// The window caption.
extern const char *const Form1Caption;
