// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/settings.h"

#include "journal/journal.h"
#include "settings/nameorder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QSettings>
#include <algorithm>

namespace {

using namespace SettingsFile;

QString settingKey(const char *k) { return QString::fromLatin1(k); }
// The key of child `id`'s value `v`, as this program writes it.
QString childKey(const PerChild &v, int id) { return settingKey(v.group) + QLatin1Char('/') + QString::number(id); }

// The characters Windows refuses in a file name, and the full-width ones a
// Japanese name shows in their place.
char32_t fullWidth(char32_t c)
{
    switch (c) {
    case '/': return U'／';
    case '\\': return U'＼';
    case ':': return U'：';
    case '*': return U'＊';
    case '?': return U'？';
    case '"': return U'＂';
    case '<': return U'＜';
    case '>': return U'＞';
    case '|': return U'｜';
    }
    return c;
}

// Characters that show nothing, move the text about, or end a line.
bool unseen(char32_t c)
{
    // Control characters and line ends count here but not in hidden(). shownName relies on that
    // difference to tell what becomes a blank from what is dropped, so a category added to one
    // switch needs a look at the other.
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// isSpace() also takes the ideographic blank U+3000, so a name padded with full-width blanks is
// trimmed too.
bool dotOrBlank(QChar c) { return c == QLatin1Char('.') || c.isSpace(); }

QString trimDotsAndBlanks(QString s)
{
    while (!s.isEmpty() && dotOrBlank(s.front()))
        s.remove(0, 1);
    while (!s.isEmpty() && dotOrBlank(s.back()))
        s.chop(1);
    return s;
}

// CON, PRN, AUX, NUL, COM0..9, LPT0..9 (also with ¹²³), with any extension.
bool windowsDeviceName(const QString &name)
{
    // Only the part before the first dot counts, without blanks and in capitals, so "con.txt" and
    // "CON .a" both give "CON".
    QString base = name.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList plain{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                   QStringLiteral("NUL")};
    if (plain.contains(base))
        return true;
    // Exactly one character may follow the three letters: "COM1" matches, while "COM10" has five
    // characters and is an ordinary name.
    if (base.size() == 4 && (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT")))) {
        const QChar n = base.back();
        return (n >= QLatin1Char('0') && n <= QLatin1Char('9')) || n == QChar(0xB9) || n == QChar(0xB2)
            || n == QChar(0xB3);
    }
    return false;
}

// A character that turns the text about or shows nothing, but is no line end.
bool hidden(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
        return true;
    default:
        return false;
    }
}

QString loginName()
{
    // Unix-like systems set USER and Windows sets USERNAME. Both may be missing, so the result can
    // be empty, and read() then falls back to a fixed name.
    QString login = qEnvironmentVariable("USER");
    if (login.isEmpty())
        login = qEnvironmentVariable("USERNAME");
    return login;
}

} // namespace

Settings::Settings()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            QString::fromLatin1(Journal::OrganizationName),
                                            QString::fromLatin1(Journal::ProgramName)))
{
}

Settings::Settings(const QString &file) : settings_(std::make_unique<QSettings>(file, QSettings::IniFormat)) {}

Settings::~Settings() = default;

QString Settings::path()
{
    return Settings().settings_->fileName();
}

// toInt() fails for a missing key as it does for a text, so both give the fallback. Too small and
// too large are treated differently: publishSeconds=0 gives 180, but 100000 gives the maximum,
// 86400.
int Settings::number(const Number &n) const
{
    bool isNumber = false;
    const int value = settings_->value(settingKey(n.key)).toInt(&isNumber);
    if (!isNumber || value < n.min)
        return n.fallback;
    return std::min(value, n.max);
}

// What one pass over the file yields. The three belong together: `published` is keyed by the ids
// in `children`, and `problems` collects what was refused or renamed while both were built.
struct Settings::Read {
    QList<Child> children;
    QHash<int, QString> published;
    QStringList problems;
};

// Nothing is cached: each call goes through the settings again, so children(), problems() and
// publishedName() follow a change at once. The steps build on each other: first the children and
// their keys, then their other values, then the snapshot names, which depend on the whole list.
Settings::Read Settings::read() const
{
    Read r;
    // A hand-written key such as "01" is kept as written, because the child's entry in the other
    // groups is looked up under that same spelling.
    QMap<int, QString> keyOf; // the key each child is read from
    settings_->beginGroup(settingKey(ChildName.group));
    const QStringList keys = settings_->childKeys();
    for (const QString &key : keys) {
        bool isNumber = false;
        const int id = key.toInt(&isNumber);
        // A key that is no number, or is zero or negative, is passed over without a line in
        // problems(). nameProblem() relies on ids being above 0 when its `id` is left at 0.
        if (!isNumber || id <= 0)
            continue;
        const Child child{id, shownName(settings_->value(key).toString()), QString()};
        const auto same = keyOf.constFind(id);
        if (same == keyOf.constEnd()) {
            keyOf.insert(id, key);
            r.children.append(child);
            continue;
        }
        // Two keys for one number: the plain one is the child.
        const bool plain = key == QString::number(id);
        // Copied before keyOf changes below. With "01" read first and then "1", the plain key
        // wins: "01" is refused, the child takes the name of "1", and keyOf moves to "1". With "1"
        // first, "01" is simply refused.
        const QString refused = plain ? *same : key;
        if (plain) {
            for (Child &c : r.children)
                if (c.id == id)
                    c.name = child.name;
            keyOf[id] = key;
        }
        r.problems << QStringLiteral("[%1] の %2= は %3 番の子と番号がおなじため、使いません。べつの番号にしてください")
                          .arg(settingKey(ChildName.group), refused)
                          .arg(id);
    }
    // The group has to be closed before the loop over PerChildValues, which builds full keys;
    // inside an open group they would be looked up below it.
    settings_->endGroup();
    // The keys are texts, and as texts "10" sorts before "2"; the list is promised by number.
    std::sort(r.children.begin(), r.children.end(), [](const Child &a, const Child &b) { return a.id < b.id; });
    // The default Child is number 1 without a name. It keeps the list from being empty, which
    // currentChild() and addChild() need when they call first().
    if (r.children.isEmpty())
        r.children.append(Child{});
    // The other values each child has, under the key its name has.
    for (Child &c : r.children) {
        // The names are already in place. The child made up for an empty list has no entry in
        // keyOf, so its number serves as the key.
        for (const PerChild &v : PerChildValues) {
            if (v.field != ChildName.field)
                c.*v.field = shownName(settings_->value(settingKey(v.group) + QLatin1Char('/') + keyOf.value(c.id, QString::number(c.id))).toString());
        }
    }

    // One snapshot name each, letter case aside: a name is its child's as
    // given, children with a name before those without; where two would
    // have the same, the later one gets its number added.
    QSet<QString> taken;
    // A copy, so that `children` stays by number. The stable sort keeps the number order within
    // the named and the unnamed, which makes the lower number win a clash.
    QList<Child> order = r.children;
    std::stable_sort(order.begin(), order.end(),
                     [](const Child &a, const Child &b) { return !a.name.isEmpty() && b.name.isEmpty(); });
    QList<QPair<Child, QString>> clashing;
    for (const Child &c : std::as_const(order)) {
        QString name = safeFileName(c.name);
        if (name.isEmpty()) {
            name = safeFileName(loginName());
            if (name.isEmpty())
                name = QStringLiteral("kuku99");
            if (c.id != 1)
                name += QStringLiteral("-%1").arg(c.id);
        }
        if (taken.contains(name.toCaseFolded())) {
            // Clashes wait until every child without one has its name, so an added number cannot
            // take a name that is another child's own. With 2=Taro, 3=taro and 4=taro-3, child 4
            // keeps "taro-3" and child 3 becomes "taro-3-1".
            clashing.append({c, name});
            continue;
        }
        taken.insert(name.toCaseFolded());
        r.published.insert(c.id, name);
    }
    for (const auto &[c, wanted] : std::as_const(clashing)) {
        QString name = wanted + QStringLiteral("-%1").arg(c.id);
        for (int n = 1; taken.contains(name.toCaseFolded()); ++n)
            name = wanted + QStringLiteral("-%1-%2").arg(c.id).arg(n);
        r.problems << QStringLiteral("%1 のきろくはクラスのフォルダで %2.sqlite とおなじ名前になるため、%3.sqlite として置きます")
                          .arg(displayName(c), wanted, name);
        taken.insert(name.toCaseFolded());
        r.published.insert(c.id, name);
    }
    return r;
}

QList<Child> Settings::children() const
{
    return read().children;
}

QStringList Settings::problems() const
{
    return read().problems;
}

Child Settings::currentChild() const
{
    const QList<Child> all = children();
    // The stored number may belong to a child who is gone, since removeChild() leaves it in place;
    // the loop then finds nothing and the first child is returned.
    const int id = number(LastChild);
    for (const Child &c : all)
        if (c.id == id)
            return c;
    return all.first();
}

void Settings::setCurrentChild(int id)
{
    // sync() writes the change out at once instead of at some later moment, so the other program
    // sharing the file can see it. The other setters do the same.
    settings_->setValue(settingKey(LastChild.key), id);
    settings_->sync();
}

int Settings::addChild(const QString &name)
{
    const QList<Child> all = children();
    // The one child of a computer without children set up becomes the first
    // of the list, keeping journal.sqlite.
    settings_->beginGroup(settingKey(ChildName.group));
    // Asked of the group itself, because children() hides an empty group behind its default child.
    const bool implicitFirst = settings_->childKeys().isEmpty();
    settings_->endGroup();
    // Without this entry the new child's key would be the only one in the group, and child 1 would
    // drop out of the list.
    if (implicitFirst)
        settings_->setValue(childKey(ChildName, all.first().id), all.first().name);
    int id = 1;
    // One above the highest number, so gaps are not filled: children 1 and 3 give 4. If
    // journal-4.sqlite is still there from a removed child, the next loop moves on to 5.
    for (const Child &c : all)
        id = std::max(id, c.id + 1);
    while (QFileInfo::exists(journalPath(id)))
        ++id;
    settings_->setValue(childKey(ChildName, id), name.trimmed());
    settings_->sync();
    return id;
}

// Only the name changes. The journal's path is made from the number, but the snapshot name in the
// class folder follows the new name.
void Settings::renameChild(int id, const QString &name)
{
    settings_->setValue(childKey(ChildName, id), name.trimmed());
    settings_->sync();
}

void Settings::setReading(int id, const QString &reading)
{
    // Cleaned before the test, so a reading made up only of blanks or hidden characters counts as
    // empty and removes the key.
    const QString trimmed = shownName(reading).trimmed();
    if (trimmed.isEmpty())
        settings_->remove(childKey(ChildReading, id));
    else
        settings_->setValue(childKey(ChildReading, id), trimmed);
    settings_->sync();
}

void Settings::removeChild(int id)
{
    if (children().size() <= 1)
        return;
    // Going through PerChildValues takes the reading along with the name; a value added to that
    // table is removed here without further work.
    for (const PerChild &v : PerChildValues)
        settings_->remove(childKey(v, id));
    settings_->sync();
}

QString Settings::nameProblem(const QString &name, int id) const
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("なまえを入れてください");
    // Counted in code points: a kanji outside the Basic Multilingual Plane is two QChars but one
    // character of the limit.
    if (trimmed.toUcs4().size() > MaxNameChars)
        return QStringLiteral("なまえは%1文字までにしてください").arg(MaxNameChars);
    const QList<uint> chars = trimmed.toUcs4();
    if (std::any_of(chars.begin(), chars.end(), [](uint c) { return unseen(c); }))
        return QStringLiteral("なまえに使えない文字があります");
    // A name of dots alone passes the checks above but leaves nothing for a file name.
    const QString file = safeFileName(trimmed);
    if (file.isEmpty())
        return QStringLiteral("このなまえは使えません");
    const Read r = read();
    for (const Child &c : r.children) {
        // File names are compared, not the names as typed: "A/B" clashes with "A／B", and a name
        // equal to an unnamed child's login name is refused too. Skipping `id` lets a child keep
        // its own name.
        if (c.id != id && r.published.value(c.id).compare(file, Qt::CaseInsensitive) == 0)
            return QStringLiteral("おなじなまえの子がいます");
    }
    return QString();
}

bool Settings::sayable(const QString &text)
{
    // Goes by UTF-16 units; surrogates are in none of the ranges, so a character outside the Basic
    // Multilingual Plane fails. An empty text passes, which is why spokenName() tests for empty
    // separately.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 0x20 && u <= 0x7E) || (u >= 0x3041 && u <= 0x3096) || (u >= 0x30A1 && u <= 0x30FA)
            || u == 0x30FC || u == 0x3000 || u == 0x3001 || u == 0x3002 || u == 0x300C || u == 0x300D
            || u == 0xFF01 || u == 0xFF1F || u == 0xFF08 || u == 0xFF09 || u == 0xFF1A;
        if (!ok)
            return false;
    }
    return true;
}

QString Settings::readingGuess(const QString &name)
{
    const QString guess = nameReading(shownName(name).trimmed());
    // One unsayable character rejects the whole guess. A kanji name that KAKASI could not read
    // comes back with its kanji and ends here as empty.
    return sayable(guess) ? guess : QString();
}

QString Settings::spokenName(const Child &child)
{
    if (!child.reading.isEmpty() && sayable(child.reading))
        return child.reading;
    const QString guess = readingGuess(child.name);
    if (!guess.isEmpty())
        return guess;
    return QStringLiteral("こども %1").arg(child.id);
}

QString Settings::classFolder() const
{
    return settings_->value(settingKey(ClassFolder.key)).toString().trimmed();
}

void Settings::setClassFolder(const QString &folder)
{
    // The key is removed rather than stored empty, so that a value from the system-wide file can
    // apply again.
    if (folder.trimmed().isEmpty())
        settings_->remove(settingKey(ClassFolder.key));
    else
        settings_->setValue(settingKey(ClassFolder.key), folder.trimmed());
    settings_->sync();
}

std::chrono::milliseconds Settings::publishInterval() const
{
    return std::chrono::seconds(number(PublishSeconds));
}

QString Settings::displayName(const Child &child)
{
    // Cleaned again because a caller may pass a Child that did not come from read().
    const QString name = shownName(child.name);
    return name.isEmpty() ? QStringLiteral("こども %1").arg(child.id) : name;
}

QString Settings::shownName(const QString &name)
{
    QString out;
    const QList<uint> chars = name.toUcs4();
    for (uint c : chars) {
        // hidden() has to be asked first, since unseen() is true for the same characters and would
        // turn them into blanks. A right-to-left override disappears, while a tab becomes a blank.
        if (hidden(c))
            continue;
        const char32_t shown = unseen(c) ? U' ' : char32_t(c);
        out += QString::fromUcs4(&shown, 1);
    }
    return out.trimmed();
}

QString Settings::journalPath(int id)
{
    const QString first = Journal::defaultPath();
    if (id == 1)
        return first;
    return QFileInfo(first).absolutePath() + QStringLiteral("/journal-%1.sqlite").arg(id);
}

QString Settings::publishedName(const Child &child) const
{
    const Read r = read();
    // The name depends on the other children, so the whole list is worked out again. A child not
    // in the file gets the plain file name, without the handling of clashes.
    return r.published.value(child.id, safeFileName(child.name));
}

QString Settings::safeFileName(const QString &name)
{
    QString out;
    int kept = 0;
    // Composed first, so that が typed as one code point or as か with a separate mark gives the
    // same file name and counts as one character.
    const QList<uint> chars = name.normalized(QString::NormalizationForm_C).toUcs4();
    for (uint c : chars) {
        if (unseen(c))
            continue;
        const char32_t shown = fullWidth(c);
        out += QString::fromUcs4(&shown, 1);
        if (++kept == MaxFileNameChars)
            break;
    }
    // Trimming comes after the cut, which may itself leave a dot or blank at the end. The device
    // test follows because trimming can uncover such a name: " CON" becomes "CON" and then "_CON".
    out = trimDotsAndBlanks(out);
    if (windowsDeviceName(out))
        out.prepend(QLatin1Char('_'));
    return out;
}
