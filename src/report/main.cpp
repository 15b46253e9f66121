// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// kuku99-report: the answers the child gave in 九九をおぼえよう！, for the family.
//   kuku99-report [JOURNAL|FOLDER] [--period P]           the report in a window
//   kuku99-report --pdf FILE [JOURNAL|FOLDER] [--period P]  the same as a PDF file; no display needed
//   kuku99-report --pdf FILE FOLDER --per-child [--period P] a page for each child of the class
//   kuku99-report --export CSV [JOURNAL]                   every answer as CSV ("-": standard output)
//   kuku99-report --export CSV FOLDER                      the class table as CSV, one line per child
// Without JOURNAL, the journal of the child who practised last on this
// computer; a FOLDER is a classroom, every *.sqlite in it one child.
#include "settings/settings.h"
#include "journal/history.h"
#include "journal/journal.h"
#include "platform/qttranslations.h"
#include "classroom/classroomwindow.h"
#include "report/childpages.h"
#include "report/filemenu.h"
#include "report/periodchooser.h"
#include "classroom/classtable.h"
#include "report/reportwindow.h"
#include "report/targetcheck.h"
#include "report/texts.h"

#include <QApplication>
#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

const char *const Usage =
    "使い方:\n"
    "  kuku99-report [きろく|フォルダ] [--period 期間]\n"
    "      きろくを見る（きろくをえらばなければ、このユーザーのきろく）。\n"
    "      フォルダなら、その中の *.sqlite をクラスとしてならべて見る\n"
    "  kuku99-report --pdf PDF [きろく|フォルダ] [--period 期間]\n"
    "      同じものを PDF のファイルに書く（画面はいりません）\n"
    "  kuku99-report --pdf PDF フォルダ --per-child [--period 期間]\n"
    "      クラスの子どもごとに1ページずつ、PDF のファイルに書く\n"
    "  kuku99-report --export CSV [きろく]\n"
    "      答えをぜんぶ CSV に書き出す（CSV が - なら標準出力）\n"
    "期間: now（いま）, all（ぜんぶ）, today（きょう）, 7d（この7日間）, 30d（この30日間）,\n"
    "      2026-12-01..2026-12-15（その日からその日まで）\n"
    "  kuku99-report --help | --version\n"
    "      この説明、またはバージョンを出す\n";

void complain(const QString &text)
{
    std::fprintf(stderr, "kuku99-report: %s\n", text.toLocal8Bit().constData());
}

int usageError(const QString &text)
{
    complain(text);
    std::fputs(Usage, stderr);
    return 2;
}

struct PeriodChoice {
    PeriodChooser::Choice choice = PeriodChooser::Now;
    QDate from;
    QDate to;
};

// "now", "all", "today", "7d", "30d" or "FROM..TO"; false with `why` set otherwise.
bool parsePeriod(const QString &text, PeriodChoice *period, QString *why)
{
    static const std::pair<const char *, PeriodChooser::Choice> names[] = {
        {"now", PeriodChooser::Now},          {"all", PeriodChooser::All},
        {"today", PeriodChooser::Today},      {"7d", PeriodChooser::Last7Days},
        {"30d", PeriodChooser::Last30Days}};
    for (const auto &[name, choice] : names) {
        if (text == QLatin1String(name)) {
            period->choice = choice;
            return true;
        }
    }
    const QStringList ends = text.split(QStringLiteral(".."));
    const auto day = [](QString s) { return QDate::fromString(s.replace(QLatin1Char('/'), QLatin1Char('-')), Qt::ISODate); };
    if (ends.size() != 2 || !day(ends[0]).isValid() || !day(ends[1]).isValid()) {
        *why = QStringLiteral("期間 %1 がわかりません").arg(text);
        return false;
    }
    period->choice = PeriodChooser::Dates;
    period->from = day(ends[0]);
    period->to = day(ends[1]);
    if (period->from > period->to) {
        *why = QStringLiteral("期間 %1 は、はじめの日がおわりの日よりあとです").arg(text);
        return false;
    }
    return true;
}

void choose(PeriodChooser *chooser, const PeriodChoice &period)
{
    if (period.choice == PeriodChooser::Dates)
        chooser->setDates(period.from, period.to);
    else
        chooser->setChoice(period.choice);
}

// The same names as the drill program, so that both find the journal in the
// same folder.
// The report's windows and paper: the program's names, Qt's own texts in
// Japanese, one look on every desktop.
void setUp(QApplication &app)
{
    Journal::setProgramNames();
    installJapaneseQtTexts(app);
    app.setStyle(QStringLiteral("Fusion"));
}

// The journal a report is about: the one named, or the journal of the child
// who practised last on this computer (the only one, in most families).
struct Source {
    QString path;
    QString name; // the child's, for the heading; empty: the file's name
};
Source sourceOf(const QString &named)
{
    const Settings settings;
    if (named.isEmpty()) {
        const Child child = settings.currentChild();
        return {Settings::journalPath(child.id), child.name};
    }
    // A journal of a child of this computer, named by its path, is that
    // child's report, titled with their name rather than the file's.
    const QString file = QFileInfo(named).canonicalFilePath();
    for (const Child &child : settings.children())
        if (!file.isEmpty() && QFileInfo(Settings::journalPath(child.id)).canonicalFilePath() == file)
            return {named, child.name};
    return {named, QString()};
}

History readSource(const Source &source)
{
    History history = readHistory(source.path);
    if (!source.name.isEmpty())
        history.name = source.name;
    return history;
}

int exportAnswers(int &argc, char **argv, const QString &target, QString journal)
{
    QCoreApplication app(argc, argv);
    Journal::setProgramNames();
    journal = sourceOf(journal).path;
    if (!QFileInfo::exists(journal)) {
        complain(QStringLiteral("きろく %1 がありません").arg(QDir::toNativeSeparators(journal)));
        return 1;
    }
    // A folder is a class: its table, one line per child.
    const bool isClass = QFileInfo(journal).isDir();
    const QString cannotRead = isClass ? QStringLiteral("クラスのきろく %1 を書き出せません").arg(QDir::toNativeSeparators(journal))
                                       : QStringLiteral("きろく %1 を書き出せません（九九のきろくではないか、こわれています）")
                                             .arg(QDir::toNativeSeparators(journal));
    QString error;
    int skipped = 0;
    const auto write = [&](QIODevice &out) {
        return isClass ? exportClassCsv(journal, out, &error) : exportCsv(journal, out, &error, &skipped);
    };
    const auto tellSkipped = [&] {
        if (skipped)
            complain(QStringLiteral("きろく %1 の %2 件は、使えない値なのでとばしました")
                         .arg(QDir::toNativeSeparators(journal))
                         .arg(skipped));
    };
    if (target == QLatin1String("-")) {
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly)) {
            complain(QStringLiteral("標準出力に書けません"));
            return 1;
        }
        if (!write(out)) {
            complain(cannotRead);
            return 1;
        }
        tellSkipped();
        return 0;
    }
    const QStringList reading = isClass ? journalsIn(journal) : QStringList{journal};
    // Looked at before the journal is read, so that a refused name costs
    // nothing; written through the same check once the CSV is made.
    const QString refused = refusedTarget(target, reading);
    if (!refused.isEmpty()) {
        complain(refused + QStringLiteral("。CSV には別の名前をえらんでください"));
        return 1;
    }
    QBuffer csv;
    csv.open(QIODevice::WriteOnly);
    if (!write(csv)) {
        complain(cannotRead);
        return 1;
    }
    const QString notWritten = writeTarget(target, reading, csv.data());
    if (!notWritten.isEmpty()) {
        complain(notWritten);
        return 1;
    }
    tellSkipped();
    return 0;
}

int writePdf(int &argc, char **argv, const QString &target, const QString &source, const PeriodChoice &period,
             bool perChild)
{
    // Paper needs no screen: the report is laid out on Qt's offscreen platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setUp(app);
    const Source from = sourceOf(source);
    const QString path = from.path;
    const bool folder = QFileInfo(path).isDir();
    const QStringList reading = folder ? journalsIn(path) : QStringList{path};
    const QString refused = refusedTarget(target, reading);
    if (!refused.isEmpty()) {
        complain(refused + QStringLiteral("。PDF には別の名前をえらんでください"));
        return 1;
    }
    QString error;
    if (perChild) {
        if (!folder) {
            complain(QStringLiteral("--per-child には、クラスのフォルダをえらんでください"));
            return 1;
        }
        PeriodChooser chooser;
        if (period.choice != PeriodChooser::Now)
            choose(&chooser, period);
        else
            chooser.setChoice(PeriodChooser::All);
        error = writeTarget(target, reading, ChildPages::pdf(reading, chooser.period(), chooser.today()));
    } else if (folder) {
        ClassroomWindow window(path);
        // A class has no 「いま」: its periods start at ぜんぶ.
        if (period.choice != PeriodChooser::Now)
            choose(window.periodChooser(), period);
        error = window.savePdf(target);
    } else {
        History history = readSource(from);
        if (!history.ok()) {
            complain(QFileInfo::exists(path) ? ReportText::unreadable(history)
                                             : QStringLiteral("きろく %1 がありません").arg(QDir::toNativeSeparators(path)));
            return 1;
        }
        ReportWindow window(std::move(history));
        choose(window.periodChooser(), period);
        error = window.savePdf(target);
    }
    if (!error.isEmpty()) {
        complain(error);
        return 1;
    }
    return 0;
}

int showWindow(int &argc, char **argv, const QString &source, const PeriodChoice &period)
{
    QApplication app(argc, argv);
    setUp(app);
    const Source from = sourceOf(source);
    const QString path = from.path;
    // The windows carry the report's own menu entry's name, apart from the
    // drill program's: on Wayland as their app id, on X11 as their class
    // (the one named by the entry's StartupWMClass), so that the dock shows
    // the entry's icon and name.
    QGuiApplication::setDesktopFileName(QStringLiteral("jp.rimpo.kuku99.report"));
    app.setApplicationName(QStringLiteral("kuku99-report"));
    setClassFolderOpener(openClassFolder);
    if (QFileInfo(path).isDir()) {
        ClassroomWindow window(path);
        if (period.choice != PeriodChooser::Now)
            choose(window.periodChooser(), period);
        window.show();
        return app.exec();
    }
    ReportWindow window(readSource(from));
    choose(window.periodChooser(), period);
    window.show();
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    // The arguments are read once, here, before any application object: only
    // the program's name is passed on, so Qt reads no option of its own from
    // the command line (its environment variables still act).
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    int programNameOnly = argc > 0 ? 1 : 0;

    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption exportTo(QStringLiteral("export"), QString(), QStringLiteral("CSV"));
    const QCommandLineOption pdfTo(QStringLiteral("pdf"), QString(), QStringLiteral("PDF"));
    const QCommandLineOption periodOf(QStringLiteral("period"), QString(), QStringLiteral("期間"));
    const QCommandLineOption perChild(QStringLiteral("per-child"), QString());
    const QCommandLineOption version(QStringLiteral("version"), QString());
    parser.addOptions({help, version, exportTo, pdfTo, periodOf, perChild});
    if (!parser.parse(args)) {
        const QStringList unknown = parser.unknownOptionNames();
        return usageError(unknown.isEmpty() ? QStringLiteral("オプションのあとに値がありません")
                                            : QStringLiteral("%1 というオプションはありません").arg(unknown.first()));
    }
    if (parser.isSet(help)) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("kuku99-report %s\n", KUKU_VERSION);
        return 0;
    }
    const QStringList sources = parser.positionalArguments();
    if (sources.size() > 1)
        return usageError(QStringLiteral("きろくは一つだけえらんでください"));
    const QString source = sources.value(0);
    PeriodChoice period;
    if (parser.isSet(periodOf)) {
        QString why;
        if (!parsePeriod(parser.value(periodOf), &period, &why))
            return usageError(why);
    }
    if (parser.isSet(perChild) && !parser.isSet(pdfTo))
        return usageError(QStringLiteral("--per-child は --pdf といっしょに使います"));
    if (parser.isSet(exportTo)) {
        if (parser.isSet(pdfTo) || parser.isSet(periodOf))
            return usageError(QStringLiteral("--export は --pdf や --period といっしょには使えません"));
        return exportAnswers(programNameOnly, argv, parser.value(exportTo), source);
    }
    if (parser.isSet(pdfTo))
        return writePdf(programNameOnly, argv, parser.value(pdfTo), source, period, parser.isSet(perChild));
    return showWindow(programNameOnly, argv, source, period);
}
