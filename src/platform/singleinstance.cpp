#include "platform/singleinstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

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
    : m_socketName(
#ifdef Q_OS_WIN
          name + QLatin1Char('-') + qEnvironmentVariable("USERNAME")
#else
          perUserDir(dir) + QLatin1Char('/') + name + QLatin1String(".sock")
#endif
              ),
      m_lock(perUserDir(dir) + QLatin1Char('/') + name + QLatin1String(".lock"))
{
    // Never stale by age: only a lock whose process has gone is taken over.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    stopListening();
}

bool SingleInstance::tryLock()
{
    return m_lock.tryLock(0);
}

bool SingleInstance::listen(std::function<void()> onShow)
{
    m_onShow = std::move(onShow);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a socket file left here is a crashed copy's.
    QLocalServer::removeServer(m_socketName);
    if (!m_server->listen(m_socketName)) {
        m_server.reset();
        return false;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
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
