// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/nameorder.h"

#include <QCollator>
#include <QLibrary>
#include <QLocale>
#include <QMutex>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <numeric>

namespace {

// The first characters are enough to place a name, and no dictionary is asked
// about a whole file name of 250 characters.
constexpr int ReadingChars = 24;

// KAKASI's library: it works in EUC-JP and keeps its state in globals, so it
// is set up once and asked by one thread at a time.
class Kakasi {
public:
    static Kakasi &instance()
    {
        static Kakasi k;
        return k;
    }
    // The hiragana reading of a text in EUC-JP; empty when KAKASI is not here.
    QByteArray read(const QByteArray &euc)
    {
        QMutexLocker lock(&mutex_);
        if (!run_ || euc.isEmpty())
            return QByteArray();
        QByteArray in = euc;
        char *out = run_(in.data());
        if (!out)
            return QByteArray();
        QByteArray reading(out);
        free_(out);
        return reading;
    }

private:
    using GetOptArgv = int (*)(int, char **);
    using Do = char *(*)(char *);
    using Free = int (*)(char *);

    Kakasi() : library_(QStringLiteral("kakasi"), 2)
    {
        if (!library_.load())
            return;
        const auto getopt = reinterpret_cast<GetOptArgv>(library_.resolve("kakasi_getopt_argv"));
        const auto run = reinterpret_cast<Do>(library_.resolve("kakasi_do"));
        const auto free = reinterpret_cast<Free>(library_.resolve("kakasi_free"));
        if (!getopt || !run || !free)
            return;
        // Kanji and katakana to hiragana; everything else as it is.
        char name[] = "kakasi", kanji[] = "-JH", katakana[] = "-KH", in[] = "-ieuc", out[] = "-oeuc";
        char *argv[] = {name, kanji, katakana, in, out, nullptr};
        if (getopt(5, argv) != 0)
            return;
        run_ = run;
        free_ = free;
    }

    QLibrary library_;
    QMutex mutex_;
    Do run_ = nullptr;
    Free free_ = nullptr;
};

bool isKanji(char32_t c)
{
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF)
        || c == 0x3005; // 々
}

// The reading written after a name in brackets: 結衣（ゆい） or 結衣(ユイ).
QString givenReading(const QString &name)
{
    static const QRegularExpression bracketed(QStringLiteral("[（(]([\\x{3041}-\\x{309F}\\x{30A0}-\\x{30FF}\\x{3000} ]+)[）)]\\s*$"));
    const QRegularExpressionMatch m = bracketed.match(name);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

QString nameReading(const QString &name)
{
    const QString given = givenReading(name);
    if (!given.isEmpty())
        return given;
    const QString head = name.left(ReadingChars);
    const QList<uint> chars = head.toUcs4();
    if (std::none_of(chars.begin(), chars.end(), [](uint c) { return isKanji(char32_t(c)); }))
        return head;
    // Runs of characters that EUC-JP holds go to KAKASI; any other character
    // stays as it is.
    QString reading;
    QByteArray run;
    const auto flush = [&] {
        if (run.isEmpty())
            return;
        const QByteArray read = Kakasi::instance().read(run);
        QStringDecoder back("EUC-JP");
        reading += back(read.isEmpty() ? run : read);
        run.clear();
    };
    for (uint c : chars) {
        const QString one = QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1);
        QStringEncoder euc("EUC-JP");
        const QByteArray bytes = euc(one);
        if (euc.hasError() || bytes.isEmpty()) {
            flush();
            reading += one;
        } else {
            run += bytes;
        }
    }
    flush();
    return reading;
}

std::vector<int> nameRanks(const QStringList &names, const QStringList &given)
{
    QCollator collator(QLocale(QLocale::Japanese, QLocale::Japan));
    collator.setNumericMode(true);
    QStringList readings;
    readings.reserve(names.size());
    for (int i = 0; i < names.size(); ++i)
        readings << (given.value(i).isEmpty() ? nameReading(names[i]) : given[i]);
    std::vector<int> order(std::size_t(names.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int byReading = collator.compare(readings[a], readings[b]);
        return byReading != 0 ? byReading < 0 : collator.compare(names[a], names[b]) < 0;
    });
    std::vector<int> ranks(order.size());
    for (std::size_t place = 0; place < order.size(); ++place)
        ranks[std::size_t(order[place])] = int(place);
    return ranks;
}
