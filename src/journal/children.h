// The children who practise on this computer, and where their journals go.
//
// Kept in the programs' settings file, in INI format so that IT staff can
// write it by hand (on Linux ~/.config/Rimpo/kuku99.ini, on Windows
// %APPDATA%\Rimpo\kuku99.ini), in UTF-8:
//
//   [General]
//   child=2                  the child who practised last; the report opens on them
//   classFolder=/mnt/3-1     the class folder the journals are published into (none: empty)
//   publishSeconds=180       how often a snapshot goes there while a child practises
//
//   [children]
//   1=たろう
//   2=はなこ
//
// A child is known by a number that never changes, so that renaming never
// moves a file: child 1's journal is journal.sqlite (the one journal of a
// computer with one child, as before there were children), child N's
// journal-N.sqlite, in the user's data folder. Without a [children] group
// there is one child, number 1, without a name.
#pragma once

#include <QList>
#include <QString>
#include <chrono>
#include <memory>

class QSettings;

struct Child {
    int id = 1;
    QString name; // may be empty for the one child of a computer
};

class Children {
public:
    // The programs' settings file (after Journal::setProgramNames()).
    Children();
    // Another settings file, for tests.
    explicit Children(const QString &settingsFile);
    ~Children();
    Children(const Children &) = delete;
    Children &operator=(const Children &) = delete;

    static QString settingsPath();

    // Every child, by number; never empty.
    QList<Child> list() const;
    // The child who practised last, or the first when that one was removed.
    Child current() const;
    void setCurrent(int id);

    // Adds a child; returns the number, one whose journal file does not exist
    // (a removed child's journal stays, and is never given to a new child).
    int add(const QString &name);
    void rename(int id, const QString &name);
    // The journal file stays where it is. The last child is never removed.
    void remove(int id);

    // Why a name cannot be given to a child (a short Japanese text for the
    // report's dialog), or an empty text. `id`: the child being renamed.
    QString nameProblem(const QString &name, int id = 0) const;

    QString classFolder() const;
    void setClassFolder(const QString &folder);
    std::chrono::milliseconds publishInterval() const;

    // The name to show: the child's, or "こども N" for one without a name.
    static QString displayName(const Child &child);

    // The journal of child `id`, in the folder of Journal::defaultPath().
    static QString journalPath(int id);
    // The file name (without ".sqlite") of the child's snapshot in the class
    // folder: the name made safe, or for a child without a name the user's
    // login name.
    static QString publishedName(const Child &child);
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
    std::unique_ptr<QSettings> settings_;
};
