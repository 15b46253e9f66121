// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The report's dialog for the children of this computer and the class folder:
// add a child, rename one, remove one (the journal file stays), open a child's
// report; and the class folder on the school's share that the drill publishes
// each child's journal into. Changes go into the programs' settings file at
// once; the drill reads them at its next start.
#pragma once

#include <QDialog>
#include <memory>

class Settings;
class QLabel;
class QLineEdit;
class QListWidget;
class QMainWindow;
class QPushButton;

class ChildrenDialog : public QDialog {
    Q_OBJECT
public:
    // `settingsFile`: another settings file than the programs' own, for tests.
    explicit ChildrenDialog(QWidget *parent = nullptr, const QString &settingsFile = QString());
    ~ChildrenDialog() override;

    QListWidget *list() const { return list_; }
    QLineEdit *nameEdit() const { return name_; }
    // The name's reading (よみ), KAKASI's guess until the parent types one.
    QLineEdit *readingEdit() const { return reading_; }
    QLineEdit *folderEdit() const { return folder_; }
    QLabel *problemLabel() const { return problem_; }

    // The same as the buttons, on the selected child and the name typed.
    bool addChild();
    bool renameChild();
    // Asks first; false when nothing was removed.
    bool removeChild();
    void openReport();

private:
    void refill(int selectId);
    int selectedId() const;
    bool showProblem(const QString &problem);
    void chooseFolder();
    void updateButtons();

    std::unique_ptr<Settings> settings_;
    QListWidget *list_;
    QLineEdit *name_;
    QLineEdit *reading_;
    QString guessed_; // the reading last guessed for the name typed
    QLineEdit *folder_;
    QLabel *problem_;
    QPushButton *rename_;
    QPushButton *remove_;
    QPushButton *open_;
};

// Adds the menu 「こども」 with this dialog to a report window.
void addChildrenMenu(QMainWindow *window);
