// One copy of the program at a time, per user. The first copy holds a lock
// while it runs, and the system lets go of it when the process ends, however
// it ends: a crashed copy never blocks the next start, and the lock file's
// content means nothing. The first copy also listens on a
// user-only local socket, over which a later copy asks it to show its window.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject {
public:
    enum LockResult {
        Locked,        // this is the first copy
        HeldByAnother, // a live copy holds the lock
        LockFailed,    // no lock can be had here (a read-only or odd folder)
    };

    // name is the program's identity ("Rimpo"); dir the per-user folder that
    // holds the lock and the socket (empty: the user's runtime folder).
    explicit SingleInstance(const QString &name, const QString &dir = QString());
    ~SingleInstance() override;

    // Takes the lock. Only HeldByAnother means another copy runs.
    LockResult tryLock();

    // First copy: start answering "show yourself" requests (the mark). Goes on
    // answering after errors: a server that stopped listening is started again.
    void listen(std::function<void()> onShow);
    // True while requests can reach this copy.
    bool isListening() const;
    // First copy: stop answering (remove the mark).
    void stopListening();

    // Later copy: ask the first one to show itself. False when no copy answers.
    bool askToShow(int timeoutMs = 2000);

    static const QByteArray ShowRequest;
    // Callers served at once. A further caller takes the place of the one
    // that has waited longest, so that a flood of connections can neither use
    // up the program's file descriptors nor keep a second start out.
    static const int MaxCallers = 8;
    // How often a server that has stopped is started again.
    static const int RelistenMs = 1000;

private:
    bool startServer();

    QString m_name;
    QString m_socketName;
    QString m_lockPath;
#ifdef Q_OS_WIN
    void *m_mutex = nullptr;
#else
    int m_lockFd = -1;
#endif
    std::unique_ptr<QLocalServer> m_server;
    std::function<void()> m_onShow;
    QTimer m_watch;
    QList<QPointer<QLocalSocket>> m_callers; // oldest first
};
