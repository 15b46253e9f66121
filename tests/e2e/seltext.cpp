// Prints the text of an X selection as UTF-8: the primary selection by
// default, the clipboard with --clipboard. The end-to-end tests select the
// text of a message box or the practice sheet with real clicks and keys and
// read it back with this, since no other tool here can read a selection.
#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    const bool clipboard = argc > 1 && std::strcmp(argv[1], "--clipboard") == 0;
    QGuiApplication app(argc, argv);
    // Asked from inside the event loop so that the selection request is
    // answered by the owner before we give up.
    QTimer::singleShot(0, &app, [clipboard] {
        const QByteArray text = QGuiApplication::clipboard()
                                    ->text(clipboard ? QClipboard::Clipboard : QClipboard::Selection)
                                    .toUtf8();
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        QCoreApplication::quit();
    });
    return app.exec();
}
