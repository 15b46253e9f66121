// The main window's controls as data: one row per control with its kind,
// parent, place, size, text, font and colours. TForm1 builds itself from it.
#pragma once

#include "ui/bevel.h"

#include <QColor>
#include <vector>

class QWidget;

enum class Kind { Panel, Label, Toggle, Button, GroupBox, Memo, Grid };

enum ControlFlag { Bold = 1, Italic = 2, Hidden = 4, Disabled = 8, Down = 16 };

struct ControlSpec {
    const char *name;
    Kind kind;
    const char *parent; // "Form1" for the window itself
    int x, y, w, h;
    const char *text; // UTF-8
    int fontPx;       // character height; 0 keeps the parent's font
    QRgb fontColor;
    int flags;
    QRgb color; // background of panels and group boxes
    Bevel outer, inner;
    int group;        // toggle buttons: their group
    const char *hint; // toggle buttons: their tooltip, or nullptr
};

// Every control of the main window, parents before children, each parent's
// children in tab order.
const std::vector<ControlSpec> &form1Layout();

// Create the controls of `layout` under `form`, each named by its objectName.
void buildControls(QWidget *form, const std::vector<ControlSpec> &layout);
