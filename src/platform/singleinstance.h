// One copy of the program at a time, per user. The first copy holds a lock
// file for as long as its process lives (a crashed copy leaves no live lock)
// and listens on a user-only local socket, over which a later copy asks it to
// show its window.
#pragma once

#include <QLockFile>
#include <QObject>
#include <functional>
#include <memory>

class QLocalServer;

class SingleInstance : public QObject {
public:
    // name is the program's identity ("Rimpo"); dir the per-user folder that
    // holds the lock and the socket (empty: the user's runtime folder).
    explicit SingleInstance(const QString &name, const QString &dir = QString());
    ~SingleInstance() override;

    // Take the lock; false when another copy holds it.
    bool tryLock();

    // First copy: start answering "show yourself" requests (the mark).
    bool listen(std::function<void()> onShow);
    // First copy: stop answering (remove the mark).
    void stopListening();

    // Later copy: ask the first one to show itself. False when no copy answers.
    bool askToShow(int timeoutMs = 2000);

    static const QByteArray ShowRequest;

private:
    QString m_socketName;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
    std::function<void()> m_onShow;
};
