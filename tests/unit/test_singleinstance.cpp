// The single-instance lock and the show-yourself server, on real files and
// real local sockets: only a live copy holding the lock refuses a start,
// whatever the lock file holds, and the server goes on answering after a
// flood of connections and after accepting fails.
#include "platform/singleinstance.h"

#include "childprocess.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

Q_DECLARE_METATYPE(SingleInstance::LockResult)

namespace {

const QString Name = QStringLiteral("Rimpo");

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

bool readable(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
}

// Another copy in a process of its own: it takes the lock, says how that
// went, and lives until it is stopped or killed.
class OtherCopy {
public:
    explicit OtherCopy(const QString &dir)
    {
        int report[2], hold[2];
        if (pipe(report) != 0 || pipe(hold) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(report[0]);
            close(hold[1]);
            SingleInstance copy(Name, dir);
            const char result = char('0' + copy.tryLock());
            if (write(report[1], &result, 1) != 1)
                _exit(1);
            char c;
            while (read(hold[0], &c, 1) > 0) {
            }
            _exit(0);
        }
        close(report[1]);
        close(hold[0]);
        m_hold = hold[1];
        char c = 0;
        if (read(report[0], &c, 1) == 1)
            m_result = c - '0';
        close(report[0]);
    }
    ~OtherCopy()
    {
        if (m_hold >= 0)
            close(m_hold);
        if (m_pid > 0)
            waitpid(m_pid, nullptr, 0);
    }
    int result() const { return m_result; }
    void kill()
    {
        ::kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_hold = -1;
    int m_result = -1;
};

// The pid of a process that has ended.
qint64 deadPid()
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

int connectTo(const QString &socketPath)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    qstrncpy(addr.sun_path, QFile::encodeName(socketPath).constData(), sizeof addr.sun_path);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Kills a child process when the test step ends, however it ends.
struct KillOnExit {
    pid_t pid;
    ~KillOnExit()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

// The lowest file descriptor not in use.
int lowestFreeDescriptor()
{
    const int fd = ::dup(0);
    ::close(fd);
    return fd;
}

// Lowers this process's limit of open files for as long as it lives.
class DescriptorLimit {
public:
    explicit DescriptorLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_NOFILE, &m_saved);
        rlimit lowered = m_saved;
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~DescriptorLimit() { setrlimit(RLIMIT_NOFILE, &m_saved); }

private:
    rlimit m_saved{};
};

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void lockStates_data();
    void lockStates();
    void readOnlyFolder_data();
    void readOnlyFolder();
    void showRequestAfterAFlood();
    void listensAgainAfterAcceptFails();
};

void TestSingleInstance::lockStates_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<SingleInstance::LockResult>("expected");
    QTest::newRow("no lock file") << "none" << SingleInstance::Locked;
    QTest::newRow("empty lock file (left by a full disk)") << "empty" << SingleInstance::Locked;
    QTest::newRow("garbage in the lock file") << "garbage" << SingleInstance::Locked;
    QTest::newRow("lock file naming a copy that has ended") << "dead pid" << SingleInstance::Locked;
    QTest::newRow("lock file naming a live process that holds no lock") << "live pid" << SingleInstance::Locked;
    QTest::newRow("held by a live copy") << "held" << SingleInstance::HeldByAnother;
    QTest::newRow("held by a copy that was killed") << "killed" << SingleInstance::Locked;
    // A lock that cannot be had at all counts as no other copy.
    QTest::newRow("no runtime folder") << "no folder" << SingleInstance::LockFailed;
    QTest::newRow("the runtime folder is a file") << "folder is a file" << SingleInstance::LockFailed;
    // An open folder can be locked as well as a file.
    QTest::newRow("the lock file is a folder") << "lock is a folder" << SingleInstance::Locked;
}

void TestSingleInstance::lockStates()
{
    QFETCH(QString, state);
    QFETCH(SingleInstance::LockResult, expected);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QString dir = tmp.path();
    const QString lockPath = dir + QStringLiteral("/Rimpo.lock");
    std::unique_ptr<OtherCopy> other;
    if (state == QLatin1String("empty")) {
        writeBytes(lockPath, QByteArray());
    } else if (state == QLatin1String("garbage")) {
        writeBytes(lockPath, QByteArray("\xFF\x00garbage\n\n\x01", 12));
    } else if (state == QLatin1String("dead pid")) {
        writeBytes(lockPath, QByteArray::number(deadPid()) + "\nkuku99\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    } else if (state == QLatin1String("live pid")) {
        writeBytes(lockPath, QByteArray::number(getpid()) + "\nkuku99\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    } else if (state == QLatin1String("held") || state == QLatin1String("killed")) {
        other = std::make_unique<OtherCopy>(dir);
        QCOMPARE(other->result(), int(SingleInstance::Locked));
        if (state == QLatin1String("killed"))
            other->kill();
    } else if (state == QLatin1String("no folder")) {
        dir += QStringLiteral("/missing");
    } else if (state == QLatin1String("folder is a file")) {
        dir += QStringLiteral("/file");
        writeBytes(dir, "x");
    } else if (state == QLatin1String("lock is a folder")) {
        QVERIFY(QDir().mkpath(lockPath));
    }

    SingleInstance instance(Name, dir);
    QCOMPARE(instance.tryLock(), expected);
    if (expected == SingleInstance::Locked) {
        // ... and now this copy keeps a later one out.
        OtherCopy later(dir);
        QCOMPARE(later.result(), int(SingleInstance::HeldByAnother));
    }
}

void TestSingleInstance::readOnlyFolder_data()
{
    QTest::addColumn<bool>("lockFileExists");
    QTest::addColumn<SingleInstance::LockResult>("expected");
    QTest::newRow("read-only runtime folder without a lock file") << false << SingleInstance::LockFailed;
    QTest::newRow("read-only runtime folder with a lock file") << true << SingleInstance::Locked;
}

void TestSingleInstance::readOnlyFolder()
{
    QFETCH(bool, lockFileExists);
    QFETCH(SingleInstance::LockResult, expected);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    if (lockFileExists)
        writeBytes(tmp.filePath(QStringLiteral("Rimpo.lock")), "garbage");
    child::giveToOrdinaryUser(tmp.path());
    QVERIFY(QFile::setPermissions(tmp.path(), QFile::ReadOwner | QFile::ExeOwner));
    child::Options asUser;
    asUser.ordinaryUser = true;
    const auto got = child::run(asUser, [&] {
        SingleInstance instance(Name, tmp.path());
        return QByteArray::number(instance.tryLock());
    });
    QFile::setPermissions(tmp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(got);
    QCOMPARE(got->toInt(), int(expected));
}

void TestSingleInstance::showRequestAfterAFlood()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString socketPath = tmp.filePath(QStringLiteral("Rimpo.sock"));
    SingleInstance instance(Name, tmp.path());
    QCOMPARE(instance.tryLock(), SingleInstance::Locked);
    int shown = 0;
    instance.listen([&shown] { ++shown; });
    QVERIFY(instance.isListening());

    // Room for a few dozen more open files only, as a program that already
    // uses many has; the flood is ten times that.
    DescriptorLimit limit(rlim_t(lowestFreeDescriptor() + 40));
    int report[2];
    QCOMPARE(pipe(report), 0);
    const pid_t flooder = fork();
    if (flooder == 0) {
        close(report[0]);
        rlimit many{4096, 4096};
        setrlimit(RLIMIT_NOFILE, &many);
        for (int i = 0; i < 400; ++i)
            connectTo(socketPath); // held open until the process ends
        if (write(report[1], "d", 1) != 1)
            _exit(1);
        pause();
        _exit(0);
    }
    KillOnExit stopFlooder{flooder};
    close(report[1]);
    QTRY_VERIFY_WITH_TIMEOUT(readable(report[0]), 30000);
    close(report[0]);

    // While the callers still hold their connections, the program can open
    // a file (RecLog.txt at a close), and a second start reaches it.
    QFile probe(tmp.filePath(QStringLiteral("probe")));
    QVERIFY(probe.open(QIODevice::WriteOnly));
    probe.close();
    QVERIFY(instance.isListening());
    QVERIFY(instance.askToShow());
    QTRY_COMPARE(shown, 1);
}

void TestSingleInstance::listensAgainAfterAcceptFails()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString socketPath = tmp.filePath(QStringLiteral("Rimpo.sock"));
    SingleInstance instance(Name, tmp.path());
    QCOMPARE(instance.tryLock(), SingleInstance::Locked);
    int shown = 0;
    instance.listen([&shown] { ++shown; });
    QVERIFY(instance.isListening());

    const int caller = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    QVERIFY(caller >= 0);
    {
        // No descriptor left: accepting the caller fails, and Qt closes the
        // server and removes its socket file.
        DescriptorLimit none{rlim_t(lowestFreeDescriptor())};
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        qstrncpy(addr.sun_path, QFile::encodeName(socketPath).constData(), sizeof addr.sun_path);
        QCOMPARE(::connect(caller, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
        QTRY_VERIFY(!QFile::exists(socketPath));
        QVERIFY(!instance.isListening());
    }
    ::close(caller);

    // Descriptors again: the server is back, and a second start reaches it.
    QTRY_VERIFY_WITH_TIMEOUT(instance.isListening(), 3 * SingleInstance::RelistenMs + 2000);
    QVERIFY(instance.askToShow());
    QTRY_COMPARE(shown, 1);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_singleinstance.moc"
