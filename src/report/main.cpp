// kuku99-report: the answers the child gave in 九九をおぼえよう！, for the family.
//   kuku99-report                   the report of this user's journal
//   kuku99-report FILE              the report of a journal file
//   kuku99-report FOLDER            a classroom: every *.sqlite in FOLDER, one row per child
//   kuku99-report --export CSV [FILE]   every answer as CSV ("-": standard output); no window
//   kuku99-report --export CSV FOLDER   the class table as CSV, one line per child
#include "journal/history.h"
#include "journal/journal.h"
#include "report/classroomwindow.h"
#include "report/classtable.h"
#include "report/reportwindow.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>
#include <cstring>

namespace {

void names(QCoreApplication &app)
{
    // The same names as the drill program, so that both find the journal in
    // the same folder.
    app.setOrganizationName(QStringLiteral("Rimpo"));
    app.setApplicationName(QStringLiteral("kuku99"));
}

void complain(const QString &text)
{
    std::fprintf(stderr, "kuku99-report: %s\n", text.toLocal8Bit().constData());
}

const char *const Usage =
    "使い方:\n"
    "  kuku99-report\n"
    "      きろくを見る\n"
    "  kuku99-report ファイル\n"
    "      そのファイルのきろくを見る\n"
    "  kuku99-report フォルダ\n"
    "      フォルダの中の *.sqlite を、クラスとしてならべて見る\n"
    "  kuku99-report --export CSV [ファイル]\n"
    "      答えをぜんぶ CSV に書き出す（CSV が - なら標準出力）\n"
    "  kuku99-report --export CSV フォルダ\n"
    "      クラスの表を CSV に書き出す（ひとり1行）\n";

int exportAnswers(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    names(app);
    const QStringList args = app.arguments().mid(1);
    const int at = int(args.indexOf(QStringLiteral("--export")));
    if (at != 0 || args.size() < 2 || args.size() > 3) {
        std::fputs(Usage, stderr);
        return 2;
    }
    const QString target = args[1];
    const QString journal = args.size() == 3 ? args[2] : Journal::defaultPath();
    if (!QFileInfo::exists(journal)) {
        complain(QStringLiteral("きろく %1 がありません").arg(journal));
        return 1;
    }
    QString error;
    int skipped = 0;
    const bool isClass = QFileInfo(journal).isDir();
    const auto write = [&](QIODevice &out) {
        return isClass ? exportClassCsv(journal, out, &error) : exportCsv(journal, out, &error, &skipped);
    };
    const auto tellSkipped = [&] {
        if (skipped)
            complain(QStringLiteral("きろく %1 の %2 件は、使えない値なのでとばしました").arg(journal).arg(skipped));
    };
    if (target == QLatin1String("-")) {
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly) || !write(out)) {
            complain(QStringLiteral("きろく %1 を書き出せません: %2").arg(journal, error.isEmpty() ? out.errorString() : error));
            return 1;
        }
        tellSkipped();
        return 0;
    }
    // The CSV file is replaced whole, or not at all.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        complain(QStringLiteral("ファイル %1 を作成できません").arg(target));
        return 1;
    }
    if (!write(out) || !out.commit()) {
        complain(QStringLiteral("きろく %1 を書き出せません: %2").arg(journal, error.isEmpty() ? out.errorString() : error));
        return 1;
    }
    tellSkipped();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--export") == 0)
            return exportAnswers(argc, argv);
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
    }
    // Too many names is told before a display is needed; Qt's own options
    // (-platform, -style, ...) are left to QApplication.
    bool qtOptions = false;
    for (int i = 1; i < argc; ++i)
        qtOptions = qtOptions || argv[i][0] == '-';
    if (argc > 2 && !qtOptions) {
        std::fputs(Usage, stderr);
        return 2;
    }
    QApplication app(argc, argv);
    names(app);
    app.setStyle(QStringLiteral("Fusion"));
    const QStringList args = app.arguments().mid(1);
    if (args.size() > 1) {
        std::fputs(Usage, stderr);
        return 2;
    }
    const QString path = args.isEmpty() ? Journal::defaultPath() : args.first();
    if (QFileInfo(path).isDir()) {
        ClassroomWindow window(path);
        window.show();
        return app.exec();
    }
    ReportWindow window(readHistory(path));
    window.show();
    return app.exec();
}
