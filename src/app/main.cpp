// 九九をおぼえよう！
#include "app/program.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <csignal>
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

int main(int argc, char **argv)
{
    // The program reads no command-line argument, not even the toolkit's own
    // options (-reverse, -platform, -style, ...): only the program's name is
    // passed on. The toolkit's environment variables still act.
    int programNameOnly = argc > 0 ? 1 : 0;
#ifdef SIGXFSZ
    // A file-size limit set for the session must not kill the program in the
    // middle of writing RecLog.txt: the write fails, and the error box says so.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    Application app(programNameOnly, argv);
    return runProgram(app);
}
