// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

const QByteArray SingleInstance::ShowRequest = "show";

static QString runtimeFolder()
{
    QString d = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (d.isEmpty())
        d = QDir::tempPath();
    return d;
}

QStringList SingleInstance::places(const QString &programFolder)
{
    QStringList p{runtimeFolder()};
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty())
        p << cache;
    if (!programFolder.isEmpty())
        p << programFolder;
    return p;
}

static QString socketIn(const QString &folder, const QString &name)
{
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    return name + QLatin1Char('-') + qEnvironmentVariable("USERNAME");
#else
    return folder + QLatin1Char('/') + name + QLatin1String(".sock");
#endif
}

SingleInstance::SingleInstance(const QString &name, const QStringList &places)
    : m_name(name), m_places(places.isEmpty() ? QStringList{runtimeFolder()} : places),
      m_socketName(socketIn(m_places.first(), name))
{
    m_watch.setInterval(RelistenMs);
    m_watch.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_watch, &QTimer::timeout, this, [this] {
        if (!isListening())
            startServer();
    });
}

SingleInstance::~SingleInstance()
{
    // The mark goes before the lock.
    stopListening();
#ifdef Q_OS_WIN
    if (m_mutex)
        CloseHandle(m_mutex);
#else
    if (m_lockFd >= 0)
        ::close(m_lockFd);
#endif
}

#ifdef Q_OS_WIN

SingleInstance::LockResult SingleInstance::tryLock()
{
    // A named mutex lives as long as a process holds a handle to it; there is
    // no folder to run out of.
    HANDLE mutex = CreateMutexW(nullptr, TRUE, reinterpret_cast<const wchar_t *>(m_name.utf16()));
    if (!mutex)
        return LockFailed;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return HeldByAnother;
    }
    m_mutex = mutex;
    return Locked;
}

#else

SingleInstance::LockResult SingleInstance::tryLock()
{
    if (m_lockFd >= 0)
        return Locked;
    // Every copy tries the places in the same order, so two copies that
    // cannot lock in the first place meet in the next one.
    for (const QString &folder : std::as_const(m_places)) {
        const LockResult r = lockIn(folder);
        if (r != LockFailed) {
            m_socketName = socketIn(folder, m_name);
            return r;
        }
    }
    return LockFailed;
}

SingleInstance::LockResult SingleInstance::lockIn(const QString &folder)
{
    // The system's lock on the open file, not the file's existence or content,
    // says whether a copy runs: the file is never removed, since a copy that
    // removed it could leave a later one locking a file nobody else sees.
    const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + m_name + QLatin1String(".lock"));
    int fd;
    do
        fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) // an existing lock file in a read-only folder can still be locked
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
    if (fd < 0)
        return LockFailed;
    int rc;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        ::close(fd);
        return err == EWOULDBLOCK ? HeldByAnother : LockFailed;
    }
    m_lockFd = fd;
    return Locked;
}

#endif

// A token is printable ASCII without blanks, as the desktops make them; it
// is handed to the window system as it is.
static bool isToken(const QByteArray &token)
{
    if (token.isEmpty() || token.size() > SingleInstance::MaxRequest - SingleInstance::ShowRequest.size() - 2)
        return false;
    for (const char c : token)
        if (c <= ' ' || c > '~')
            return false;
    return true;
}

// "show\n" or "show TOKEN\n"; a token that is not one is left out.
static bool parseRequest(const QByteArray &line, QByteArray *token)
{
    if (!line.endsWith('\n'))
        return false;
    const QByteArray body = line.chopped(1);
    if (body == SingleInstance::ShowRequest)
        return true;
    if (!body.startsWith(SingleInstance::ShowRequest + ' '))
        return false;
    const QByteArray t = body.mid(SingleInstance::ShowRequest.size() + 1);
    if (isToken(t))
        *token = t;
    return true;
}

void SingleInstance::listen(std::function<void(const QByteArray &)> onShow)
{
    m_onShow = std::move(onShow);
    startServer();
    m_watch.start();
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

bool SingleInstance::startServer()
{
    // A fresh server each time: Qt closes one for good (and removes its
    // socket file) when accepting a connection fails, for example when the
    // process has no file descriptor left.
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock (or none can be had here at all), so a socket file
    // left here is a crashed copy's.
    QLocalServer::removeServer(m_socketName);
    if (!m_server->listen(m_socketName)) {
        m_server.reset();
        return false;
    }
    QLocalServer *server = m_server.get();
    connect(server, &QLocalServer::newConnection, this, [this, server] {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            m_callers.removeAll(nullptr);
            if (m_callers.size() >= MaxCallers) {
                QLocalSocket *oldest = m_callers.takeFirst();
                oldest->abort();
                oldest->deleteLater();
            }
            m_callers.append(socket);
            // A caller that says nothing useful is dropped after a short while.
            QTimer::singleShot(2000, socket, [socket] { socket->abort(); });
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                // Bounded read: the one request is one short line; anything
                // longer or different is dropped.
                if (!socket->canReadLine() && socket->bytesAvailable() < MaxRequest)
                    return;
                const QByteArray line = socket->readLine(MaxRequest + 1);
                socket->abort();
                QByteArray token;
                if (parseRequest(line, &token) && m_onShow)
                    m_onShow(token);
            });
        }
    });
    return true;
}

void SingleInstance::stopListening()
{
    m_watch.stop();
    if (m_server) {
        m_server->close();
        m_server.reset();
    }
}

bool SingleInstance::askToShow(const QByteArray &token, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray request = ShowRequest;
    if (isToken(token))
        request += ' ' + token;
    socket.write(request + '\n');
    return socket.waitForBytesWritten(timeoutMs);
}
