// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tform1.h"

#include "drill/order.h"
#include "drill/spoken.h"
#include "drill/texts.h"
#include "modes/redo.h"
#include "modes/runs.h"
#include "platform/dialogs.h"
#include "platform/iconfile.h"
#include "platform/logfile.h"
#include "platform/sound.h"
#include "ui/announcer.h"
#include "ui/centred.h"
#include "ui/colors.h"
#include "ui/keybutton.h"
#include "ui/logview.h"
#include "ui/panel.h"
#include "ui/scoregrid.h"
#include "ui/speedbutton.h"
#include "ui/tform2.h"
#include "ui/toggletabs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <exception>

const char *const Form1Caption = "九九の基礎：RIMPO V0.4b (Qt)";
const char *const Form1Said = "くくの きそ：RIMPO V0.4b (Qt)";

TForm1::TForm1(const Services &services, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      svc(services), drill(*services.clock, services.events), gate(this)
{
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

    buildControls(this, form1Layout(), ui);
    scrollWhenSmall();
    announcer = new Announcer(this, ui.SpeedButton16);
    new ToggleTabs(ui, this);
    wireEvents();
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::wireEvents()
{
    const std::pair<KeyButton *, Action> commands[] = {
        {ui.Button1, Action::Next}, {ui.Button3, Action::Back}, {ui.Button2, Action::Show}, {ui.Button14, Action::Retype}};
    for (const auto &[button, action] : commands)
        connect(button, &QPushButton::clicked, this, [this, button, action] { perform(action, 0, button); });
    for (int n = 0; n <= 9; ++n) {
        KeyButton *key = ui.digitKey(n);
        connect(key, &QPushButton::clicked, this, [this, key, n] { perform(Action::Digit, n, key); });
    }
    // Keys typed on the keypad's buttons or in the record log reach FormKeyPress.
    for (QWidget *w : {ui.Button1, ui.Button2, ui.Button3, ui.Button4, ui.Button5, ui.Button6, ui.Button7,
                       ui.Button8, ui.Button9, ui.Button10, ui.Button11, ui.Button12, ui.Button13, ui.Button14})
        w->installEventFilter(this);
    ui.Memo1->installEventFilter(this);

    for (int d = 1; d <= 9; ++d) {
        SpeedButton *row = ui.rowButton(d);
        connect(row, &QAbstractButton::clicked, this, [this, row] { SpeedButton1Click(row); });
    }
    connect(ui.SpeedButton10, &QAbstractButton::clicked, this, [this] { SpeedButton10Click(); });
    connect(ui.SpeedButton11, &QAbstractButton::clicked, this, [this] { SpeedButton11Click(); });
    connect(ui.SpeedButton12, &QAbstractButton::clicked, this, [this] { SpeedButton12Click(ui.SpeedButton12); });
    connect(ui.SpeedButton13, &QAbstractButton::clicked, this, [this] { SpeedButton12Click(ui.SpeedButton13); });
    connect(ui.SpeedButton14, &QAbstractButton::clicked, this, [this] { SpeedButton14Click(); });
    connect(ui.SpeedButton15, &QAbstractButton::clicked, this, [this] { SpeedButton15Click(); });
    connect(ui.SpeedButton16, &QAbstractButton::clicked, this, [this] { SpeedButton16Click(); });

    ui.StringGrid1->setDrawCell(
        [this](int col, int row, const QRect &rect, QPainter &p) { StringGrid1DrawCell(col, row, rect, p); });
    ui.StringGrid1->setCellText(
        [this](int col, int row) { return spokenCell(questionOf(row, col), drill.state().kukuMTX[row][col]); });
    connect(&Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(&gate, &InputGate::acted, this, [this] { drill.childActed(); });
    // The pictures are drawn again when the window comes to a screen of
    // another pixel ratio.
    ImageList1.keepSharp(this);

    // The mouse cursor turns into a hand over the keys and row buttons.
    setMouseTracking(true);
    for (QWidget *w : ui.Panel6->findChildren<QWidget *>() + ui.GroupBox1->findChildren<QWidget *>()
                          + QList<QWidget *>{ui.Panel6, ui.GroupBox1}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    Timer1.start(1000); // the set-up sets the real interval
}

// A file of the program's named relative to its folder (the current one when none is given).
static QString inFolder(const QString &folder, const QString &name)
{
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

// ---- Set-up, resize, cursor -------------------------------------------------

void TForm1::FormCreate()
{
    Timer1.setInterval(250);
    // Memo1 shows the record log itself; starting the drill clears it.
    ui.Memo1->setLog(&drill.log());
    const int first = drill.start();
    ui.Panel7->setText(dateTimeText(drill.state().StartTime));
    setWindowTitle(QString::fromUtf8(Form1Caption));
    setAccessibleName(QString::fromUtf8(Form1Said));
    ui.SpeedButton10->setChecked(drill.state().AutoMode);
    ui.Button1->setEnabled(!drill.state().AutoMode);
    drill.state().IconFiles = iconFileExists(
        inFolder(svc.pictureFolder, QStringLiteral("icn/") + QLatin1String(IconName[0]) + QStringLiteral(".bmp")));
    // Maximising floats the content in the middle. No minimum size: a tiling
    // window manager or a small screen may give the window less room than the
    // content, which then scrolls; a window held to a minimum would be cut
    // off by its tile (Qt on Wayland draws it at its minimum all the same).
    resize(ui.Panel19->size());
    new CentredOnScreen(this);
    FirstDisp(first);
    ui.StringGrid1->setColWidth(0, 50);
    static const char *const fullWidthDigits[10] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    for (int r = 1; r <= 9; ++r)
        ui.StringGrid1->setCell(0, r, QStringLiteral(" %1 の段").arg(QString::fromUtf8(fullWidthDigits[r])));
    for (int c = 1; c <= 9; ++c)
        ui.StringGrid1->setCell(c, 0, QStringLiteral("   x %1").arg(c));
    // The first control that takes the focus, "つぎ", has it when the window shows.
    ui.Button1->setFocus();
}

// A window smaller than the content (a tiling window manager's tile, a small
// screen) scrolls it, so that every control stays in reach. At the content's
// own size or larger there is nothing to scroll and no scroll bar shows.
void TForm1::scrollWhenSmall()
{
    contentArea = new QScrollArea(this);
    contentArea->setFrameShape(QFrame::NoFrame);
    contentArea->setFocusPolicy(Qt::NoFocus);
    contentArea->setWidgetResizable(true); // the window's size, or the content's when smaller
    auto *content = new QWidget;
    content->setMinimumSize(ui.Panel19->size());
    ui.Panel19->setParent(content);
    ui.Panel19->show();
    contentArea->setWidget(content);
    // The window's own background shows around the content.
    contentArea->viewport()->setAutoFillBackground(false);
    content->installEventFilter(this);
}

void TForm1::resizeEvent(QResizeEvent *)
{
    contentArea->setGeometry(rect()); // FormResize follows
}

void TForm1::FormResize()
{
    // Centred in the window; in a window smaller than the content the offsets
    // are 0 and the content scrolls.
    const QWidget *area = contentArea->widget();
    ui.Panel19->move((area->width() - ui.Panel19->width()) / 2, (area->height() - ui.Panel19->height()) / 2);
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
    if (event->type() == QEvent::Resize && watched == contentArea->widget()) {
        FormResize();
    } else if (event->type() == QEvent::MouseMove) {
        if (watched == ui.Panel6 || watched == ui.GroupBox1) {
            // A move over a key that the key let through is not a move over the box.
            auto *box = static_cast<QWidget *>(watched);
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            if (!qobject_cast<QAbstractButton *>(box->childAt(at)))
                Panel6MouseMove();
        } else if (qobject_cast<QAbstractButton *>(watched)) {
            Button4MouseMove();
        }
    } else if (event->type() == QEvent::KeyPress
               && (watched == ui.Memo1 || qobject_cast<KeyButton *>(watched))) {
        return keyEvent(static_cast<QWidget *>(watched), static_cast<QKeyEvent *>(event));
    }
    return QWidget::eventFilter(watched, event);
}

// A key pressed on one of the fifteen controls that take keys.
bool TForm1::keyEvent(QWidget *control, QKeyEvent *e)
{
    // Tab moves the focus on, as in any window; it is no character for the drill.
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)
        return false;
    // The control's own handling of the key first (Enter and Space press a
    // key button), then the character it typed.
    static_cast<QObject *>(control)->event(e);
    // With Ctrl, Alt or the Windows key held, a key types no character, but
    // moves the focus on as any key that is no command does.
    if (reachesDrill(e))
        FormKeyPress(control, typedForDrill(e));
    return true;
}

// ---- Orders and navigation --------------------------------------------------

Modes TForm1::modes() const
{
    Modes m;
    m.redo = ui.SpeedButton14->isChecked();
    if (ui.Label9->isEnabled())
        m.run = ui.SpeedButton13->isChecked() ? RunKind::Random : RunKind::Test;
    return m;
}

void TForm1::FirstDisp(int q)
{
    dsp_mondai(q);
    dan_chk(q);
}

void TForm1::dan_chk(int q)
{
    if (SpeedButton *row = ui.rowButton(danOf(q)))
        row->setChecked(true);
}

void TForm1::Button1Click()
{
    FirstDisp(drill.next(modes()));
}

void TForm1::Button3Click()
{
    FirstDisp(drill.back(modes()));
}

void TForm1::SpeedButton1Click(SpeedButton *sender)
{
    if (!sender->isChecked())
        sender->setChecked(true);
    dsp_mondai(drill.row(rowOfCaption(sender->text()), modes()));
}

void TForm1::SpeedButton15Click()
{
    FirstDisp(drill.reverse(ui.SpeedButton15->isChecked()));
}

// ---- Question display -------------------------------------------------------

void TForm1::dsp_mondai(int q)
{
    ui.Label4->hide();
    ui.Panel1->setText(questionReading(q));
    ui.Panel2->setText(QString());
    ui.Panel3->setText(QLatin1String(Kuku99[q].dan));
    ui.Panel4->setText(QLatin1String(Kuku99[q].kake));
    ui.Panel5->setText(QString());
    dsp_kazu(QByteArray(Kuku99[q].dan).toInt(), QByteArray(Kuku99[q].kake).toInt());
    announcer->questionShown(q);
}

void TForm1::dsp_kotae(int q)
{
    ui.Label4->hide();
    ui.Panel1->setText(answerReading(q));
    ui.Panel2->setText(QString::fromUtf8(Kuku99[q].yomi3));
    ui.Panel3->setText(QLatin1String(Kuku99[q].dan));
    ui.Panel4->setText(QLatin1String(Kuku99[q].kake));
    ui.Panel5->setTextColor(Colors::rgb(Colors::clRed));
    ui.Panel5->setText(QLatin1String(Kuku99[q].kotae));
    announcer->answerShown(q);
}

QPixmap TForm1::cellPicture(const QString &iconFile, int index)
{
    // Drawn at the screen's pixel ratio (and again on a screen of another:
    // see wireEvents).
    const qreal dpr = devicePixelRatio();
    if (drill.state().IconFiles) {
        const QPixmap fromFile = ImageList1.iconFile(inFolder(svc.pictureFolder, QStringLiteral("icn/") + iconFile), dpr);
        if (!fromFile.isNull())
            return fromFile;
        // A missing, broken or not regular icon file: the built-in picture of the same number.
        return ImageList1.onWhite(iconFile.mid(2, 2).toInt() - 1, dpr);
    }
    return ImageList1.onWhite(index, dpr);
}

void TForm1::dsp_kazu(int dan, int kake)
{
    DrillState &st = drill.state();
    // Both choices are drawn on every call, whichever is used.
    const QString iconFile = QLatin1String(IconName[st.randomBelow(9)]) + QStringLiteral(".bmp");
    const int index = st.randomBelow(9);
    const QPixmap picture = cellPicture(iconFile, index);
    for (int k = 1; k <= 9; ++k)
        ui.GroupPanel[k]->hide();
    for (int k = 1; k <= 9; ++k) {
        for (int j = 1; j <= 9; ++j) {
            QLabel *cell = ui.Image[9 * (k - 1) + j];
            if (j <= dan)
                cell->setPixmap(picture);
            else
                cell->clear();
        }
        if (k <= kake)
            ui.GroupPanel[k]->show();
    }
}

void TForm1::SpeedButton16Click()
{
    const bool show = !ui.SpeedButton16->isChecked();
    ui.Panel1->setVisible(show);
    ui.Panel2->setVisible(show);
}

void TForm1::SpeedButton11Click()
{
    ui.Panel9->setVisible(!ui.SpeedButton11->isChecked());
}

// ---- Judging ----------------------------------------------------------------

void TForm1::focusStep(QWidget *sender)
{
    if (ui.Button1->isEnabled())
        ui.Button1->setFocus();
    else if (sender)
        sender->setFocus();
}

void TForm1::playSound(const QString &fileName)
{
    // A sound that fails is reported once the judgement is complete, so that
    // no answer is lost to it.
    try {
        QString error;
        if (svc.sound->open(fileName, &error))
            svc.sound->play();
        else
            errors << error;
    } catch (const std::exception &e) {
        errors << QString::fromLocal8Bit(e.what());
    }
}

void TForm1::reportError(const QString &text)
{
    errors << text;
    // Not in the middle of whatever is being handled now.
    QTimer::singleShot(0, this, [this] { showErrorsWhenSafe(); });
}

void TForm1::showErrorsWhenSafe()
{
    // Not during the pause, nor between the digits of an answer: the next
    // question, or the next tick of the clock once the child stops typing.
    while (!errors.isEmpty() && !gate.holding() && drill.state().InKotae.isEmpty() && boxesOpen == 0) {
        const QString text = errors.takeFirst();
        gate.beginErrorBox();
        inBox([&] { svc.dialogs->errorKeepingKeys(text); });
        gate.endErrorBox();
    }
    // A close asked while the box was open.
    if (boxesOpen == 0 && !gate.holding() && std::exchange(closeWaiting, false))
        close();
}

void TForm1::inBox(const std::function<void()> &show)
{
    ++boxesOpen;
    updateAttending();
    show();
    --boxesOpen;
    updateAttending();
}

bool TForm1::confirm(const QString &text)
{
    bool yes = false;
    inBox([&] { yes = svc.dialogs->confirm(text); });
    return yes;
}

void TForm1::updateAttending()
{
    drill.setAttending(isActiveWindow() && boxesOpen == 0);
}

void TForm1::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange)
        updateAttending();
}

void TForm1::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    updateAttending();
}

void TForm1::pause(std::function<void()> then)
{
    gate.hold();
    svc.clock->after(1200, this, [this, then = std::move(then)] {
        then();
        // A close asked during the pause comes before the clicks and keys
        // that waited: the child may have been pounding the keypad.
        gate.release([this] {
            if (std::exchange(closeWaiting, false) && close())
                gate.drop();
        });
        showErrorsWhenSafe();
    });
}

void TForm1::gridStep(int q)
{
    if (ui.StringGrid1->isVisible()) {
        ui.StringGrid1->setFocus();
        ui.StringGrid1->selectCell(kakeOf(q), danOf(q));
    }
}

// ---- Actions ----------------------------------------------------------------

void TForm1::perform(Action action, int digit, QWidget *sender)
{
    if (gate.handlingAhead())
        drill.typedAhead();
    switch (action) {
    case Action::Next:
        Button1Click();
        break;
    case Action::Back:
        Button3Click();
        break;
    case Action::Show:
        Button2Click();
        break;
    case Action::Retype:
        Button14Click();
        break;
    case Action::Digit:
        Button4Click(digit);
        break;
    case Action::None:
        break;
    }
    focusStep(sender);
    showErrorsWhenSafe();
}

void TForm1::Hantei(QChar digit)
{
    const Modes m = modes();
    const Judgement j = drill.Hantei(digit, m);
    ui.Panel5->setTextColor(Colors::rgb(Colors::clWindowText));
    ui.Panel5->setText(j.typed);
    if (!j.complete)
        return;
    playSound(inFolder(svc.soundFolder, j.right ? QStringLiteral("OK.WAV") : QStringLiteral("NG.WAV")));
    ui.Label4->setText(QString::fromUtf8(j.right ? RightMark : WrongMark));
    ui.Label4->show();
    if (j.right)
        ui.Panel2->setText(QString::fromUtf8(Kuku99[j.q].yomi3));
    announcer->judged(j.q, j.right);
    gridStep(j.q);
    ui.SpeedButton14->setEnabled(j.allAnswered);
    if (j.advances)
        pause([this, right = j.right, m] { FirstDisp(drill.advance(right, m)); });
}

void TForm1::Button2Click()
{
    const int q = drill.showAnswer(modes());
    dsp_kotae(q);
    gridStep(q);
}

void TForm1::Button14Click()
{
    ui.Label4->hide();
    drill.retype();
    ui.Panel2->setText(QString());
    ui.Panel5->setText(QString());
}

void TForm1::SpeedButton10Click()
{
    drill.state().AutoMode = ui.SpeedButton10->isChecked();
    ui.Button1->setEnabled(!drill.state().AutoMode);
    if (ui.SpeedButton10->isChecked())
        ui.Button4->setFocus();
}

// ---- Keypad and keyboard ----------------------------------------------------

// A digit, from its key on the keypad or the keyboard: the mark of the last
// judgement goes, and the digit is judged.
void TForm1::Button4Click(int digit)
{
    ui.Label4->hide();
    Hantei(QLatin1Char(char('0' + digit)));
}

void TForm1::FormKeyPress(QWidget *, const QString &key)
{
    const DrillKey k = drillKeyOf(key);
    // The focus goes to つぎ, or in auto mode to the button that belongs to the key.
    perform(k.action, k.digit, ownButton(k.action, k.digit));
}

KeyButton *TForm1::ownButton(Action action, int digit) const
{
    switch (action) {
    case Action::Back:
        return ui.Button3;
    case Action::Show:
        return ui.Button2;
    case Action::Retype:
        return ui.Button14;
    case Action::Digit:
        return ui.digitKey(digit);
    case Action::Next:
    case Action::None:
        break;
    }
    return nullptr;
}

// ---- Score grid -------------------------------------------------------------

void TForm1::StringGrid1DrawCell(int col, int row, const QRect &rect, QPainter &p)
{
    if (row <= 0 || col <= 0)
        return;
    const int32_t s = drill.state().kukuMTX[row][col];
    p.fillRect(rect, Colors::rgb(MarkColor[s]));
    p.setFont(windowFont(17, true));
    p.setPen(Qt::black);
    p.drawText(rect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, QString::fromUtf8(MarkStr[s]));
}

// ---- Test and random runs, clocks -------------------------------------------

void TForm1::SpeedButton12Click(SpeedButton *sender)
{
    const bool d = sender->isChecked();
    if (sender == ui.SpeedButton12) {
        ui.SpeedButton13->setEnabled(!d);
    } else {
        ui.SpeedButton12->setEnabled(!d);
        ui.GroupBox1->setVisible(!d);
    }
    Start_Test(sender);
}

void TForm1::Start_Test(SpeedButton *button)
{
    const bool d = button->isChecked();
    FirstDisp(toggleRun(drill, d, button == ui.SpeedButton13 ? RunKind::Random : RunKind::Test));
    showRun(d);
}

// The clocks, the score grid or the figures, and the toggles of a run going
// on or not.
void TForm1::showRun(bool d)
{
    if (!d && ui.Label9->isEnabled())
        announcer->runEnded(drill.state().TestStart.msecsTo(svc.clock->now()));
    ui.Label8->setEnabled(d);
    ui.Label9->setEnabled(d);
    if (d)
        announcer->runBegan(modes().run);
    ui.Panel9->setVisible(!d);
    ui.StringGrid1->setVisible(d);
    ui.SpeedButton11->setEnabled(!d);
    ui.SpeedButton15->setEnabled(!d);
    if (!d)
        ui.Panel9->setVisible(!ui.SpeedButton11->isChecked());
}

void TForm1::Timer1Timer()
{
    showErrorsWhenSafe();
    const QDateTime now = svc.clock->now();
    ui.Panel7->setText(dateTimeText(now));
    ui.Label6->setText(elapsedText(drill.state().StartTime.msecsTo(now)));
    if (ui.Label9->isEnabled()) {
        ui.Label8->setEnabled(!ui.Label8->isEnabled());
        ui.Label9->setText(elapsedText(drill.state().TestStart.msecsTo(now)));
    }
}

// ---- Wrong-answer redo ------------------------------------------------------

// During a redo the order and the runs cannot be changed, and the row
// chooser is put away.
void TForm1::redoControls(bool redo)
{
    ui.SpeedButton15->setEnabled(!redo);
    ui.SpeedButton12->setEnabled(!redo);
    ui.SpeedButton13->setEnabled(!redo);
    ui.GroupBox1->setVisible(!redo);
}

void TForm1::SpeedButton14Click()
{
    // While the child is asked to go once more, or reads the practice sheet,
    // the order and run controls are back.
    RedoPrompts prompts;
    prompts.goAgain = [this] {
        redoControls(false);
        return confirm(QStringLiteral("もういちど、『×なおし』をしよう！"));
    };
    prompts.showSheet = [this](const PracticeSheet &sheet) {
        redoControls(false);
        showPracticeSheet(sheet);
    };
    const bool down = ui.SpeedButton14->isChecked();
    const RedoStep step = toggleRedo(drill, down, prompts);
    ui.SpeedButton14->setChecked(step.redo);
    ui.SpeedButton14->setEnabled(step.toggleEnabled);
    if (step.redo) {
        redoControls(true);
        announcer->redoBegan();
    }
    // The toggle comes up again and goes grey, and the focus moves on: a
    // child who cannot see it hears why.
    if (down && !step.redo)
        announcer->nothingToRedo();
    if (step.runEnded) {
        redoControls(false);
        ui.SpeedButton12->setChecked(false);
        ui.SpeedButton13->setChecked(false);
        showRun(false);
    }
    if (step.shown)
        FirstDisp(*step.shown);
}

void TForm1::showPracticeSheet(const PracticeSheet &sheet)
{
    TForm2 *sheetWindow = practiceSheet();
    sheetWindow->Memo1->setPlainText(sheet.text);
    sheetWindow->setWindowTitle(sheet.caption);
    sheetWindow->sayOnOpening(spokenSheet(sheet.facts));
    inBox([sheetWindow] { sheetWindow->exec(); });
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
    // During the pause the close waits for the advance, as the child's input
    // does; while an error box is open, until it is closed.
    if (gate.holding() || boxesOpen > 0) {
        closeWaiting = true;
        event->ignore();
        return;
    }
    if (!confirm(QStringLiteral("おわりますか？"))) {
        event->ignore();
        return;
    }
    drill.end();
    QString error;
    if (!writeRecLog(svc.recLogPath, drill.log().lines(), &error)) {
        inBox([&] { svc.dialogs->error(error); });
        event->ignore();
        return;
    }
    drill.closed();
    event->accept();
}
