// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/layout.h"

#include "ui/colors.h"
#include "ui/keybutton.h"
#include "ui/logview.h"
#include "ui/panel.h"
#include "ui/scoregrid.h"
#include "ui/speedbutton.h"

#include <QHash>
#include <QLabel>

using namespace Colors;

namespace {

// Each kind of control takes from its row what applies to it.
void configure(Panel *w, const ControlRow &s)
{
    w->setText(QString::fromUtf8(s.text));
    w->setTextColor(rgb(s.fontColor));
    w->setColor(rgb(s.color));
    w->setBevels(s.outer, s.inner);
}
// A label takes only its text and text colour; a background or bevel given in its row would have
// no effect.
void configure(Label *w, const ControlRow &s)
{
    w->setText(QString::fromUtf8(s.text));
    w->setTextColor(rgb(s.fontColor));
}
void configure(SpeedButton *w, const ControlRow &s)
{
    w->setText(QString::fromUtf8(s.text));
    w->setGroupIndex(s.group);
    w->setChecked(s.down);
    // The button's own palette is copied and one role changed, so its other colours stay as they
    // were.
    QPalette pal = w->palette();
    pal.setColor(QPalette::ButtonText, rgb(s.fontColor));
    w->setPalette(pal);
    if (s.hint)
        w->setToolTip(QString::fromUtf8(s.hint));
}
// Only the caption is taken: a font colour set in a key's row goes unused, which is why key() has
// no colour parameter.
void configure(KeyButton *w, const ControlRow &s)
{
    w->setText(QString::fromUtf8(s.text));
}
// The group box's colours are not set here but through its palette in buildControls().
void configure(GroupBox *w, const ControlRow &s)
{
    w->setTitle(QString::fromUtf8(s.text));
}
// These do nothing, but control() calls configure() for whatever type the member has, so each kind
// in the table needs an overload to compile. The log view's colours are set in buildControls().
void configure(LogView *, const ControlRow &) {}
void configure(ScoreGrid *, const ControlRow &) {}

// Declared but not defined, so that naming a member that is not a single pointer, such as the
// array GroupPanel, stops the build.
template <typename M> struct Pointee;
// Takes the class out of the type of a pointer to member: &Form1Controls::Panel19 has the type
// Panel *Form1Controls::*, which gives T = Panel.
template <typename T> struct Pointee<T *Form1Controls::*> {
    using type = T;
};

// A row of the table for the control kept in `Member`: its kind is the type
// of that member, its objectName the member's name.
template <auto Member> ControlRow control(const char *name, const char *parent)
{
    using T = typename Pointee<decltype(Member)>::type;
    ControlRow s;
    // Only the pointers are kept, and the rows live as long as the program, so names, captions and
    // hints must be string literals or last as long.
    s.name = name;
    s.parent = parent;
    // The lambda captures nothing, since Member is a template argument, and so converts to the
    // plain function pointer Make. Each member gets a function of its own that knows which type to
    // create and where to store it.
    s.make = [](QWidget *p, const ControlRow &row, Form1Controls &c) -> QWidget * {
        auto *w = new T(p);
        configure(w, row);
        c.*Member = w;
        return w;
    };
    return s;
}
// The name is spelled from the member itself and cannot differ from it. The parent is a plain
// string that the compiler does not check: it must match the name of an earlier row, or "Form1".
#define CONTROL(member, parent) control<&Form1Controls::member>(#member, parent)

constexpr QRgb Bk = clInactiveCaptionText;
constexpr QRgb Info = clInfoBk;

// This and the helpers below take a row by value and return the changed copy, so further settings
// can be chained after them, and a later setting replaces what the helper chose.
ControlRow toggle(ControlRow s, const char *text, int group)
{
    // Each toggle in the table passes a group number of its own (2 to 5 and 7 to 9), while the
    // nine row buttons share group 1. A new independent toggle needs a number not yet used.
    return s.caption(text).font(15, clBlue).inBold().inGroup(group);
}
ControlRow rowButton(ControlRow s, int x, int y, const char *text)
{
    // Buttons are placed 112 pixels apart across and 34 down, one less than their size, so
    // neighbours share a border line: the first covers x 9 to 121 and the second starts at 121.
    // The lower row starts at 65, half a step further in.
    return s.at(x, y, 113, 35).caption(text).font(27).inGroup(1);
}
ControlRow key(ControlRow s, int x, int y, int w, int h, const char *text, int fontPx)
{
    return s.at(x, y, w, h).caption(text).font(fontPx);
}
ControlRow readingPanel(ControlRow s, int x, int y, int w, int h, const char *placeholder, int fontPx,
                         QRgb color = clWindowText)
{
    return s.at(x, y, w, h).caption(placeholder).font(fontPx, color).colour(Info).bevels(bvRaised, bvNone);
}
ControlRow sunkenBox(ControlRow s, int x, int y, int w, int h)
{
    return s.at(x, y, w, h).colour(Bk).bevels(bvLowered, bvLowered);
}

std::vector<ControlRow> makeLayout()
{
    // Places are relative to the parent and may reach outside it: Label4 starts 20 pixels above
    // Panel5 and is clipped to it. Order also decides stacking, as a new child goes on top of its
    // siblings: StringGrid1 comes after Panel9 and so covers the figures when it is shown.
    return {
        CONTROL(Panel19, "Form1").at(0, 0, 787, 558).colour(Bk).bevels(bvRaised, bvLowered),
        CONTROL(Label1, "Panel19").at(3, 3, 553, 67).caption("九九をおぼえよう！").font(67, clMaroon).inItalic().saidAs("くくを おぼえよう！"),
        toggle(CONTROL(SpeedButton10, "Panel19").at(8, 69, 51, 25), "オート", 2)
            .withHint("つぎのもんだいへじどうてきにく。"),
        toggle(CONTROL(SpeedButton11, "Panel19").at(64, 69, 68, 25), "図をけす", 3).saidAs("ずを けす"),
        toggle(CONTROL(SpeedButton16, "Panel19").at(137, 69, 80, 25), "読みをけす", 9).saidAs("よみを けす"),
        toggle(CONTROL(SpeedButton15, "Panel19").at(221, 69, 26, 25), "逆", 8)
            .saidAs("ぎゃく")
            .withHint("九九をぎゃくじゅんでする。", "くくを ぎゃくじゅんで する。"),
        toggle(CONTROL(SpeedButton12, "Panel19").at(255, 69, 65, 25), "テスト", 4),
        toggle(CONTROL(SpeedButton13, "Panel19").at(320, 69, 65, 25), "ランダム", 5)
            .withHint("九九のかくにん。ランダムにもんだいがでる。", "くくの かくにん。ランダムに もんだいが でる。"),
        toggle(CONTROL(SpeedButton14, "Panel19").at(385, 69, 72, 25), "×なおし", 7)
            .saidAs("ばつなおし")
            .withHint("まちがったものをやりなおす。")
            .isDisabled(),
        readingPanel(CONTROL(Panel1, "Panel19"), 8, 99, 265, 41, "yomi1+yomi2", 27, clRed),
        readingPanel(CONTROL(Panel2, "Panel19"), 280, 99, 177, 41, "yomi3", 27, clRed),
        readingPanel(CONTROL(Panel3, "Panel19"), 8, 144, 97, 105, "dan", 67),
        CONTROL(Label2, "Panel19").at(96, 168, 67, 67).caption("×").font(67).saidAs("かける"),
        readingPanel(CONTROL(Panel4, "Panel19"), 152, 144, 97, 105, "kake", 67),
        CONTROL(Label3, "Panel19").at(248, 160, 67, 67).caption("＝").font(67).saidAs("は"),
        readingPanel(CONTROL(Panel5, "Panel19"), 312, 144, 137, 105, "kotae", 67),
        CONTROL(Label4, "Panel5").at(-4, -20, 133, 133).caption("×").font(133, clRed).isHidden(),
        sunkenBox(CONTROL(Panel6, "Panel19"), 464, 81, 321, 353),
        // The keypad, in its tab order.
        key(CONTROL(Button1, "Panel6"), 224, 8, 89, 281, "つぎ", 33),
        key(CONTROL(Button2, "Panel6"), 8, 296, 145, 49, "おしえて", 33),
        key(CONTROL(Button3, "Panel6"), 8, 240, 113, 49, "もどる", 33),
        key(CONTROL(Button4, "Panel6"), 8, 8, 65, 65, "１", 53).saidAs("1"),
        key(CONTROL(Button5, "Panel6"), 80, 8, 65, 65, "２", 53).saidAs("2"),
        key(CONTROL(Button6, "Panel6"), 152, 8, 65, 65, "３", 53).saidAs("3"),
        key(CONTROL(Button7, "Panel6"), 8, 80, 65, 65, "４", 53).saidAs("4"),
        key(CONTROL(Button8, "Panel6"), 80, 80, 65, 65, "５", 53).saidAs("5"),
        key(CONTROL(Button9, "Panel6"), 152, 80, 65, 65, "６", 53).saidAs("6"),
        key(CONTROL(Button10, "Panel6"), 8, 152, 65, 65, "７", 53).saidAs("7"),
        key(CONTROL(Button11, "Panel6"), 80, 152, 65, 65, "８", 53).saidAs("8"),
        key(CONTROL(Button12, "Panel6"), 152, 152, 65, 65, "９", 53).saidAs("9"),
        key(CONTROL(Button13, "Panel6"), 152, 224, 65, 65, "０", 53).saidAs("0"),
        key(CONTROL(Button14, "Panel6"), 160, 296, 153, 49, "やりなおし", 33),
        CONTROL(GroupBox1, "Panel19").at(204, 454, 581, 101).caption("段をえらぶ").font(24).saidAs("だんを えらぶ").colour(Bk),
        rowButton(CONTROL(SpeedButton1, "GroupBox1"), 9, 26, "一の段").saidAs("いちの だん").isDown(),
        rowButton(CONTROL(SpeedButton2, "GroupBox1"), 121, 26, "二の段").saidAs("にの だん"),
        rowButton(CONTROL(SpeedButton3, "GroupBox1"), 233, 26, "三の段").saidAs("さんの だん"),
        rowButton(CONTROL(SpeedButton4, "GroupBox1"), 345, 26, "四の段").saidAs("しの だん"),
        rowButton(CONTROL(SpeedButton5, "GroupBox1"), 457, 26, "五の段").saidAs("ごの だん"),
        rowButton(CONTROL(SpeedButton6, "GroupBox1"), 65, 60, "六の段").saidAs("ろくの だん"),
        rowButton(CONTROL(SpeedButton7, "GroupBox1"), 177, 60, "七の段").saidAs("しちの だん"),
        rowButton(CONTROL(SpeedButton8, "GroupBox1"), 289, 60, "八の段").saidAs("はちの だん"),
        rowButton(CONTROL(SpeedButton9, "GroupBox1"), 401, 60, "九の段").saidAs("くの だん"),
        sunkenBox(CONTROL(Panel7, "Panel19"), 554, 3, 231, 33).caption("Panel7").font(19).inBold(),
        sunkenBox(CONTROL(Panel8, "Panel19"), 554, 39, 231, 37).font(12, clRed),
        CONTROL(Label5, "Panel8").at(4, 3, 60, 11).caption("はじめてから").font(11, clGreen),
        CONTROL(Label6, "Panel8").at(66, 3, 77, 11).caption("0 時間 0 分 0 秒").font(11, clRed),
        CONTROL(Label7, "Panel8").at(162, 3, 67, 11).caption("たっています。").font(11, clGreen),
        CONTROL(Label8, "Panel8").at(4, 16, 58, 16).caption("テスト中").saidAs("テストちゅう").font(16, clRed).inBold().isDisabled(),
        CONTROL(Label9, "Panel8").at(66, 16, 125, 16).caption("0 時間 0 分 0 秒").font(16, clBlue).inBold().isDisabled(),
        CONTROL(Label10, "Panel19")
            .at(388, 439, 389, 16)
            .caption("（ つぎ：[＋]、もどる：[－]、おしえて：[＊]、やりなおし：[／] ）")
            .saidAs("キーボードで、つぎは プラス、もどるは マイナス、おしえては アスタリスク、やりなおしは スラッシュ")
            .font(16, clActiveCaption),
        CONTROL(Memo1, "Panel19").at(8, 440, 185, 113).font(12).colour(clWindow),
        sunkenBox(CONTROL(Panel9, "Panel19"), 7, 253, 450, 182).font(17),
        CONTROL(StringGrid1, "Panel19").at(19, 257, 424, 174).font(12, clActiveCaption).colour(clAqua).isHidden(),
    };
}

bool isGraphic(QWidget *w)
{
    return qobject_cast<Label *>(w) || qobject_cast<SpeedButton *>(w);
}

// Nine square group panels in two rows, each with nine picture boxes in
// reading order.
void buildFigures(Form1Controls &c)
{
    // Five panels in the upper row and four in the lower, which reuses the first four positions.
    static const int groupLeft[9] = {3, 91, 180, 269, 358, 3, 91, 180, 269};
    // Element 0 of both arrays is unused, so that the index is the number itself; it is set to
    // null because the struct gives its pointers no initial value.
    c.GroupPanel[0] = nullptr;
    c.Image[0] = nullptr;
    for (int k = 1; k <= 9; ++k) {
        auto *group = new Panel(c.Panel9);
        group->setObjectName(QStringLiteral("Panel%1").arg(9 + k));
        group->setGeometry(groupLeft[k - 1], k <= 5 ? 3 : 92, 88, 88);
        group->setColor(rgb(Bk));
        group->setBevels(bvRaised, bvRaised);
        // These panels are not in the table, so the focus rule in buildControls() does not reach
        // them.
        group->setFocusPolicy(Qt::NoFocus);
        c.GroupPanel[k] = group;
        for (int j = 1; j <= 9; ++j) {
            // Runs on from group to group: k = 2, j = 1 gives 10, and k = 9, j = 9 gives 81.
            const int n = 9 * (k - 1) + j;
            auto *cell = new QLabel(group);
            cell->setObjectName(QStringLiteral("Image%1").arg(n));
            // The first group's cells sit one pixel further left.
            const int left = (k == 1 ? 2 : 3) + 27 * ((j - 1) % 3);
            // Cells are 28 pixels wide but 27 apart, so neighbours overlap by one. For j = 6 in
            // the second group, column 2 and row 1 give left 57 and top 30.
            cell->setGeometry(left, 3 + 27 * ((j - 1) / 3), 28, 28);
            cell->setScaledContents(true);
            cell->setAlignment(Qt::AlignCenter);
            c.Image[n] = cell;
        }
    }
}

} // namespace

const std::vector<ControlRow> &form1Layout()
{
    // Built on the first call and kept, so the reference stays valid and later calls return the
    // same table.
    static const std::vector<ControlRow> layout = makeLayout();
    return layout;
}

SpeedButton *Form1Controls::rowButton(int d) const
{
    // The pointers are read at each call, so buildControls() must have filled the struct before
    // this is used.
    SpeedButton *const rows[10] = {nullptr, SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4,
                                   SpeedButton5, SpeedButton6, SpeedButton7, SpeedButton8, SpeedButton9};
    return d >= 1 && d <= 9 ? rows[d] : nullptr;
}

KeyButton *Form1Controls::digitKey(int n) const
{
    // Digit 0 is Button13, the last of the digit keys; digits 1 to 9 are Button4 to Button12, that
    // is, n + 3.
    KeyButton *const keys[10] = {Button13, Button4, Button5, Button6, Button7,
                                 Button8, Button9, Button10, Button11, Button12};
    return n >= 0 && n <= 9 ? keys[n] : nullptr;
}

void buildControls(QWidget *form, const std::vector<ControlRow> &layout, Form1Controls &controls)
{
    QHash<QString, QWidget *> byName;
    byName.insert(QStringLiteral("Form1"), form);
    QWidget *previousFocusable = nullptr;
    std::vector<QWidget *> graphic;
    for (const ControlRow &s : layout) {
        // A parent not yet in the map comes back as null, and the control would be made with no
        // parent, outside the window. This is why parents must precede their children.
        QWidget *w = s.make(byName.value(QLatin1String(s.parent)), s, controls);
        w->setObjectName(QLatin1String(s.name));
        w->setGeometry(s.x, s.y, s.w, s.h);
        // Where no font is set, Qt passes the parent's down: the figure cells get Panel9's 17
        // pixels this way.
        if (s.fontPx)
            w->setFont(windowFont(s.fontPx, s.bold, s.italic));
        if (s.said)
            w->setAccessibleName(QString::fromUtf8(s.said));
        if (s.hintSaid)
            w->setAccessibleDescription(QString::fromUtf8(s.hintSaid));
        // Hiding a control explicitly keeps it hidden when the window is shown, which would
        // otherwise show all its children.
        if (s.hidden)
            w->setVisible(false);
        if (s.disabled)
            w->setEnabled(false);
        // This has to come before the tab order test below, so that none of these kinds is put in
        // the chain.
        if (qobject_cast<Panel *>(w) || qobject_cast<Label *>(w) || qobject_cast<GroupBox *>(w))
            w->setFocusPolicy(Qt::NoFocus);
        if (qobject_cast<GroupBox *>(w) || qobject_cast<LogView *>(w)) {
            QPalette pal = w->palette();
            pal.setColor(QPalette::Window, rgb(s.color));
            pal.setColor(QPalette::Base, rgb(s.color));
            pal.setColor(QPalette::WindowText, rgb(s.fontColor));
            w->setPalette(pal);
            // Only the group box paints its own background; the log view's viewport already fills
            // itself with the Base colour.
            w->setAutoFillBackground(qobject_cast<GroupBox *>(w) != nullptr);
        }
        // The table lists each parent's children in tab order.
        if (w->focusPolicy() & Qt::TabFocus) {
            // Qt sets tab order in pairs, so each focusable control is linked to the one before
            // it, whichever parent that had.
            if (previousFocusable)
                QWidget::setTabOrder(previousFocusable, w);
            previousFocusable = w;
        }
        // Collected now and lowered after the loop, last row first: each lower() goes beneath
        // everything, so the earliest row ends up at the very bottom. Label2, for example, spans x
        // 96 to 163, and Panel3 and Panel4 cover its two edges.
        if (isGraphic(w))
            graphic.push_back(w);
        byName.insert(QLatin1String(s.name), w);
    }
    // Must follow the loop, since the group panels are made as children of Panel9.
    buildFigures(controls);
    // Labels and toggle buttons are drawn beneath the windowed controls of
    // their parent, in the order of the table.
    for (auto it = graphic.rbegin(); it != graphic.rend(); ++it)
        (*it)->lower();
}
