// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The single-instance lock and the show-yourself server, on real files and
// real local sockets: only a live copy holding the lock refuses a start,
// whatever the lock file holds; a folder that cannot hold the lock passes it
// on to the next place; the request carries the desktop's activation token;
// and the server goes on answering after a flood of connections and after
// accepting fails.
#include "platform/singleinstance.h"

#include "childprocess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    explicit OtherCopy(const QStringList &places)
    {
        int report[2], hold[2];
        if (pipe(report) != 0 || pipe(hold) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(report[0]);
            close(hold[1]);
            SingleInstance copy(Name, places);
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
    void lockPlaces_data();
    void lockPlaces();
    void showRequest_data();
    void showRequest();
    void tokenReachesTheCopyInTheNextPlace();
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
        other = std::make_unique<OtherCopy>(QStringList{dir});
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

    SingleInstance instance(Name, QStringList{dir});
    QCOMPARE(instance.tryLock(), expected);
    if (expected == SingleInstance::Locked) {
        // ... and now this copy keeps a later one out.
        OtherCopy later(QStringList{dir});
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
        SingleInstance instance(Name, QStringList{tmp.path()});
        return QByteArray::number(instance.tryLock());
    });
    QFile::setPermissions(tmp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(got);
    QCOMPARE(got->toInt(), int(expected));
}

// The places tried in turn (the runtime folder, the cache folder, the
// program folder), each in a state given by a letter: w writable, r
// read-only and empty, l read-only holding a lock file, m missing, f a file.
void TestSingleInstance::lockPlaces_data()
{
    QTest::addColumn<QString>("states");
    QTest::addColumn<SingleInstance::LockResult>("expected");
    QTest::addColumn<int>("lockedIn"); // the place whose lock file is held; -1 none
    QTest::newRow("writable runtime folder: the lock is there") << "ww" << SingleInstance::Locked << 0;
    QTest::newRow("read-only empty runtime folder: the cache folder") << "rw" << SingleInstance::Locked << 1;
    QTest::newRow("read-only runtime folder holding a lock file: locked there") << "lw" << SingleInstance::Locked << 0;
    QTest::newRow("no runtime folder: the cache folder") << "mw" << SingleInstance::Locked << 1;
    QTest::newRow("the runtime folder is a file: the cache folder") << "fw" << SingleInstance::Locked << 1;
    QTest::newRow("runtime and cache folders read-only: the program folder") << "rrw" << SingleInstance::Locked << 2;
    QTest::newRow("no place can hold a lock: unguarded") << "rmr" << SingleInstance::LockFailed << -1;
}

void TestSingleInstance::lockPlaces()
{
    QFETCH(QString, states);
    QFETCH(SingleInstance::LockResult, expected);
    QFETCH(int, lockedIn);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QStringList places;
    QStringList readOnly;
    for (int i = 0; i < states.size(); ++i) {
        const QString place = tmp.filePath(QString::number(i));
        places << place;
        const char state = states.at(i).toLatin1();
        if (state == 'f')
            writeBytes(place, "x");
        if (state == 'w' || state == 'r' || state == 'l')
            QVERIFY(QDir().mkpath(place));
        if (state == 'l')
            writeBytes(place + QStringLiteral("/Rimpo.lock"), "garbage");
        if (state == 'r' || state == 'l')
            readOnly << place;
    }
    child::giveToOrdinaryUser(tmp.path());
    for (const QString &place : std::as_const(readOnly))
        QVERIFY(QFile::setPermissions(place, QFile::ReadOwner | QFile::ExeOwner));
    // A first copy and a later one, both as an ordinary user, for whom a
    // read-only folder really is one.
    child::Options asUser;
    asUser.ordinaryUser = true;
    const auto got = child::run(asUser, [&] {
        SingleInstance first(Name, places);
        const int result = first.tryLock();
        OtherCopy later(places);
        return QByteArray::number(result) + ' ' + QByteArray::number(later.result());
    });
    for (const QString &place : std::as_const(readOnly))
        QFile::setPermissions(place, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(got);
    const QList<QByteArray> results = got->split(' ');
    QCOMPARE(results.value(0).toInt(), int(expected));
    // The later copy is kept out wherever the first one holds the lock, and
    // starts as unguarded as the first when no place can hold one.
    QCOMPARE(results.value(1).toInt(),
             int(expected == SingleInstance::Locked ? SingleInstance::HeldByAnother : SingleInstance::LockFailed));
    // A lock file only where the lock is (or was already): no place after it
    // is touched.
    for (int i = 0; i < places.size(); ++i)
        QCOMPARE(QFileInfo(places[i] + QStringLiteral("/Rimpo.lock")).isFile(),
                 i == lockedIn || states.at(i) == QLatin1Char('l'));
}

void TestSingleInstance::showRequest_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QByteArray>("token");
    QTest::newRow("show, no token") << QByteArray("show\n") << true << QByteArray();
    QTest::newRow("show with a token") << QByteArray("show kwin-1234_5.6\n") << true << QByteArray("kwin-1234_5.6");
    QTest::newRow("a token with a control character is left out")
        << QByteArray("show ab\x01" "c\n") << true << QByteArray();
    QTest::newRow("a token with a blank is left out") << QByteArray("show a b\n") << true << QByteArray();
    QTest::newRow("another word") << QByteArray("shout\n") << false << QByteArray();
    QTest::newRow("no end of line") << QByteArray("show") << false << QByteArray();
    QTest::newRow("a line longer than any request")
        << QByteArray("show " + QByteArray(SingleInstance::MaxRequest, 'x') + "\n") << false << QByteArray();
}

void TestSingleInstance::showRequest()
{
    QFETCH(QByteArray, request);
    QFETCH(bool, shown);
    QFETCH(QByteArray, token);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    SingleInstance instance(Name, QStringList{tmp.path()});
    QCOMPARE(instance.tryLock(), SingleInstance::Locked);
    QList<QByteArray> got;
    instance.listen([&got](const QByteArray &t) { got << t; });
    const int fd = connectTo(tmp.filePath(QStringLiteral("Rimpo.sock")));
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, request.constData(), size_t(request.size())), ssize_t(request.size()));
    if (shown) {
        QTRY_COMPARE(got.size(), 1);
        QCOMPARE(got.first(), token);
    } else {
        // The caller is dropped (at the latest after a while) without a show.
        char c;
        QTRY_VERIFY_WITH_TIMEOUT(readable(fd) && ::read(fd, &c, 1) == 0, 5000);
        QVERIFY(got.isEmpty());
    }
    ::close(fd);
}

// A runtime folder that cannot hold the socket: the later copy finds the first
// one beside the lock in the next place, and hands on its token.
void TestSingleInstance::tokenReachesTheCopyInTheNextPlace()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString runtime = tmp.filePath(QStringLiteral("runtime"));
    writeBytes(runtime, "not a folder");
    const QStringList places{runtime, tmp.filePath(QStringLiteral("cache"))};
    QVERIFY(QDir().mkpath(places[1]));
    SingleInstance first(Name, places);
    QCOMPARE(first.tryLock(), SingleInstance::Locked);
    QList<QByteArray> got;
    first.listen([&got](const QByteArray &t) { got << t; });
    QVERIFY(first.isListening());

    SingleInstance later(Name, places);
    QCOMPARE(later.tryLock(), SingleInstance::HeldByAnother);
    QVERIFY(later.askToShow("sway-token-17"));
    QTRY_COMPARE(got, QList<QByteArray>{"sway-token-17"});
}

void TestSingleInstance::showRequestAfterAFlood()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString socketPath = tmp.filePath(QStringLiteral("Rimpo.sock"));
    SingleInstance instance(Name, QStringList{tmp.path()});
    QCOMPARE(instance.tryLock(), SingleInstance::Locked);
    int shown = 0;
    instance.listen([&shown](const QByteArray &) { ++shown; });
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
    SingleInstance instance(Name, QStringList{tmp.path()});
    QCOMPARE(instance.tryLock(), SingleInstance::Locked);
    int shown = 0;
    instance.listen([&shown](const QByteArray &) { ++shown; });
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
