// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report/childrendialog.h"

#include "settings/settings.h"
#include "journal/history.h"
#include "report/filemenu.h"
#include "report/reportwindow.h"
#include "report/texts.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

// The widgets are made here without a parent; the layouts below hand them to their boxes, which
// then own them. An empty `settingsFile` picks the default settings.
ChildrenDialog::ChildrenDialog(QWidget *parent, const QString &settingsFile)
    : QDialog(parent),
      settings_(settingsFile.isEmpty() ? std::make_unique<Settings>() : std::make_unique<Settings>(settingsFile)),
      list_(new QListWidget), name_(new QLineEdit), reading_(new QLineEdit), folder_(new QLineEdit), problem_(new QLabel),
      rename_(new QPushButton(QStringLiteral("なまえをかえる(&R)"))), remove_(new QPushButton(QStringLiteral("はずす(&D)"))),
      open_(new QPushButton(QStringLiteral("きろくを見る(&O)")))
{
    setObjectName(QStringLiteral("ChildrenDialog"));
    setWindowTitle(QStringLiteral("こどもとクラスのフォルダ"));

    QGroupBox *childrenBox = new QGroupBox(QStringLiteral("このコンピューターで練習する子"), this);
    list_->setObjectName(QStringLiteral("children"));
    list_->setAccessibleName(QStringLiteral("こども"));
    name_->setObjectName(QStringLiteral("name"));
    name_->setPlaceholderText(QStringLiteral("なまえ"));
    name_->setAccessibleName(QStringLiteral("なまえ"));
    // The box counts UTF-16 units, and a kanji outside the basic plane takes two of them, so a
    // name of such characters still fits at the full length.
    name_->setMaxLength(Settings::MaxNameChars * 2);
    // How the name is said by a screen reader and placed in the class list:
    // a name in kanji needs it, and KAKASI's guess may be wrong (結衣 is
    // guessed けつい, not ゆい), so the parent sees it and may change it.
    reading_->setObjectName(QStringLiteral("reading"));
    reading_->setPlaceholderText(QStringLiteral("よみ（かな）"));
    reading_->setAccessibleName(QStringLiteral("よみ"));
    reading_->setMaxLength(Settings::MaxNameChars * 2);
    problem_->setObjectName(QStringLiteral("problem"));
    problem_->setStyleSheet(QStringLiteral("color: #b00000"));
    auto *add = new QPushButton(QStringLiteral("ついか(&A)"));
    auto *note = new QLabel(QStringLiteral("二人いじょうなら、九九をおぼえよう！は はじめに「だれがれんしゅうする？」と聞きます。"
                                           "はずしても、その子のきろくのファイルはのこります。"));
    note->setWordWrap(true);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(name_, 1);
    nameRow->addWidget(reading_, 1);
    nameRow->addWidget(add);
    nameRow->addWidget(rename_);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(open_);
    buttons->addStretch(1);
    buttons->addWidget(remove_);
    auto *childrenLayout = new QVBoxLayout(childrenBox);
    childrenLayout->addWidget(list_);
    childrenLayout->addLayout(buttons);
    childrenLayout->addLayout(nameRow);
    childrenLayout->addWidget(problem_);
    childrenLayout->addWidget(note);

    QGroupBox *folderBox = new QGroupBox(QStringLiteral("クラスのフォルダ"), this);
    folder_->setObjectName(QStringLiteral("classFolder"));
    folder_->setAccessibleName(QStringLiteral("クラスのフォルダ"));
    // Shown with the system's own separators but kept in the settings with "/", so each way
    // between box and settings has a conversion.
    folder_->setText(QDir::toNativeSeparators(settings_->classFolder()));
    auto *choose = new QPushButton(QStringLiteral("えらぶ(&F)..."));
    auto *folderNote = new QLabel(QStringLiteral("練習のきろくを、このフォルダ（学校の共有フォルダなど）に「なまえ.sqlite」として"
                                                 "ときどき置きます。先生は kuku99-report でそのフォルダを開くと、クラスのようすが見られます。"
                                                 "空なら置きません。"));
    folderNote->setWordWrap(true);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(choose);
    auto *folderLayout = new QVBoxLayout(folderBox);
    folderLayout->addLayout(folderRow);
    folderLayout->addWidget(folderNote);

    auto *close = new QDialogButtonBox;
    // Closing counts as reject, yet nothing is undone by it: each change has already gone into the
    // settings when it was made.
    close->addButton(QStringLiteral("とじる"), QDialogButtonBox::RejectRole);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(childrenBox, 1);
    layout->addWidget(folderBox);
    layout->addWidget(close);
    resize(560, 520);

    connect(add, &QPushButton::clicked, this, &ChildrenDialog::addChild);
    connect(name_, &QLineEdit::returnPressed, this, &ChildrenDialog::addChild);
    connect(reading_, &QLineEdit::returnPressed, this, &ChildrenDialog::addChild);
    // The guess follows the name typed until the parent writes a reading of
    // their own.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString &name) {
        // A reading that differs from the last guess was written by the parent and is left alone.
        // Both start empty, so the first letter typed already brings a guess. If けつい was guessed
        // and the parent makes it ゆい, further typing in the name keeps ゆい. The signal comes only
        // from typing, not from clear() or setText(), so emptying the boxes in code doesn't start
        // a guess.
        if (reading_->text() != guessed_)
            return;
        guessed_ = Settings::readingGuess(name);
        reading_->setText(guessed_);
    });
    connect(rename_, &QPushButton::clicked, this, &ChildrenDialog::renameChild);
    connect(remove_, &QPushButton::clicked, this, &ChildrenDialog::removeChild);
    connect(open_, &QPushButton::clicked, this, &ChildrenDialog::openReport);
    connect(list_, &QListWidget::itemDoubleClicked, this, &ChildrenDialog::openReport);
    connect(list_, &QListWidget::currentRowChanged, this, &ChildrenDialog::updateButtons);
    connect(choose, &QPushButton::clicked, this, &ChildrenDialog::chooseFolder);
    // Saves a path typed by hand once Enter is pressed or the box loses the focus, not at each
    // letter, so half a path isn't stored.
    connect(folder_, &QLineEdit::editingFinished, this,
            [this] { settings_->setClassFolder(QDir::fromNativeSeparators(folder_->text())); });
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A name typed is not added when the dialog closes: Enter adds it.
    for (QPushButton *b : {add, rename_, remove_, open_, choose})
        b->setAutoDefault(false);

    // The first fill, with the current child chosen. It also sets the buttons' first state.
    refill(settings_->currentChild().id);
}

// Defined here because the header only declares Settings, and unique_ptr needs the whole class to
// delete it.
ChildrenDialog::~ChildrenDialog() = default;

// Builds the list anew from the settings and chooses the child with `selectId`. Callers pass an id
// and not a row, as a row may mean another child after a change.
void ChildrenDialog::refill(int selectId)
{
    list_->clear();
    for (const Child &c : settings_->children()) {
        // Giving the list as parent appends the item and makes the list its owner; clear() deletes
        // it.
        auto *item = new QListWidgetItem(Settings::displayName(c), list_);
        // The id travels with the item, and selectedId() reads it back from here.
        item->setData(Qt::UserRole, c.id);
        item->setData(Qt::AccessibleTextRole, Settings::spokenName(c));
        if (c.id == selectId)
            list_->setCurrentItem(item);
    }
    // No child has the id asked for, as after a removal, which passes 0: the first one is chosen.
    // In an empty list this chooses nothing.
    if (!list_->currentItem())
        list_->setCurrentRow(0);
    // Needed even though choosing a row updates the buttons too. When the first of three children
    // is chosen, the list holds only that one, so はずす is switched off; the two added after it
    // don't change the row, and only this call switches it on again.
    updateButtons();
}

// The chosen child's id, or 0 when there is none; callers take 0 or less as nothing to act on.
int ChildrenDialog::selectedId() const
{
    const QListWidgetItem *item = list_->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void ChildrenDialog::updateButtons()
{
    const bool selected = selectedId() > 0;
    rename_->setEnabled(selected);
    open_->setEnabled(selected);
    // The last child can't be removed, so one always stays in the list. removeChild() checks the
    // same again.
    remove_->setEnabled(selected && list_->count() > 1);
}

// Shows the problem and returns true if there is one, so a caller stops on true. An empty text
// wipes the message of an earlier try and returns false.
bool ChildrenDialog::showProblem(const QString &problem)
{
    problem_->setText(problem);
    if (problem.isEmpty())
        return false;
    // Back to the name, so that it can be put right at once.
    name_->setFocus();
    return true;
}

bool ChildrenDialog::addChild()
{
    // Checked before anything is stored: a refused name leaves the settings, the list and the
    // typed text as they were.
    if (showProblem(settings_->nameProblem(name_->text())))
        return false;
    const int id = settings_->addChild(name_->text());
    // The reading is stored under the id just given out, so it has to follow addChild().
    settings_->setReading(id, reading_->text());
    name_->clear();
    reading_->clear();
    // Must be emptied along with the box. A guess left over would differ from the empty reading,
    // and the next name typed would be taken to have a reading of the parent's own and get no
    // guess.
    guessed_.clear();
    refill(id);
    return true;
}

// Gives the chosen child the name and reading in the boxes. Choosing a child doesn't fill the
// boxes, so the new name is typed in full.
bool ChildrenDialog::renameChild()
{
    const int id = selectedId();
    // The id is tested first, so that without a chosen child no message about the name appears.
    if (id <= 0 || showProblem(settings_->nameProblem(name_->text(), id)))
        return false;
    settings_->renameChild(id, name_->text());
    settings_->setReading(id, reading_->text());
    name_->clear();
    reading_->clear();
    guessed_.clear();
    // The same id is passed on, so the renamed child stays chosen.
    refill(id);
    return true;
}

bool ChildrenDialog::removeChild()
{
    const int id = selectedId();
    // The button is disabled in these cases, but the method can also be called directly.
    if (id <= 0 || list_->count() <= 1)
        return false;
    // Taken from the list before refill() deletes the item.
    const QString name = list_->currentItem()->text();
    const auto answer = QMessageBox::question(
        this, windowTitle(),
        QStringLiteral("%1 をはずしますか？\nきろくのファイル %2 はのこります。")
            .arg(name, QDir::toNativeSeparators(Settings::journalPath(id))));
    // Closing the question with Esc counts as no, like any answer but Yes.
    if (answer != QMessageBox::Yes)
        return false;
    settings_->removeChild(id);
    // A message about a name tried earlier has nothing to do with the list as it is now.
    problem_->clear();
    refill(0);
    return true;
}

void ChildrenDialog::openReport()
{
    const int id = selectedId();
    if (id <= 0)
        return;
    // The journal is read anew at each opening, so answers given since the last look are included.
    History history = readHistory(Settings::journalPath(id));
    // The report carries the name as the list shows it, in place of the one that came with the
    // journal.
    history.name = list_->currentItem()->text();
    // Made without a parent, so it can stay open after this dialog is gone; it deletes itself when
    // closed.
    auto *window = new ReportWindow(std::move(history));
    window->setAttribute(Qt::WA_DeleteOnClose);
    // In front of this dialog, which blocks only the window it came from.
    window->show();
    window->raise();
    window->activateWindow();
}

void ChildrenDialog::chooseFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("クラスのフォルダ"), folder_->text());
    // Cancelled: the folder stays as it was.
    if (folder.isEmpty())
        return;
    folder_->setText(QDir::toNativeSeparators(folder));
    // Stored outright, since setText() doesn't set off editingFinished. The path comes from Qt
    // with "/", so it needs no conversion here.
    settings_->setClassFolder(folder);
}

void addChildrenMenu(QMainWindow *window)
{
    auto *menu = new SpokenMenu(QStringLiteral("こども(&K)"), window);
    window->menuBar()->addMenu(menu);
    QAction *open = menu->addEntry(QStringLiteral("こどもとクラスのフォルダ(&S)..."),
                                   QStringLiteral("こどもと クラスの フォルダ(&S)"));
    open->setObjectName(QStringLiteral("children"));
    QObject::connect(open, &QAction::triggered, window, [window] {
        // Made anew at each opening, so it starts from the settings as they are then.
        ChildrenDialog dialog(window);
        // Modal for its own window only: a report it opens comes in front
        // of it and takes keys and clicks.
        dialog.setWindowModality(Qt::WindowModal);
        dialog.exec();
    });
}
