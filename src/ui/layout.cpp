#include "ui/layout.h"

#include "ui/colors.h"
#include "ui/keybutton.h"
#include "ui/logview.h"
#include "ui/panel.h"
#include "ui/scoregrid.h"
#include "ui/speedbutton.h"

#include <QHash>

using namespace Colors;

namespace {
constexpr QRgb Bk = clInactiveCaptionText;
constexpr QRgb Info = clInfoBk;
constexpr QRgb Txt = clWindowText;

ControlSpec toggle(const char *name, const char *parent, int x, int y, int w, int h, const char *text, int group,
                   const char *hint = nullptr, int flags = 0)
{
    return {name, Kind::Toggle, parent, x, y, w, h, text, 15, clBlue, Bold | flags, 0, bvNone, bvNone, group, hint};
}
ControlSpec rowButton(const char *name, int x, int y, const char *text, int flags = 0)
{
    return {name, Kind::Toggle, "GroupBox1", x, y, 113, 35, text, 27, Txt, flags, 0, bvNone, bvNone, 1, nullptr};
}
ControlSpec key(const char *name, int x, int y, int w, int h, const char *text, int fontPx)
{
    return {name, Kind::Button, "Panel6", x, y, w, h, text, fontPx, Txt, 0, 0, bvNone, bvNone, 0, nullptr};
}
ControlSpec label(const char *name, const char *parent, int x, int y, int w, int h, const char *text, int fontPx,
                  QRgb color, int flags = 0)
{
    return {name, Kind::Label, parent, x, y, w, h, text, fontPx, color, flags, 0, bvNone, bvNone, 0, nullptr};
}
ControlSpec panel(const char *name, const char *parent, int x, int y, int w, int h, const char *text, int fontPx,
                  QRgb fontColor, int flags, QRgb color, Bevel outer, Bevel inner)
{
    return {name, Kind::Panel, parent, x, y, w, h, text, fontPx, fontColor, flags, color, outer, inner, 0, nullptr};
}

std::vector<ControlSpec> makeLayout()
{
    std::vector<ControlSpec> t = {
        panel("Panel19", "Form1", 0, 0, 787, 558, "", 0, Txt, 0, Bk, bvRaised, bvLowered),
        label("Label1", "Panel19", 3, 3, 553, 67, "九九をおぼえよう！", 67, clMaroon, Italic),
        toggle("SpeedButton10", "Panel19", 8, 69, 51, 25, "オート", 2, "つぎのもんだいへじどうてきにく。"),
        toggle("SpeedButton11", "Panel19", 64, 69, 68, 25, "図をけす", 3),
        toggle("SpeedButton16", "Panel19", 137, 69, 80, 25, "読みをけす", 9),
        toggle("SpeedButton15", "Panel19", 221, 69, 26, 25, "逆", 8, "九九をぎゃくじゅんでする。"),
        toggle("SpeedButton12", "Panel19", 255, 69, 65, 25, "テスト", 4),
        toggle("SpeedButton13", "Panel19", 320, 69, 65, 25, "ランダム", 5, "九九のかくにん。ランダムにもんだいがでる。"),
        toggle("SpeedButton14", "Panel19", 385, 69, 72, 25, "×なおし", 7, "まちがったものをやりなおす。", Disabled),
        panel("Panel1", "Panel19", 8, 99, 265, 41, "yomi1+yomi2", 27, clRed, 0, Info, bvRaised, bvNone),
        panel("Panel2", "Panel19", 280, 99, 177, 41, "yomi3", 27, clRed, 0, Info, bvRaised, bvNone),
        panel("Panel3", "Panel19", 8, 144, 97, 105, "dan", 67, Txt, 0, Info, bvRaised, bvNone),
        label("Label2", "Panel19", 96, 168, 67, 67, "×", 67, Txt),
        panel("Panel4", "Panel19", 152, 144, 97, 105, "kake", 67, Txt, 0, Info, bvRaised, bvNone),
        label("Label3", "Panel19", 248, 160, 67, 67, "＝", 67, Txt),
        panel("Panel5", "Panel19", 312, 144, 137, 105, "kotae", 67, Txt, 0, Info, bvRaised, bvNone),
        label("Label4", "Panel5", -4, -20, 133, 133, "×", 133, clRed, Hidden),
        panel("Panel6", "Panel19", 464, 81, 321, 353, "", 0, Txt, 0, Bk, bvLowered, bvLowered),
        key("Button1", 224, 8, 89, 281, "つぎ", 33),
        key("Button2", 8, 296, 145, 49, "おしえて", 33),
        key("Button3", 8, 240, 113, 49, "もどる", 33),
        key("Button4", 8, 8, 65, 65, "１", 53),
        key("Button5", 80, 8, 65, 65, "２", 53),
        key("Button6", 152, 8, 65, 65, "３", 53),
        key("Button7", 8, 80, 65, 65, "４", 53),
        key("Button8", 80, 80, 65, 65, "５", 53),
        key("Button9", 152, 80, 65, 65, "６", 53),
        key("Button10", 8, 152, 65, 65, "７", 53),
        key("Button11", 80, 152, 65, 65, "８", 53),
        key("Button12", 152, 152, 65, 65, "９", 53),
        key("Button13", 152, 224, 65, 65, "０", 53),
        key("Button14", 160, 296, 153, 49, "やりなおし", 33),
        {"GroupBox1", Kind::GroupBox, "Panel19", 204, 454, 581, 101, "段をえらぶ", 24, Txt, 0, Bk, bvNone, bvNone, 0,
         nullptr},
        rowButton("SpeedButton1", 9, 26, "一の段", Down),
        rowButton("SpeedButton2", 121, 26, "二の段"),
        rowButton("SpeedButton3", 233, 26, "三の段"),
        rowButton("SpeedButton4", 345, 26, "四の段"),
        rowButton("SpeedButton5", 457, 26, "五の段"),
        rowButton("SpeedButton6", 65, 60, "六の段"),
        rowButton("SpeedButton7", 177, 60, "七の段"),
        rowButton("SpeedButton8", 289, 60, "八の段"),
        rowButton("SpeedButton9", 401, 60, "九の段"),
        panel("Panel7", "Panel19", 554, 3, 231, 33, "Panel7", 19, Txt, Bold, Bk, bvLowered, bvLowered),
        panel("Panel8", "Panel19", 554, 39, 231, 37, "", 12, clRed, 0, Bk, bvLowered, bvLowered),
        label("Label5", "Panel8", 4, 3, 60, 11, "はじめてから", 11, clGreen),
        label("Label6", "Panel8", 66, 3, 77, 11, "0 時間 0 分 0 秒", 11, clRed),
        label("Label7", "Panel8", 162, 3, 67, 11, "たっています。", 11, clGreen),
        label("Label8", "Panel8", 4, 16, 58, 16, "テスト中", 16, clRed, Bold | Disabled),
        label("Label9", "Panel8", 66, 16, 125, 16, "0 時間 0 分 0 秒", 16, clBlue, Bold | Disabled),
        label("Label10", "Panel19", 388, 439, 389, 16,
              "（ つぎ：[＋]、もどる：[－]、おしえて：[＊]、やりなおし：[／] ）", 16, clActiveCaption),
        {"Memo1", Kind::Memo, "Panel19", 8, 440, 185, 113, "", 12, Txt, 0, clWindow, bvNone, bvNone, 0, nullptr},
        panel("Panel9", "Panel19", 7, 253, 450, 182, "", 17, Txt, 0, Bk, bvLowered, bvLowered),
    };
    // The figure area: nine square group panels in two rows, each with nine
    // picture boxes in reading order (named and placed by the window).
    static const int groupLeft[9] = {3, 91, 180, 269, 358, 3, 91, 180, 269};
    static char names[9][8];
    for (int k = 0; k < 9; ++k) {
        std::snprintf(names[k], sizeof names[k], "Panel%d", 10 + k);
        t.push_back(panel(names[k], "Panel9", groupLeft[k], k < 5 ? 3 : 92, 88, 88, "", 0, Txt, 0, Bk, bvRaised,
                          bvRaised));
    }
    t.push_back({"StringGrid1", Kind::Grid, "Panel19", 19, 257, 424, 174, "", 12, clActiveCaption, Hidden, clAqua,
                 bvNone, bvNone, 0, nullptr});
    return t;
}
} // namespace

const std::vector<ControlSpec> &form1Layout()
{
    static const std::vector<ControlSpec> layout = makeLayout();
    return layout;
}

static QWidget *create(const ControlSpec &s, QWidget *parent)
{
    const QString text = QString::fromUtf8(s.text);
    const QColor fontColor = rgb(s.fontColor);
    switch (s.kind) {
    case Kind::Panel: {
        auto *w = new Panel(parent);
        w->setText(text);
        w->setTextColor(fontColor);
        w->setColor(rgb(s.color));
        w->setBevels(s.outer, s.inner);
        return w;
    }
    case Kind::Label: {
        auto *w = new Label(parent);
        w->setText(text);
        w->setTextColor(fontColor);
        return w;
    }
    case Kind::Toggle: {
        auto *w = new SpeedButton(parent);
        w->setText(text);
        w->setGroupIndex(s.group);
        w->setChecked(s.flags & Down);
        QPalette pal = w->palette();
        pal.setColor(QPalette::ButtonText, fontColor);
        w->setPalette(pal);
        if (s.hint)
            w->setToolTip(QString::fromUtf8(s.hint));
        return w;
    }
    case Kind::Button: {
        auto *w = new KeyButton(parent);
        w->setText(text);
        return w;
    }
    case Kind::GroupBox: {
        return new GroupBox(text, parent);
    }
    case Kind::Memo: {
        return new LogView(parent);
    }
    case Kind::Grid:
        return new ScoreGrid(parent);
    }
    return nullptr;
}

static bool isGraphic(Kind k)
{
    return k == Kind::Label || k == Kind::Toggle;
}

void buildControls(QWidget *form, const std::vector<ControlSpec> &layout)
{
    QHash<QString, QWidget *> byName;
    byName.insert(QStringLiteral("Form1"), form);
    QWidget *previousFocusable = nullptr;
    for (const ControlSpec &s : layout) {
        QWidget *parent = byName.value(QLatin1String(s.parent));
        QWidget *w = create(s, parent);
        w->setObjectName(QLatin1String(s.name));
        w->setGeometry(s.x, s.y, s.w, s.h);
        if (s.fontPx)
            w->setFont(windowFont(s.fontPx, s.flags & Bold, s.flags & Italic));
        if (s.flags & Hidden)
            w->setVisible(false);
        if (s.flags & Disabled)
            w->setEnabled(false);
        if (s.kind == Kind::Panel || s.kind == Kind::Label || s.kind == Kind::GroupBox)
            w->setFocusPolicy(Qt::NoFocus);
        if (s.kind == Kind::GroupBox || s.kind == Kind::Memo) {
            QPalette pal = w->palette();
            pal.setColor(QPalette::Window, rgb(s.color));
            pal.setColor(QPalette::Base, rgb(s.color));
            pal.setColor(QPalette::WindowText, rgb(s.fontColor));
            w->setPalette(pal);
            w->setAutoFillBackground(s.kind == Kind::GroupBox);
        }
        // The table lists each parent's children in tab order.
        if (w->focusPolicy() & Qt::TabFocus) {
            if (previousFocusable)
                QWidget::setTabOrder(previousFocusable, w);
            previousFocusable = w;
        }
        byName.insert(QLatin1String(s.name), w);
    }
    // Labels and toggle buttons are drawn beneath the windowed controls of
    // their parent, in the order of the table.
    for (auto it = layout.rbegin(); it != layout.rend(); ++it)
        if (isGraphic(it->kind))
            byName.value(QLatin1String(it->name))->lower();
}
