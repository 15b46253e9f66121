// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// One copy of the program at a time, per user. The first copy holds a lock
// while it runs, and the system lets go of it when the process ends, however
// it ends: a crashed copy never blocks the next start, and the lock file's
// content means nothing. The first copy also listens on a
// user-only local socket, over which a later copy asks it to show its window.
//
// The lock lives in the first of a few folders that can hold one (the user's
// runtime folder, else the user's cache folder, else the program folder), so
// that a runtime folder that is read-only or out of room does not let a
// second copy in; the socket lives beside it.
#pragma once

#include <QList>
#include <QStringList>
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

    // name is the program's identity ("Rimpo"); places the folders that may
    // hold the lock and the socket, in the order they are tried (none: the
    // user's runtime folder alone).
    explicit SingleInstance(const QString &name, const QStringList &places = {});
    ~SingleInstance() override;

    // The places a copy of the program started from programFolder tries: the
    // user's runtime folder, the user's cache folder, the program folder.
    static QStringList places(const QString &programFolder);

    // Takes the lock in the first place that can hold one. Only HeldByAnother
    // means another copy runs; LockFailed, that no place can hold a lock.
    LockResult tryLock();

    // First copy: start answering "show yourself" requests (the mark). Goes on
    // answering after errors: a server that stopped listening is started again.
    // onShow gets the desktop's activation token the later copy was started
    // with (empty when it had none).
    void listen(std::function<void(const QByteArray &token)> onShow);
    // True while requests can reach this copy.
    bool isListening() const;
    // First copy: stop answering (remove the mark).
    void stopListening();

    // Later copy: ask the first one to show itself, handing on the desktop's
    // activation token (on Wayland a window may come forward only with one).
    // False when no copy answers.
    bool askToShow(const QByteArray &token = {}, int timeoutMs = 2000);

    // The request: "show", a space and the token when there is one, a newline.
    static const QByteArray ShowRequest;
    // The longest request read; a token is far shorter.
    static const int MaxRequest = 1024;
    // Callers served at once. A further caller takes the place of the one
    // that has waited longest, so that a flood of connections can neither use
    // up the program's file descriptors nor keep a second start out.
    static const int MaxCallers = 8;
    // How often a server that has stopped is started again.
    static const int RelistenMs = 1000;

private:
    bool startServer();
    LockResult lockIn(const QString &folder);

    QString m_name;
    QStringList m_places;
    QString m_socketName; // beside the lock taken or found held
#ifdef Q_OS_WIN
    void *m_mutex = nullptr;
#else
    int m_lockFd = -1;
#endif
    std::unique_ptr<QLocalServer> m_server;
    std::function<void(const QByteArray &)> m_onShow;
    QTimer m_watch;
    QList<QPointer<QLocalSocket>> m_callers; // oldest first
};
