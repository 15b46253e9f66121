// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// 九九をおぼえよう！
#include "app/program.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>

// An error that escapes an event handler is shown in the standard error box,
// and the program goes on with the next event.
class Application : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception &e) {
            MessageBoxDialogs().error(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            MessageBoxDialogs().error(QStringLiteral("予期しないエラーが起きました"));
        }
        return false;
    }
};

static const char *const Help =
    "使い方: kuku99 [--help | --version]\n"
    "  九九をおぼえよう！ のウィンドウをひらきます。ほかの引数は読みません。\n"
    "  --help     この説明を出しておわる\n"
    "  --version  バージョンを出しておわる\n"
    "ファイル:\n"
    "  OK.WAV, NG.WAV  プログラムのフォルダ、なければ PREFIX/share/kuku99 の音\n"
    "  RecLog.txt      おわるときに書くきろく: プログラムのフォルダに音があればそこ、\n"
    "                  なければ ~/.local/share/Rimpo/kuku99/（$XDG_DATA_HOME/Rimpo/kuku99/）\n"
    "  icn/ic01.bmp …  じぶんの絵（RecLog.txt と同じフォルダ、または音のフォルダ）\n"
    "  journal.sqlite  答えのきろく、~/.local/share/Rimpo/kuku99/ にあります\n"
    "  ~/.config/Rimpo/kuku99.ini  こどもの名前などの設定\n";

int main(int argc, char **argv)
{
    // The program reads no command-line argument but these two, not even the
    // toolkit's own options (-reverse, -platform, -style, ...): only the
    // program's name is passed on. The toolkit's environment variables still act.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(Help, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("kuku99 %s\n", KUKU_VERSION);
        return 0;
    }
    int programNameOnly = argc > 0 ? 1 : 0;
#ifdef SIGXFSZ
    // A file-size limit set for the session must not kill the program in the
    // middle of writing RecLog.txt: the write fails, and the error box says so.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    Application app(programNameOnly, argv);
    return runProgram(app);
}
