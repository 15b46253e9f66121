// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's controls: every control, each made once from the table in
// layout.cpp (its parent, place, size, text, font and colours) and kept in
// this struct under its own name. The window holds one of these privately.
#pragma once

#include "ui/bevel.h"

#include <QColor>
#include <vector>

class QWidget;
class QLabel;
class Panel;
class Label;
class GroupBox;
class SpeedButton;
class KeyButton;
class LogView;
class ScoreGrid;

struct Form1Controls {
    Panel *Panel19, *Panel1, *Panel2, *Panel3, *Panel4, *Panel5, *Panel6, *Panel7, *Panel8, *Panel9;
    Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10;
    SpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5, *SpeedButton6,
        *SpeedButton7, *SpeedButton8, *SpeedButton9, *SpeedButton10, *SpeedButton11, *SpeedButton12,
        *SpeedButton13, *SpeedButton14, *SpeedButton15, *SpeedButton16;
    KeyButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button6, *Button7, *Button8, *Button9,
        *Button10, *Button11, *Button12, *Button13, *Button14;
    GroupBox *GroupBox1;
    LogView *Memo1;
    ScoreGrid *StringGrid1;
    // The figure area: the nine group panels Panel10..Panel18 as GroupPanel[1..9],
    // each with nine picture boxes in reading order, Image1..Image81 as Image[1..81].
    Panel *GroupPanel[10];
    QLabel *Image[82];

    // The row button of row d (1..9), and the keypad key of digit n (0..9).
    SpeedButton *rowButton(int d) const;
    KeyButton *digitKey(int n) const;
};

// One row of the table: a control and how it looks at creation.
struct ControlRow {
    using Make = QWidget *(*)(QWidget *parent, const ControlRow &row, Form1Controls &controls);

    const char *name = nullptr;
    const char *parent = nullptr; // "Form1" for the window itself
    Make make = nullptr;
    int x = 0, y = 0, w = 0, h = 0;
    const char *text = "";       // UTF-8
    int fontPx = 0;              // character height; 0 keeps the parent's font
    QRgb fontColor = 0x000000;
    bool bold = false, italic = false;
    bool hidden = false, disabled = false, down = false;
    QRgb color = 0;              // background of panels, group boxes and the grid
    Bevel outer = bvNone, inner = bvNone;
    int group = 0;               // toggle buttons: their group (0: alone)
    const char *hint = nullptr;  // toggle buttons: their tooltip
    // What a screen reader says for the text and the tooltip, in kana and
    // ASCII (a voice cannot read kanji or full-width digits and marks);
    // none where the text is said as it is, or changes (accessible.cpp).
    const char *said = nullptr;
    const char *hintSaid = nullptr;

    ControlRow &at(int left, int top, int width, int height)
    {
        x = left, y = top, w = width, h = height;
        return *this;
    }
    ControlRow &caption(const char *t) { return text = t, *this; }
    ControlRow &font(int px, QRgb c = 0x000000) { return fontPx = px, fontColor = c, *this; }
    ControlRow &inBold() { return bold = true, *this; }
    ControlRow &inItalic() { return italic = true, *this; }
    ControlRow &colour(QRgb c) { return color = c, *this; }
    ControlRow &bevels(Bevel o, Bevel i) { return outer = o, inner = i, *this; }
    ControlRow &inGroup(int g) { return group = g, *this; }
    ControlRow &withHint(const char *t, const char *spoken = nullptr) { return hint = t, hintSaid = spoken, *this; }
    ControlRow &saidAs(const char *t) { return said = t, *this; }
    ControlRow &isHidden() { return hidden = true, *this; }
    ControlRow &isDisabled() { return disabled = true, *this; }
    ControlRow &isDown() { return down = true, *this; }
};

// Every control of the main window, parents before children, each parent's
// children in tab order.
const std::vector<ControlRow> &form1Layout();

// Makes the controls of `layout` under `form`, each named by its objectName,
// and the figure area; fills `controls`.
void buildControls(QWidget *form, const std::vector<ControlRow> &layout, Form1Controls &controls);
