// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/accessible.h"

#include "drill/spoken.h"

#include "ui/announcer.h"
#include "ui/logview.h"
#include "ui/panel.h"
#include "ui/scoregrid.h"
#include "ui/speedbutton.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QPointer>
#include <QWindow>
#include <array>

namespace {

// A caption drawn by the widget itself (Label, or a Panel that shows text),
// read as static text: its text is the caption as drawn, its name the words
// a voice says for it (the name the layout gives, else the caption in words:
// "3 じかん 5 ふん" for "3 時間 5 分", "まる" for ○), and nothing is read
// while it is out of sight (the judgement mark waits hidden under the answer
// panel with the last mark in it).
class CaptionInterface : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    CaptionInterface(QWidget *w, QString (*caption)(const QWidget *))
        : QAccessibleWidget(w, QAccessible::StaticText), m_caption(caption)
    {
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            if (!widget()->isVisible())
                return QString();
            const QString given = widget()->accessibleName();
            return given.isEmpty() ? spokenCaption(shown()) : given;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }

    // The text interface: the whole caption, no caret, no selection.
    QString text(int start, int end) const override { return shown().mid(start, end - start); }
    int characterCount() const override { return int(shown().size()); }
    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *start, int *end) const override
    {
        *start = 0;
        *end = characterCount();
        return QString();
    }

private:
    QString shown() const { return widget()->isVisible() ? m_caption(widget()) : QString(); }
    QString (*m_caption)(const QWidget *);
};

// The record log, read as a read-only text box is read: its whole text (the
// lines joined by line breaks), a character's place on the screen, and the
// selection the child made with the mouse, which the screen reader may set
// too. The view tells of each line added and each change of the selection.
class LogViewInterface : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit LogViewInterface(LogView *view) : QAccessibleWidget(view, QAccessible::EditableText) {}

    LogView *view() const { return static_cast<LogView *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return QStringLiteral("きろく");
        if (t == QAccessible::Value)
            return view()->toPlainText();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    QString text(int start, int end) const override { return view()->text(start, end); }
    int characterCount() const override { return view()->characterCount(); }
    int selectionCount() const override { return view()->hasSelection() ? 1 : 0; }
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        if (index == 0 && view()->hasSelection()) {
            *start = view()->selectionStart();
            *end = view()->selectionEnd();
        }
    }
    void addSelection(int start, int end) override { view()->setSelection(start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            view()->setSelection(view()->selectionPosition(), view()->selectionPosition());
    }
    void setSelection(int index, int start, int end) override
    {
        if (index == 0)
            view()->setSelection(start, end);
    }
    // No caret is drawn; the moving end of the selection stands for it.
    int cursorPosition() const override { return view()->selectionPosition(); }
    void setCursorPosition(int position) override { view()->setSelection(position, position); }
    QRect characterRect(int offset) const override
    {
        const QRect r = view()->characterRect(offset);
        return QRect(view()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint at = view()->viewport()->mapFromGlobal(point);
        return view()->viewport()->rect().contains(at) ? view()->offsetAt(at) : -1;
    }
    void scrollToSubstring(int start, int end) override
    {
        view()->ensureVisible(end);
        view()->ensureVisible(start);
    }
    QString attributes(int, int *start, int *end) const override
    {
        *start = 0;
        *end = characterCount();
        return QString();
    }
};

QString panelCaption(const QWidget *w)
{
    return static_cast<const Panel *>(w)->text();
}

QString labelCaption(const QWidget *w)
{
    return static_cast<const Label *>(w)->text();
}

// A latching toggle. The nine row buttons, one group, are radio buttons: one
// row is chosen. Each other toggle is a check box of its own, as Qt shows any
// checkable button. Pressing it from a screen reader clicks it, so that the
// drill acts on it exactly as on a mouse click.
class ToggleInterface : public QAccessibleWidget {
public:
    explicit ToggleInterface(SpeedButton *b) : QAccessibleWidget(b) {}

    SpeedButton *button() const { return static_cast<SpeedButton *>(widget()); }

    QAccessible::Role role() const override
    {
        return inSharedGroup() ? QAccessible::RadioButton : QAccessible::CheckBox;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString given = button()->accessibleName();
            return given.isEmpty() ? spokenCaption(button()->text()) : given;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = button()->isChecked();
        s.pressed = button()->isDown();
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (button()->isEnabled())
            names << toggleAction();
        return names;
    }

    void doAction(const QString &action) override
    {
        // Queued like a click, so that a box the click opens does not hold up
        // the screen reader's request.
        if (action == toggleAction() || action == pressAction())
            if (button()->isEnabled())
                button()->animateClick();
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    bool inSharedGroup() const
    {
        const SpeedButton *b = button();
        if (b->groupIndex() <= 0 || !b->parentWidget())
            return false;
        const auto siblings = b->parentWidget()->findChildren<SpeedButton *>(QString(), Qt::FindDirectChildrenOnly);
        for (const SpeedButton *other : siblings)
            if (other != b && other->groupIndex() == b->groupIndex())
                return true;
        return false;
    }
};

class ScoreGridInterface;

// One cell of the score grid: a column header ("x 3"), a row header ("３ の段")
// or one of the 81 cells, which gives the mark of its fact ("" for none).
// Grid coordinates as the grid counts them: row 0 and column 0 are the headers.
class GridCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    GridCell(ScoreGrid *grid, int col, int row) : m_grid(grid), m_col(col), m_row(row) {}

    bool isValid() const override { return m_grid; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }

    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_grid); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !m_grid || !m_grid->isVisible())
            return QString();
        // The headers are drawn with blanks in front, for the look only.
        return spokenCaption(m_grid->cellText(m_col, m_row)).trimmed();
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!m_grid)
            return QRect();
        const QRect r = m_grid->cellRect(m_col, m_row);
        return QRect(m_grid->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::Role role() const override
    {
        if (m_row == 0)
            return QAccessible::ColumnHeader;
        if (m_col == 0)
            return QAccessible::RowHeader;
        return QAccessible::Cell;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!m_grid)
            return s;
        s.invisible = !m_grid->isVisible();
        s.disabled = !m_grid->isEnabled();
        s.readOnly = true;
        if (m_row > 0 && m_col > 0) {
            s.selectable = true;
            s.selected = isSelected();
            s.focusable = true;
            s.focused = m_grid->hasFocus() && m_grid->currentCol() == m_col && m_grid->currentRow() == m_row;
        }
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        return nullptr;
    }

    // Table coordinates count the 9 x 9 cells only; a header lies at -1.
    bool isSelected() const override { return m_grid && m_grid->selection().contains(m_col, m_row); }
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override;
    int columnIndex() const override { return m_col - 1; }
    int rowIndex() const override { return m_row - 1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    QPointer<ScoreGrid> m_grid;
    int m_col, m_row;
};

// The score grid as a 9 x 9 table with a header row and a header column. Its
// children, in reading order: the nine column headers, then each row: its
// header and its nine cells.
class ScoreGridInterface : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    static constexpr int Data = ScoreGrid::Cols - 1; // cells per row and per column
    static constexpr int Children = Data + Data * ScoreGrid::Cols;

    explicit ScoreGridInterface(ScoreGrid *grid) : QAccessibleWidget(grid, QAccessible::Table) { m_ids.fill(0); }

    ~ScoreGridInterface() override
    {
        for (QAccessible::Id id : m_ids)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }

    ScoreGrid *grid() const { return static_cast<ScoreGrid *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return QStringLiteral("テストの けっか");
        return QAccessibleWidget::text(t);
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    static int indexOf(int col, int row) { return row == 0 ? col - 1 : Data + (row - 1) * ScoreGrid::Cols + col; }

    // The cell at (col, row) in the grid's own coordinates, headers included.
    QAccessibleInterface *gridCell(int col, int row) const
    {
        if (col < 0 || row < 0 || col >= ScoreGrid::Cols || row >= ScoreGrid::Rows || (col == 0 && row == 0))
            return nullptr;
        QAccessible::Id &id = m_ids[indexOf(col, row)];
        if (!id)
            id = QAccessible::registerAccessibleInterface(new GridCell(grid(), col, row));
        return QAccessible::accessibleInterface(id);
    }

    int childCount() const override { return Children; }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= Children)
            return nullptr;
        if (index < Data)
            return gridCell(index + 1, 0);
        const int k = index - Data;
        return gridCell(k % ScoreGrid::Cols, k / ScoreGrid::Cols + 1);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int i = 0; i < Children; ++i)
            if (child && m_ids[i] && QAccessible::accessibleInterface(m_ids[i]) == child)
                return i;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint at = grid()->mapFromGlobal(QPoint(x, y));
        for (int r = 0; r < ScoreGrid::Rows; ++r)
            for (int c = 0; c < ScoreGrid::Cols; ++c)
                if (grid()->cellRect(c, r).contains(at))
                    return gridCell(c, r);
        return nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        if (!grid()->hasFocus())
            return nullptr;
        return gridCell(grid()->currentCol(), grid()->currentRow());
    }

    // The table interface, over the 9 x 9 cells.
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        if (row < 0 || column < 0 || row >= Data || column >= Data)
            return nullptr;
        return gridCell(column + 1, row + 1);
    }
    int selectedCellCount() const override { return int(selectedCells().size()); }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        const QRect sel = grid()->selection();
        for (int r = sel.top(); r <= sel.bottom(); ++r)
            for (int c = sel.left(); c <= sel.right(); ++c)
                if (QAccessibleInterface *cell = gridCell(c, r); cell && r > 0 && c > 0)
                    cells << cell;
        return cells;
    }
    QString columnDescription(int column) const override { return spokenCaption(grid()->cellText(column + 1, 0)).trimmed(); }
    QString rowDescription(int row) const override { return spokenCaption(grid()->cellText(0, row + 1)).trimmed(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return Data; }
    int rowCount() const override { return Data; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

private:
    mutable std::array<QAccessible::Id, Children> m_ids;
};

QList<QAccessibleInterface *> GridCell::columnHeaderCells() const
{
    if (!m_grid || m_row == 0)
        return {};
    auto *table = static_cast<ScoreGridInterface *>(parent());
    return {table->gridCell(m_col, 0)};
}

QList<QAccessibleInterface *> GridCell::rowHeaderCells() const
{
    if (!m_grid || m_col == 0)
        return {};
    auto *table = static_cast<ScoreGridInterface *>(parent());
    return {table->gridCell(0, m_row)};
}

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    QWidget *w = qobject_cast<QWidget *>(object);
    if (!w)
        return nullptr;
    if (className == QLatin1String("Panel")) {
        auto *panel = static_cast<Panel *>(w);
        if (panel->hasCaption())
            return new CaptionInterface(w, panelCaption);
        return new QAccessibleWidget(w, QAccessible::Pane);
    }
    if (className == QLatin1String("Label"))
        return new CaptionInterface(w, labelCaption);
    if (className == QLatin1String("SpeedButton"))
        return new ToggleInterface(static_cast<SpeedButton *>(w));
    if (className == QLatin1String("ScoreGrid"))
        return new ScoreGridInterface(static_cast<ScoreGrid *>(w));
    if (className == QLatin1String("LogView"))
        return new LogViewInterface(static_cast<LogView *>(w));
    // What the window says as it happens: a status bar whose notifications
    // appear one by one, each read out by the screen reader (announcer.h).
    if (className == QLatin1String("Announcer"))
        return new QAccessibleWidget(w, QAccessible::StatusBar);
    if (className == QLatin1String("QWidget") && qobject_cast<Announcer *>(w->parentWidget()))
        return new QAccessibleWidget(w, QAccessible::Notification);
    // A window built on a plain QWidget (the main window) is a window, not
    // an unnamed filler; its name is its title.
    if (className == QLatin1String("QWidget") && w->isWindow())
        return new QAccessibleWidget(w, QAccessible::Window);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(factory);
}

void notifyTextChanged(QWidget *control, const QString &before)
{
    if (!QAccessible::isActive() || !control->isVisible())
        return;
    QAccessibleEvent name(control, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
    if (iface && iface->textInterface()) {
        QAccessibleTextInterface *shown = iface->textInterface();
        QAccessibleTextUpdateEvent text(control, 0, before, shown->text(0, shown->characterCount()));
        QAccessible::updateAccessibility(&text);
    }
}

void notifyCurrentCell(ScoreGrid *grid)
{
    if (!QAccessible::isActive() || !grid->isVisible())
        return;
    const int index = ScoreGridInterface::indexOf(grid->currentCol(), grid->currentRow());
    QAccessibleEvent selection(grid, QAccessible::Selection);
    selection.setChild(index);
    QAccessible::updateAccessibility(&selection);
    if (grid->hasFocus()) {
        QAccessibleEvent focus(grid, QAccessible::Focus);
        focus.setChild(index);
        QAccessible::updateAccessibility(&focus);
    }
}

namespace {

// Qt tells each observer when its bridge to the screen readers comes on or
// goes off; this one keeps the answer and passes it on.
class ScreenReaderWatch : public QObject, public QAccessible::ActivationObserver {
    Q_OBJECT
public:
    ScreenReaderWatch() : QObject(QCoreApplication::instance()), active(QAccessible::isActive())
    {
        QAccessible::installActivationObserver(this);
    }
    ~ScreenReaderWatch() override { QAccessible::removeActivationObserver(this); }

    void accessibilityActiveChanged(bool on) override
    {
        if (on == active)
            return;
        active = on;
        emit changed(on);
    }

    bool active;

signals:
    void changed(bool on);
};

ScreenReaderWatch *watch()
{
    static QPointer<ScreenReaderWatch> instance;
    if (!instance)
        instance = new ScreenReaderWatch;
    return instance;
}

} // namespace

bool screenReaderActive()
{
    return watch()->active;
}

void watchScreenReader(QObject *context, std::function<void(bool)> changed)
{
    QObject::connect(watch(), &ScreenReaderWatch::changed, context, std::move(changed));
}

#include "accessible.moc"
