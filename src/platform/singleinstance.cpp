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

const QByteArray SingleInstance::ShowRequest = "show\n";

static QString perUserDir(const QString &dir)
{
    if (!dir.isEmpty())
        return dir;
    QString d = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (d.isEmpty())
        d = QDir::tempPath();
    return d;
}

SingleInstance::SingleInstance(const QString &name, const QString &dir)
    : m_name(name),
      m_socketName(
#ifdef Q_OS_WIN
          name + QLatin1Char('-') + qEnvironmentVariable("USERNAME")
#else
          perUserDir(dir) + QLatin1Char('/') + name + QLatin1String(".sock")
#endif
              ),
      m_lockPath(perUserDir(dir) + QLatin1Char('/') + name + QLatin1String(".lock"))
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
    // A named mutex lives as long as a process holds a handle to it.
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
    // The system's lock on the open file, not the file's existence or content,
    // says whether a copy runs: the file is never removed, since a copy that
    // removed it could leave a later one locking a file nobody else sees.
    const QByteArray path = QFile::encodeName(m_lockPath);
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

void SingleInstance::listen(std::function<void()> onShow)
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
                // Bounded read: the one request is a few bytes; anything longer
                // or different is dropped.
                if (socket->bytesAvailable() < ShowRequest.size())
                    return;
                const QByteArray got = socket->read(ShowRequest.size());
                socket->abort();
                if (got == ShowRequest && m_onShow)
                    m_onShow();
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

bool SingleInstance::askToShow(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(ShowRequest);
    return socket.waitForBytesWritten(timeoutMs);
}
