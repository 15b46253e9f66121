#include "ui/tform1.h"

#include "drill/judge.h"
#include "drill/order.h"
#include "drill/texts.h"
#include "modes/redo.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/logfile.h"
#include "platform/sound.h"
#include "ui/colors.h"
#include "ui/keybutton.h"
#include "ui/layout.h"
#include "ui/logview.h"
#include "ui/panel.h"
#include "ui/scoregrid.h"
#include "ui/speedbutton.h"
#include "ui/tform2.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>

const char *const Form1Caption = "九九の基礎：RIMPO V0.4b (Qt)";

template <typename T> static T *control(QWidget *form, const QString &name)
{
    T *w = form->findChild<T *>(name);
    Q_ASSERT_X(w, "TForm1", qPrintable(name));
    return w;
}

TForm1::TForm1(const Services &services, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      svc(services)
{
    Q_INIT_RESOURCE(assets); // the pictures live in this library's resources
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    setFont(windowFont(12));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Colors::rgb(Colors::clInactiveCaptionText));
    pal.setColor(QPalette::Button, Colors::rgb(Colors::clBtnFace));
    pal.setColor(QPalette::ButtonText, Colors::rgb(Colors::clWindowText));
    pal.setColor(QPalette::WindowText, Colors::rgb(Colors::clWindowText));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(792, 560); // the design size, replaced by the set-up

    buildControls(this, form1Layout());
    Panel19 = control<Panel>(this, QStringLiteral("Panel19"));
    Panel1 = control<Panel>(this, QStringLiteral("Panel1"));
    Panel2 = control<Panel>(this, QStringLiteral("Panel2"));
    Panel3 = control<Panel>(this, QStringLiteral("Panel3"));
    Panel4 = control<Panel>(this, QStringLiteral("Panel4"));
    Panel5 = control<Panel>(this, QStringLiteral("Panel5"));
    Panel6 = control<Panel>(this, QStringLiteral("Panel6"));
    Panel7 = control<Panel>(this, QStringLiteral("Panel7"));
    Panel8 = control<Panel>(this, QStringLiteral("Panel8"));
    Panel9 = control<Panel>(this, QStringLiteral("Panel9"));
    Label *labels[11] = {};
    for (int i = 1; i <= 10; ++i)
        labels[i] = control<Label>(this, QStringLiteral("Label%1").arg(i));
    Label1 = labels[1], Label2 = labels[2], Label3 = labels[3], Label4 = labels[4], Label5 = labels[5];
    Label6 = labels[6], Label7 = labels[7], Label8 = labels[8], Label9 = labels[9], Label10 = labels[10];
    SpeedButtons[0] = nullptr;
    for (int i = 1; i <= 16; ++i)
        SpeedButtons[i] = control<SpeedButton>(this, QStringLiteral("SpeedButton%1").arg(i));
    Buttons[0] = nullptr;
    for (int i = 1; i <= 14; ++i)
        Buttons[i] = control<KeyButton>(this, QStringLiteral("Button%1").arg(i));
    GroupBox1 = control<QGroupBox>(this, QStringLiteral("GroupBox1"));
    Memo1 = control<LogView>(this, QStringLiteral("Memo1"));
    StringGrid1 = control<ScoreGrid>(this, QStringLiteral("StringGrid1"));
    Button1 = Buttons[1];
    SpeedButton10 = SpeedButtons[10], SpeedButton11 = SpeedButtons[11], SpeedButton12 = SpeedButtons[12];
    SpeedButton13 = SpeedButtons[13], SpeedButton14 = SpeedButtons[14], SpeedButton15 = SpeedButtons[15];
    SpeedButton16 = SpeedButtons[16];

    // The figure cells: nine picture boxes per group panel, in reading order.
    GroupPanels[0] = nullptr;
    Images[0] = nullptr;
    for (int k = 1; k <= 9; ++k) {
        GroupPanels[k] = control<Panel>(this, QStringLiteral("Panel%1").arg(9 + k));
        for (int j = 1; j <= 9; ++j) {
            const int n = 9 * (k - 1) + j;
            auto *cell = new QLabel(GroupPanels[k]);
            cell->setObjectName(QStringLiteral("Image%1").arg(n));
            const int left = (k == 1 ? 2 : 3) + 27 * ((j - 1) % 3);
            cell->setGeometry(left, 3 + 27 * ((j - 1) / 3), ImageList::Size, ImageList::Size);
            cell->setScaledContents(true);
            cell->setAlignment(Qt::AlignCenter);
            Images[n] = cell;
        }
    }

    wireEvents();
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::wireEvents()
{
    connect(Buttons[1], &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Buttons[2], &QPushButton::clicked, this, [this] { Button2Click(Buttons[2]); });
    connect(Buttons[3], &QPushButton::clicked, this, [this] { Button3Click(Buttons[3]); });
    connect(Buttons[14], &QPushButton::clicked, this, [this] { Button14Click(Buttons[14]); });
    for (int i = 4; i <= 13; ++i)
        connect(Buttons[i], &QPushButton::clicked, this, [this, i] { Button4Click(Buttons[i]); });
    for (int i = 1; i <= 14; ++i)
        connect(Buttons[i], &KeyButton::charTyped, this, &TForm1::FormKeyPress);
    Memo1->installEventFilter(this);

    for (int i = 1; i <= 9; ++i)
        connect(SpeedButtons[i], &QAbstractButton::clicked, this, [this, i] { SpeedButton1Click(SpeedButtons[i]); });
    connect(SpeedButton10, &QAbstractButton::clicked, this, [this] { SpeedButton10Click(); });
    connect(SpeedButton11, &QAbstractButton::clicked, this, [this] { SpeedButton11Click(); });
    connect(SpeedButton12, &QAbstractButton::clicked, this, [this] { SpeedButton12Click(SpeedButton12); });
    connect(SpeedButton13, &QAbstractButton::clicked, this, [this] { SpeedButton12Click(SpeedButton13); });
    connect(SpeedButton14, &QAbstractButton::clicked, this, [this] { SpeedButton14Click(); });
    connect(SpeedButton15, &QAbstractButton::clicked, this, [this] { SpeedButton15Click(); });
    connect(SpeedButton16, &QAbstractButton::clicked, this, [this] { SpeedButton16Click(); });

    StringGrid1->setDrawCell(
        [this](int col, int row, const QRect &rect, QPainter &p) { StringGrid1DrawCell(col, row, rect, p); });
    StringGrid1->setCellText([this](int col, int row) { return QString::fromUtf8(MarkStr[st.kukuMTX[row][col]]); });
    connect(&Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);

    // The mouse cursor turns into a hand over the keys and row buttons.
    setMouseTracking(true);
    for (QWidget *w : {static_cast<QWidget *>(Panel6), static_cast<QWidget *>(GroupBox1)}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    for (int i = 1; i <= 14; ++i) {
        Buttons[i]->setMouseTracking(true);
        Buttons[i]->installEventFilter(this);
    }
    for (int i = 1; i <= 9; ++i) {
        SpeedButtons[i]->setMouseTracking(true);
        SpeedButtons[i]->installEventFilter(this);
    }
    Timer1.start(1000); // the set-up sets the real interval
}

// ---- Set-up, resize, cursor -------------------------------------------------

void TForm1::FormCreate()
{
    Timer1.setInterval(250);
    st.reseed();
    Memo1->clear();
    st.StartTime = svc.clock->now();
    Panel7->setText(dateTimeText(st.StartTime));
    setWindowTitle(QString::fromUtf8(Form1Caption));
    SpeedButton10->setChecked(st.AutoMode);
    Button1->setEnabled(!st.AutoMode);
    st.IconFiles = QFile::exists(QStringLiteral("icn/") + QLatin1String(IconName[0]) + QStringLiteral(".bmp"));
    setFixedSize(Panel19->width(), Panel19->height());
    init_NowTry(omNormal);
    FirstDisp(1);
    StringGrid1->setColWidth(0, 50);
    static const char *const fullWidthDigits[10] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    for (int r = 1; r <= 9; ++r)
        StringGrid1->setCell(0, r, QStringLiteral(" %1 の段").arg(QString::fromUtf8(fullWidthDigits[r])));
    for (int c = 1; c <= 9; ++c)
        StringGrid1->setCell(c, 0, QStringLiteral("   x %1").arg(c));
    addLogLine(startLine(nowText()));
    // The first control that takes the focus, "つぎ", has it when the window shows.
    Button1->setFocus();
}

void TForm1::resizeEvent(QResizeEvent *)
{
    FormResize();
}

void TForm1::FormResize()
{
    Panel19->move((width() - Panel19->width()) / 2, (height() - Panel19->height()) / 2);
}

void TForm1::Button4MouseMove()
{
    if (!QApplication::overrideCursor())
        QApplication::setOverrideCursor(Qt::PointingHandCursor);
}

void TForm1::Panel6MouseMove()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        if (watched == Panel6 || watched == GroupBox1) {
            // A move over a key that the key let through is not a move over the box.
            auto *box = static_cast<QWidget *>(watched);
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            if (!qobject_cast<QAbstractButton *>(box->childAt(at)))
                Panel6MouseMove();
        } else {
            Button4MouseMove();
        }
    } else if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (!text.isEmpty())
            FormKeyPress(Memo1, text);
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Orders and navigation --------------------------------------------------

bool TForm1::redoMode() const
{
    return SpeedButton14->isChecked();
}

int TForm1::Set_QP(int p)
{
    return ::Set_QP(st, p, redoMode());
}

void TForm1::init_NowTry(int mode)
{
    ::init_NowTry(st, mode);
}

void TForm1::FirstDisp(int p)
{
    st.NowNo = p;
    dsp_mondai(Set_QP(st.NowNo));
    dan_chk(Set_QP(st.NowNo));
}

void TForm1::dan_chk(int q)
{
    const int d = danOf(q);
    if (d >= 1 && d <= 9)
        SpeedButtons[d]->setChecked(true);
}

void TForm1::Button1Click()
{
    st.InKotae.clear();
    st.NowNo = qMin(st.NowNo + 1, 81);
    if (Set_QP(st.NowNo) == 0)
        st.NowNo -= 1;
    FirstDisp(st.NowNo);
}

void TForm1::Button3Click(QWidget *sender)
{
    st.InKotae.clear();
    st.NowNo = qMax(st.NowNo - 1, 1);
    FirstDisp(st.NowNo);
    focusStep(sender);
}

void TForm1::SpeedButton1Click(SpeedButton *sender)
{
    st.InKotae.clear();
    if (!sender->isChecked())
        sender->setChecked(true);
    const int d = rowOfCaption(sender->text());
    st.NowNo = DanTopNo(st.RevMode, (d - 1) * 9 + 1);
    dsp_mondai(Set_QP(st.NowNo));
}

void TForm1::SpeedButton15Click()
{
    st.RevMode = SpeedButton15->isChecked();
    init_NowTry(st.RevMode ? omReverse : omNormal);
    FirstDisp(1);
}

// ---- Question display -------------------------------------------------------

void TForm1::dsp_mondai(int q)
{
    Label4->hide();
    Panel1->setText(questionReading(q));
    Panel2->setText(QString());
    Panel3->setText(QLatin1String(Kuku99[q].dan));
    Panel4->setText(QLatin1String(Kuku99[q].kake));
    Panel5->setText(QString());
    dsp_kazu(QByteArray(Kuku99[q].dan).toInt(), QByteArray(Kuku99[q].kake).toInt());
}

void TForm1::dsp_kotae(int q)
{
    Label4->hide();
    Panel1->setText(answerReading(q));
    Panel2->setText(QString::fromUtf8(Kuku99[q].yomi3));
    Panel3->setText(QLatin1String(Kuku99[q].dan));
    Panel4->setText(QLatin1String(Kuku99[q].kake));
    Panel5->setTextColor(Colors::rgb(Colors::clRed));
    Panel5->setText(QLatin1String(Kuku99[q].kotae));
}

QPixmap TForm1::cellPicture(const QString &iconFile, int index)
{
    if (st.IconFiles) {
        QPixmap fromFile(QStringLiteral("icn/") + iconFile);
        if (!fromFile.isNull())
            return fromFile;
        // A missing or broken icon file: the built-in picture of the same number.
        return ImageList1.onWhite(iconFile.mid(2, 2).toInt() - 1);
    }
    return ImageList1.onWhite(index);
}

void TForm1::dsp_kazu(int dan, int kake)
{
    // Both choices are drawn on every call, whichever is used.
    const QString iconFile = QLatin1String(IconName[st.randomBelow(9)]) + QStringLiteral(".bmp");
    const int index = st.randomBelow(9);
    const QPixmap picture = cellPicture(iconFile, index);
    for (int k = 1; k <= 9; ++k)
        GroupPanels[k]->hide();
    for (int k = 1; k <= 9; ++k) {
        for (int j = 1; j <= 9; ++j) {
            QLabel *cell = Images[9 * (k - 1) + j];
            if (j <= dan)
                cell->setPixmap(picture);
            else
                cell->clear();
        }
        if (k <= kake)
            GroupPanels[k]->show();
    }
}

void TForm1::SpeedButton16Click()
{
    const bool show = !SpeedButton16->isChecked();
    Panel1->setVisible(show);
    Panel2->setVisible(show);
}

void TForm1::SpeedButton11Click()
{
    Panel9->setVisible(!SpeedButton11->isChecked());
}

// ---- Judging ----------------------------------------------------------------

void TForm1::focusStep(QWidget *sender)
{
    if (Button1->isEnabled())
        Button1->setFocus();
    else if (sender)
        sender->setFocus();
}

void TForm1::playSound(const QString &fileName)
{
    QString error;
    if (svc.sound->open(fileName, &error))
        svc.sound->play();
    else
        svc.dialogs->error(error); // then the judgement goes on, so no answer is lost
}

void TForm1::Hantei(const QString &digit)
{
    st.InKotae += digit;
    Panel5->setTextColor(Colors::rgb(Colors::clWindowText));
    Panel5->setText(st.InKotae);
    const int q = Set_QP(st.NowNo);
    if (!answerComplete(st.InKotae, q))
        return;
    QString line = make_recs();
    const bool right = answerRight(st.InKotae, q);
    if (right) {
        playSound(QStringLiteral("OK.WAV"));
        Label4->setText(QString::fromUtf8(RightMark));
        line += QString::fromUtf8(RightMark);
        Label4->show();
        Panel2->setText(QString::fromUtf8(Kuku99[q].yomi3));
        Set_kukuMTX(q, stOK);
    } else {
        playSound(QStringLiteral("NG.WAV"));
        Label4->setText(QString::fromUtf8(WrongMark));
        line += QString::fromUtf8(WrongMark);
        Label4->show();
        Set_kukuMTX(q, stNG);
    }
    addLogLine(line);
    st.InKotae.clear();
    SpeedButton14->setEnabled(chk_AllAns());
    if (st.AutoMode) {
        // Paint the mark and the reading before the pause; the child's own
        // input waits until the next question is on show.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        svc.clock->sleep(1200);
        if (!right)
            st.NowNo -= 1;
        Button1Click();
    }
}

void TForm1::Set_kukuMTX(int q, int result)
{
    int32_t &s = st.status(q);
    s = nextStatus(s, result, redoMode());
    if (StringGrid1->isVisible()) {
        StringGrid1->setFocus();
        StringGrid1->selectCell(kakeOf(q), danOf(q));
    }
}

bool TForm1::chk_AllAns()
{
    return ::chk_AllAns(st);
}

void TForm1::Button2Click(QWidget *sender)
{
    const int q = Set_QP(st.NowNo);
    dsp_kotae(q);
    Set_kukuMTX(q, stHint);
    addLogLine(make_recs() + QString::fromUtf8(ShownMark));
    focusStep(sender);
}

void TForm1::Button14Click(QWidget *sender)
{
    Label4->hide();
    st.InKotae.clear();
    Panel2->setText(QString());
    Panel5->setText(QString());
    focusStep(sender);
}

void TForm1::SpeedButton10Click()
{
    st.AutoMode = SpeedButton10->isChecked();
    Button1->setEnabled(!st.AutoMode);
    if (SpeedButton10->isChecked())
        Buttons[4]->setFocus();
}

// ---- Keypad and keyboard ----------------------------------------------------

void TForm1::Button4Click(QWidget *sender)
{
    Label4->hide();
    static const QString digits = QStringLiteral("０１２３４５６７８９");
    const QString caption = static_cast<QPushButton *>(sender)->text();
    const int digit = caption.isEmpty() ? -1 : digits.indexOf(caption.at(0));
    if (digit >= 0)
        Hantei(QString::number(digit));
    focusStep(sender);
}

void TForm1::FormKeyPress(QWidget *sender, const QString &key)
{
    // A key arrives as one character; a longer text (an input method's) matches nothing.
    const int place = key.size() == 1 ? QStringLiteral("-*/0123456789+").indexOf(key.at(0)) : -1;
    QWidget *own = nullptr; // the button that belongs to the key
    if (place == 0) {
        Button3Click(sender);
        own = Buttons[3];
    } else if (place == 1) {
        Button2Click(sender);
        own = Buttons[2];
    } else if (place == 2) {
        Button14Click(sender);
        own = Buttons[14];
    } else if (place >= 3 && place <= 12) {
        Label4->hide();
        Hantei(key);
        const int digit = place - 3;
        own = digit == 0 ? Buttons[13] : Buttons[3 + digit];
    } else if (place == 13) {
        Button1Click();
    }
    if (Button1->isEnabled())
        Button1->setFocus();
    else if (own)
        own->setFocus();
}

// ---- Record log -------------------------------------------------------------

QString TForm1::nowText()
{
    return dateTimeText(svc.clock->now());
}

QString TForm1::make_recs()
{
    st.RecNo += 1;
    return recordLine(st.RecNo, Set_QP(st.NowNo), st.InKotae);
}

void TForm1::addLogLine(const QString &line)
{
    Memo1->appendPlainText(line);
}

QStringList TForm1::logLines() const
{
    return Memo1->lines();
}

// ---- Score grid -------------------------------------------------------------

void TForm1::StringGrid1DrawCell(int col, int row, const QRect &rect, QPainter &p)
{
    if (row <= 0 || col <= 0)
        return;
    const int32_t s = st.kukuMTX[row][col];
    p.fillRect(rect, Colors::rgb(MarkColor[s]));
    p.setFont(windowFont(17, true));
    p.setPen(Qt::black);
    p.drawText(rect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, QString::fromUtf8(MarkStr[s]));
}

// ---- Test and random runs, clocks -------------------------------------------

void TForm1::SpeedButton12Click(SpeedButton *sender)
{
    const bool d = sender->isChecked();
    if (sender == SpeedButton12) {
        SpeedButton13->setEnabled(!d);
    } else {
        SpeedButton12->setEnabled(!d);
        if (d)
            init_NowTry(omRandom);
        GroupBox1->setVisible(!d);
    }
    Start_Test(sender);
}

void TForm1::Start_Test(SpeedButton *button)
{
    const bool d = button->isChecked();
    if (d) {
        st.TestStart = svc.clock->now();
        addLogLine(runBeginLine(dateTimeText(st.TestStart)));
        for (int q = 1; q <= 81; ++q)
            st.status(q) = stNone;
        FirstDisp(1);
    } else {
        addLogLine(runEndLine(nowText()));
        init_NowTry(st.RevMode ? omReverse : omNormal);
        FirstDisp(1);
    }
    Label8->setEnabled(d);
    Label9->setEnabled(d);
    Panel9->setVisible(!d);
    StringGrid1->setVisible(d);
    SpeedButton11->setEnabled(!d);
    SpeedButton15->setEnabled(!d);
    if (!d)
        Panel9->setVisible(!SpeedButton11->isChecked());
}

void TForm1::Timer1Timer()
{
    Panel7->setText(dateTimeText(svc.clock->now()));
    Label6->setText(elapsedText(st.StartTime.msecsTo(svc.clock->now())));
    if (Label9->isEnabled()) {
        Label8->setEnabled(!Label8->isEnabled());
        Label9->setText(elapsedText(st.TestStart.msecsTo(svc.clock->now())));
    }
}

// ---- Wrong-answer redo ------------------------------------------------------

bool TForm1::Chk_RtyMTX(bool fold)
{
    return ::Chk_RtyMTX(st, fold);
}

int TForm1::Get_WrgQMTX(QString &sheet)
{
    return ::Get_WrgQMTX(st, sheet);
}

void TForm1::SpeedButton14Click()
{
    const bool d = SpeedButton14->isChecked();
    if (d) {
        init_NowTry(omRedo);
        if (st.RtyTry[1] == 0) {
            // A run began since the toggle was enabled and cleared every status:
            // nothing to redo, so the toggle comes up again and waits for answers.
            SpeedButton14->setChecked(false);
            SpeedButton14->setEnabled(false);
            return;
        }
    }
    SpeedButton15->setEnabled(!d);
    SpeedButton12->setEnabled(!d);
    SpeedButton13->setEnabled(!d);
    GroupBox1->setVisible(!d);
    if (d) {
        addLogLine(redoLine(nowText()));
        FirstDisp(1);
        return;
    }
    QString sheet;
    if (!Chk_RtyMTX(false)
        && svc.dialogs->confirm(QStringLiteral("もういちど、『×なおし』をしよう！"))) {
        Chk_RtyMTX(true);
        SpeedButton14->setChecked(true);
        SpeedButton14Click();
        return;
    }
    const int n = Get_WrgQMTX(sheet);
    if (n > 0) {
        TForm2 *sheetWindow = practiceSheet();
        sheetWindow->Memo1->setPlainText(sheet);
        sheetWindow->setWindowTitle(practiceSheetCaption(n));
        sheetWindow->exec();
    }
    SpeedButton14->setEnabled(false);
    SpeedButton12->setChecked(false);
    SpeedButton13->setChecked(false);
    Start_Test(SpeedButton13);
}

TForm2 *TForm1::practiceSheet()
{
    if (!Form2)
        attachPracticeSheet(new TForm2(this));
    return Form2;
}

void TForm1::attachPracticeSheet(TForm2 *sheet)
{
    Form2 = sheet;
}

// ---- Close ------------------------------------------------------------------

void TForm1::closeEvent(QCloseEvent *event)
{
    FormClose(event);
}

void TForm1::FormClose(QCloseEvent *event)
{
    if (!svc.dialogs->confirm(QStringLiteral("おわりますか？"))) {
        event->ignore();
        return;
    }
    addLogLine(endLine(nowText()));
    QString error;
    if (!writeRecLog(svc.recLogPath, logLines(), &error)) {
        svc.dialogs->error(error);
        event->ignore();
        return;
    }
    event->accept();
}
