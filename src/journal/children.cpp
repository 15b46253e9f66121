/*
 * Keeps the list of children in an INI settings file and derives from a child's number or name the
 * files that belong to them. Reading goes through list(), which supplies one unnamed child when
 * none is stored, so current() and add() can rely on a first element. Each change is followed by
 * sync(), which writes it out at once for other programs using the file. The setters only trim the
 * name they get; nameProblem() is the separate check to ask beforehand. It compares names as
 * safeFileName() makes them, the same form publishedName() uses, so names that would share a
 * snapshot file count as equal.
 */
#include "journal/children.h"

#include "journal/journal.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>

namespace {

const QString ChildrenGroup = QStringLiteral("children");
// Keys without a group: QSettings puts them under [General] in an INI file.
const QString CurrentKey = QStringLiteral("child");
const QString ClassFolderKey = QStringLiteral("classFolder");
const QString PublishSecondsKey = QStringLiteral("publishSeconds");
constexpr int DefaultPublishSeconds = 180;

// The full key from the root, such as "children/2", so it must be used outside beginGroup(), which
// would put the group in front a second time.
QString childKey(int id) { return ChildrenGroup + QLatin1Char('/') + QString::number(id); }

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
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    // Goes by the Unicode tables of the Qt in use: a character newer than they are counts as
    // unseen.
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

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
    // Only the part before the first dot decides: "nul .txt" gives "NUL".
    QString base = name.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList plain{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                   QStringLiteral("NUL")};
    if (plain.contains(base))
        return true;
    if (base.size() == 4 && (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT")))) {
        const QChar n = base.back();
        return (n >= QLatin1Char('0') && n <= QLatin1Char('9')) || n == QChar(0xB9) || n == QChar(0xB2)
            || n == QChar(0xB3);
    }
    return false;
}

QString loginName()
{
    QString login = qEnvironmentVariable("USER");
    if (login.isEmpty())
        login = qEnvironmentVariable("USERNAME");
    return login;
}

} // namespace

Children::Children()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            QString::fromLatin1(Journal::OrganizationName),
                                            QString::fromLatin1(Journal::ProgramName)))
{
}

Children::Children(const QString &settingsFile)
    : settings_(std::make_unique<QSettings>(settingsFile, QSettings::IniFormat))
{
}

Children::~Children() = default;

QString Children::settingsPath()
{
    return Children().settings_->fileName();
}

QList<Child> Children::list() const
{
    QList<Child> children;
    // Keys are relative to the group until endGroup(), which must come before any lookup of a key
    // outside it.
    settings_->beginGroup(ChildrenGroup);
    const QStringList keys = settings_->childKeys();
    for (const QString &key : keys) {
        bool isNumber = false;
        const int id = key.toInt(&isNumber);
        // Skips keys that are no child's number, such as "abc", "0" or "-3".
        if (isNumber && id > 0)
            children.append(Child{id, settings_->value(key).toString().trimmed()});
    }
    settings_->endGroup();
    std::sort(children.begin(), children.end(), [](const Child &a, const Child &b) { return a.id < b.id; });
    if (children.isEmpty())
        children.append(Child{});
    return children;
}

Child Children::current() const
{
    const QList<Child> children = list();
    // A missing or unreadable entry gives 0, which no child in the list has, so the
    // lowest-numbered child is returned.
    const int id = settings_->value(CurrentKey).toInt();
    for (const Child &c : children)
        if (c.id == id)
            return c;
    return children.first();
}

void Children::setCurrent(int id)
{
    settings_->setValue(CurrentKey, id);
    settings_->sync();
}

int Children::add(const QString &name)
{
    const QList<Child> children = list();
    // The one child of a computer without children set up becomes the first
    // of the list, keeping journal.sqlite.
    settings_->beginGroup(ChildrenGroup);
    // list() is never empty, so only the stored keys tell whether its first child was made up.
    const bool implicitFirst = settings_->childKeys().isEmpty();
    settings_->endGroup();
    // Without this entry the new child would be the only one stored, and the first would vanish
    // from the list.
    if (implicitFirst)
        settings_->setValue(childKey(children.first().id), children.first().name);
    // One above the highest number: children 1 and 3 give 4, and the gap at 2 stays open.
    int id = 1;
    for (const Child &c : children)
        id = std::max(id, c.id + 1);
    while (QFileInfo::exists(journalPath(id)))
        ++id;
    settings_->setValue(childKey(id), name.trimmed());
    settings_->sync();
    return id;
}

void Children::rename(int id, const QString &name)
{
    settings_->setValue(childKey(id), name.trimmed());
    settings_->sync();
}

void Children::remove(int id)
{
    // The current child's key is left as it is, since current() copes with a number that is gone.
    if (list().size() <= 1)
        return;
    settings_->remove(childKey(id));
    settings_->sync();
}

QString Children::nameProblem(const QString &name, int id) const
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("なまえを入れてください");
    // Counts code points, so a kanji that takes two UTF-16 units is one character.
    if (trimmed.toUcs4().size() > MaxNameChars)
        return QStringLiteral("なまえは%1文字までにしてください").arg(MaxNameChars);
    const QList<uint> chars = trimmed.toUcs4();
    if (std::any_of(chars.begin(), chars.end(), [](uint c) { return unseen(c); }))
        return QStringLiteral("なまえに使えない文字があります");
    const QString file = safeFileName(trimmed);
    if (file.isEmpty())
        return QStringLiteral("このなまえは使えません");
    for (const Child &c : list()) {
        // Case is ignored because Windows file systems usually treat "A" and "a" as one file. The
        // default id 0 matches no child, so a new name is compared with those of the whole list.
        if (c.id != id && safeFileName(c.name).compare(file, Qt::CaseInsensitive) == 0
            && !c.name.isEmpty())
            return QStringLiteral("おなじなまえの子がいます");
    }
    return QString();
}

QString Children::classFolder() const
{
    return settings_->value(ClassFolderKey).toString().trimmed();
}

void Children::setClassFolder(const QString &folder)
{
    if (folder.trimmed().isEmpty())
        settings_->remove(ClassFolderKey);
    else
        settings_->setValue(ClassFolderKey, folder.trimmed());
    settings_->sync();
}

std::chrono::milliseconds Children::publishInterval() const
{
    bool isNumber = false;
    int seconds = settings_->value(PublishSecondsKey).toInt(&isNumber);
    // Missing, non-numeric, zero and negative values give 180 seconds; large ones stop at a day,
    // so 100000 becomes 86400.
    if (!isNumber || seconds <= 0)
        seconds = DefaultPublishSeconds;
    return std::chrono::seconds(std::min(seconds, 24 * 60 * 60));
}

QString Children::displayName(const Child &child)
{
    return child.name.isEmpty() ? QStringLiteral("こども %1").arg(child.id) : child.name;
}

QString Children::journalPath(int id)
{
    const QString first = Journal::defaultPath();
    if (id == 1)
        return first;
    return QFileInfo(first).absolutePath() + QStringLiteral("/journal-%1.sqlite").arg(id);
}

QString Children::publishedName(const Child &child)
{
    QString name = safeFileName(child.name);
    if (name.isEmpty()) {
        name = safeFileName(loginName());
        if (name.isEmpty())
            name = QStringLiteral("kuku99");
        // Unnamed children share the login name, so the number keeps their files apart: "user" for
        // child 1, "user-2" for child 2.
        if (child.id != 1)
            name += QStringLiteral("-%1").arg(child.id);
    }
    return name;
}

QString Children::safeFileName(const QString &name)
{
    QString out;
    int kept = 0;
    // Composing first makes か with a separate voicing mark the same as が, so both spellings give
    // one file name.
    const QList<uint> chars = name.normalized(QString::NormalizationForm_C).toUcs4();
    for (uint c : chars) {
        if (unseen(c))
            continue;
        const char32_t shown = fullWidth(c);
        out += QString::fromUcs4(&shown, 1);
        if (++kept == MaxFileNameChars)
            break;
    }
    // Trimming follows the cut, which may leave a dot or blank at the end, and precedes the device
    // test, as it can uncover such a name: ".nul" becomes "nul", then "_nul".
    out = trimDotsAndBlanks(out);
    if (windowsDeviceName(out))
        out.prepend(QLatin1Char('_'));
    return out;
}
