// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The programs' settings file, shared by 九九をおぼえよう！ and kuku99-report:
// the children who practise on this computer, and the class folder their
// journals are published into. INI format in UTF-8, so that IT staff can
// write it by hand: on Linux ~/.config/Rimpo/kuku99.ini ($XDG_CONFIG_HOME),
// on Windows %APPDATA%\Rimpo\kuku99.ini; keys in /etc/xdg/Rimpo/kuku99.ini
// apply to every user of the computer.
//
//   [General]
//   child=2                  the child who practised last; the report opens on them
//   classFolder=/mnt/3-1     the class folder the journals are published into (none: empty)
//   publishSeconds=180       how often a snapshot goes there while a child practises
//
//   [children]
//   1=たろう
//   2=花子
//
//   [readings]
//   2=はなこ                 how a name is said (kana), for a screen reader and
//                            the class list's order; none: KAKASI's guess
//
// Every value of the file is declared once, in SettingsFile below, with its
// key, type, default and range (as KDE's .kcfg files declare theirs); the
// class reads and writes the file through those declarations alone.
//
// A child is known by a number that never changes, so that renaming never
// moves a file: child 1's journal is journal.sqlite (also the one journal of
// a computer with one child), child N's journal-N.sqlite, in the user's data
// folder. Without a [children] group there is one child, number 1, without a
// name.
//
// One child, one journal, one snapshot name, whatever a hand-written file
// holds: of keys naming the same number (1, 01, +1) only the plain one (or
// the first) is a child, and the others are refused; two children whose
// snapshot names would be one file on a share that ignores letter case
// (Taro and taro, or a child named like the login of an unnamed one) keep
// them apart by the number. Each is said in problems().
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <limits>
#include <memory>

class QSettings;

struct Child {
    int id = 1;
    QString name; // may be empty for the one child of a computer
    QString reading; // the name's reading (よみ) in kana as a parent gave it; may be empty
};

namespace SettingsFile {

// A whole number: its default when missing, not a number or below `min`;
// `max` when above it.
struct Number {
    const char *key;
    int fallback;
    int min;
    int max;
};
// A text, without the blanks around it: empty when missing.
struct Text {
    const char *key;
};
// A value each child has, as [group] N=value for child number N; read as
// Settings::shownName gives it.
struct PerChild {
    const char *group;
    QString Child::*field;
};

// [General]
constexpr Number LastChild{"child", 1, 1, std::numeric_limits<int>::max()};
constexpr Text ClassFolder{"classFolder"};
constexpr Number PublishSeconds{"publishSeconds", 180, 1, 24 * 60 * 60};
// The children: their names, whose keys also say which children there are,
// then any other value a child has.
constexpr PerChild ChildName{"children", &Child::name};
constexpr PerChild ChildReading{"readings", &Child::reading};
constexpr PerChild PerChildValues[] = {ChildName, ChildReading};

} // namespace SettingsFile

class Settings {
public:
    // The programs' settings file.
    Settings();
    // Another settings file, for tests.
    explicit Settings(const QString &file);
    ~Settings();
    Settings(const Settings &) = delete;
    Settings &operator=(const Settings &) = delete;

    // Where the programs' settings file is.
    static QString path();

    // Every child, by number; never empty. Names as shownName() gives them.
    QList<Child> children() const;
    // What was refused or changed in reading the file by hand (Japanese
    // texts for IT staff, one a line); empty for a file this program wrote.
    QStringList problems() const;
    // The child who practised last, or the first when that one was removed.
    Child currentChild() const;
    void setCurrentChild(int id);

    // Adds a child; returns the number, one whose journal file does not exist
    // (a removed child's journal stays, and is never given to a new child).
    int addChild(const QString &name);
    void renameChild(int id, const QString &name);
    // The reading (よみ) of a child's name; empty forgets it.
    void setReading(int id, const QString &reading);
    // The journal file stays where it is. The last child is never removed.
    void removeChild(int id);

    // Why a name cannot be given to a child (a short Japanese text for the
    // report's dialog), or an empty text. `id`: the child being renamed.
    QString nameProblem(const QString &name, int id = 0) const;

    QString classFolder() const;
    void setClassFolder(const QString &folder);
    std::chrono::milliseconds publishInterval() const;

    // The name to show: the child's, or "こども N" for one without a name.
    static QString displayName(const Child &child);
    // The name as a screen reader says it: the reading a parent gave, else
    // the guess (readingGuess), else "こども N"; only characters a Japanese
    // voice can say (kana, ASCII, a few marks).
    static QString spokenName(const Child &child);
    // The reading KAKASI guesses for a name, in hiragana (the name itself
    // where it has no kanji); empty when the guess still holds characters a
    // voice cannot say.
    static QString readingGuess(const QString &name);
    // Whether a voice says each character of `text` (hiragana, katakana,
    // ASCII and the marks 、。「」！？（）：ー and the ideographic blank).
    static bool sayable(const QString &text);
    // A name as it is shown wherever a name is shown (the question who
    // practises, the report, the class view): without the characters that
    // show nothing or turn the text about (right-to-left overrides and the
    // like), line ends and tabs as one blank each.
    static QString shownName(const QString &name);

    // The journal of child `id`, in the folder of Journal::defaultPath().
    static QString journalPath(int id);
    // The file name (without ".sqlite") of the child's snapshot in the class
    // folder: the name made safe, or for a child without a name the user's
    // login name (and "-N" for child N > 1); "-N" added where it would be
    // another child's, letter case aside.
    QString publishedName(const Child &child) const;
    // A name made into a file name any file system takes: no folder
    // separators or characters Windows refuses (the ASCII ones are written
    // full-width: "A/B" becomes "A／B"), no control characters, no leading
    // or trailing dots and blanks, no name Windows keeps for devices (CON,
    // NUL, COM1 ...), at most MaxFileNameChars characters. Empty when nothing
    // of the name is left.
    static QString safeFileName(const QString &name);

    static constexpr int MaxNameChars = 30;
    static constexpr int MaxFileNameChars = 60;

private:
    struct Read;
    Read read() const;
    int number(const SettingsFile::Number &n) const;
    std::unique_ptr<QSettings> settings_;
};
