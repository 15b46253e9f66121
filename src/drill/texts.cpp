// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drill/texts.h"

#include <cstdlib>

#include <unicode/udat.h>
#include <unicode/uloc.h>

const char *const RightMark = "○";
const char *const WrongMark = "×";
const char *const ShownMark = "□";

QString Sep_Yomi(const QString &s)
{
    QString out;
    out.reserve(s.size() * 2);
    for (const QChar c : s) {
        out += c;
        out += QLatin1Char(' ');
    }
    return out;
}

QString questionReading(int q)
{
    return Sep_Yomi(QString::fromUtf8(Kuku99[q].yomi1)) + QLatin1Char(' ') + QString::fromUtf8(Kuku99[q].yomi2);
}

QString answerReading(int q)
{
    return QString::fromUtf8(Kuku99[q].yomi1) + QLatin1Char(' ') + QString::fromUtf8(Kuku99[q].yomi2);
}

QString recordLine(int recNo, int q, const QString &typed)
{
    return QString::number(recNo) + QLatin1String(" : ") + QLatin1String(Kuku99[q].dan) + QLatin1String(" * ")
        + QLatin1String(Kuku99[q].kake) + QLatin1String(" = ") + typed + QLatin1String(" -> ");
}

QLocale timeLocale()
{
    // The C library's order: LC_ALL before LC_TIME before LANG, an empty one
    // counting as unset. QLocale::system() names the LC_NUMERIC locale, which
    // may differ, so it cannot say which locale's time style to take.
    for (const char *name : {"LC_ALL", "LC_TIME", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return QLocale(value);
    }
    return QLocale::c();
}

// ICU's name of the locale: its BCP 47 tag, which keeps the script where it is
// not the language's usual one (sr-Latn) and the territory where it matters
// (en-GB). The C locale is nobody's own language and has no time style of its
// own; it takes CLDR's root locale, a 24-hour clock with ASCII digits
// ("15:04:05"), rather than ICU's en_US_POSIX, whose AM/PM clock no other text
// of the C locale uses.
static QByteArray icuLocaleId(const QLocale &locale)
{
    if (locale.language() == QLocale::C)
        return QByteArray();
    char id[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_forLanguageTag(locale.bcp47Name().toLatin1().constData(), id, sizeof id, nullptr, &status);
    return U_SUCCESS(status) ? QByteArray(id) : QByteArray();
}

// The locale's medium time style (ja "H:mm:ss", en_US "h:mm:ss a", de
// "HH:mm:ss"): the time of day with seconds and without a time zone.
static QString mediumTime(const QDateTime &t, const QLocale &locale)
{
    struct Formatter {
        QByteArray id;
        UDateFormat *format = nullptr;
        ~Formatter() { if (format) udat_close(format); }
    };
    // The timer asks once a second in the same locale: keep the last one.
    thread_local Formatter cached;
    const QByteArray id = icuLocaleId(locale);
    if (!cached.format || cached.id != id) {
        if (cached.format)
            udat_close(cached.format);
        cached.format = nullptr;
        cached.id = id;
        // The wall-clock time is formatted as it is, so the formatter works in
        // GMT and the moment is given as that same time in UTC.
        static const UChar gmt[] = {'G', 'M', 'T'};
        UErrorCode status = U_ZERO_ERROR;
        UDateFormat *format = udat_open(UDAT_MEDIUM, UDAT_NONE, id.constData(), gmt, 3, nullptr, 0, &status);
        if (U_FAILURE(status)) {
            // Only without ICU's data, which even its root locale needs.
            if (format)
                udat_close(format);
            return locale.toString(t.time(), QLocale::ShortFormat);
        }
        cached.format = format;
    }
    const UDate moment = static_cast<UDate>(QDateTime(t.date(), t.time(), Qt::UTC).toMSecsSinceEpoch());
    UChar buffer[64];
    UErrorCode status = U_ZERO_ERROR;
    const int length = udat_format(cached.format, moment, buffer, 64, nullptr, &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING)
        return locale.toString(t.time(), QLocale::ShortFormat);
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer), length);
    // CLDR sets AM/PM apart with a narrow no-break space (en_US "9:03:07 PM").
    // The record log is Shift-JIS text, which has no such character, and
    // people and their scripts split its lines at blanks: every space becomes
    // an ordinary blank.
    for (QChar &c : text)
        if (c.isSpace())
            c = QLatin1Char(' ');
    return text;
}

QString dateTimeText(const QDateTime &t, const QLocale &locale)
{
    const QString date = locale.toString(t.date(), QLocale::ShortFormat);
    if (t.time() == QTime(0, 0))
        return date;
    return date + QLatin1Char(' ') + mediumTime(t, locale);
}

QString elapsedText(qint64 ms)
{
    const qint64 dayMs = 86400000;
    const qint64 t = std::llabs(ms) % dayMs;
    return QStringLiteral("%1 時間 %2 分 %3 秒")
        .arg(t / 3600000)
        .arg((t / 60000) % 60)
        .arg((t % 60000) / 1000);
}

QString startLine(const QString &stamp) { return stamp + QStringLiteral(" [スタート]"); }
QString runBeginLine(const QString &stamp) { return stamp + QStringLiteral(" [テ開始]"); }
QString runEndLine(const QString &stamp) { return stamp + QStringLiteral(" [テ終了]"); }
QString redoLine(const QString &stamp) { return stamp + QStringLiteral(" [×なおし]"); }
QString endLine(const QString &stamp) { return stamp + QStringLiteral(" [エンド]"); }
