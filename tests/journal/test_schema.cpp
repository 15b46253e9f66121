// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The journal's file format and its one change of form so far: a journal of
// an earlier version, in WAL mode, turned into a rollback journal with every
// entry kept (those still in its -wal too), its side files gone and never
// mapped into memory on the way; a rollback journal left as it is; a journal
// another program has open in WAL mode left for later.
#include "journal/schema.h"
#include "journal/sqlite.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Makes a journal of `entries` entries at `path`, in WAL mode; with
// `inWal`, the last of them only in its -wal file, as a program that ended
// without a checkpoint leaves them.
void makeWalJournal(const QString &path, int entries, bool inWal)
{
    Sqlite::Database db;
    QString why;
    QVERIFY2(db.open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &why), qPrintable(why));
    QVERIFY2(JournalSchema::prepare(db.handle(), &why), qPrintable(why));
    QVERIFY2(db.exec("PRAGMA journal_mode = WAL", &why), qPrintable(why));
    if (inWal)
        sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    QVERIFY(db.exec("PRAGMA wal_autocheckpoint = 0", &why));
    for (int i = 0; i < entries; ++i)
        QVERIFY2(db.exec(QStringLiteral("INSERT INTO entry (t, utc_offset, kind) VALUES (%1, 32400, 1)")
                             .arg(1765000000000LL + i),
                         &why),
                 qPrintable(why));
}

qint64 count(sqlite3 *db)
{
    Sqlite::Statement s;
    sqlite3_stmt *raw = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM entry", -1, &raw, nullptr);
    s = Sqlite::Statement(raw);
    return s && s.step() == SQLITE_ROW ? s.int64(0) : -1;
}

} // namespace

class TestSchema : public QObject {
    Q_OBJECT
private slots:
    void migrateWalToRollback_data();
    void migrateWalToRollback();
};

void TestSchema::migrateWalToRollback_data()
{
    QTest::addColumn<QString>("journal");
    QTest::addColumn<bool>("migrated");
    QTest::newRow("WAL, every entry in the file") << "wal" << true;
    QTest::newRow("WAL, the newest entries only in its -wal") << "wal pending" << true;
    QTest::newRow("WAL, with a -shm emptied") << "wal emptied shm" << true;
    QTest::newRow("a rollback journal: nothing to do") << "rollback" << true;
    QTest::newRow("WAL, open in another program") << "wal open" << false;
}

void TestSchema::migrateWalToRollback()
{
    QFETCH(QString, journal);
    QFETCH(bool, migrated);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal.sqlite"));
    if (journal == QLatin1String("rollback")) {
        Sqlite::Database db;
        QString why;
        QVERIFY(db.open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &why));
        QVERIFY(JournalSchema::prepare(db.handle(), &why));
        QVERIFY(db.exec("INSERT INTO entry (t, utc_offset, kind) VALUES (1765000000000, 32400, 1)", &why));
    } else {
        makeWalJournal(path, 50, journal.contains(QLatin1String("pending")));
    }
    if (journal.contains(QLatin1String("pending")))
        QVERIFY(QFileInfo(path + QStringLiteral("-wal")).size() > 0);
    if (journal.contains(QLatin1String("emptied")))
        writeBytes(path + QStringLiteral("-shm"), QByteArray());
    Sqlite::Database other;
    QString why;
    if (journal.contains(QLatin1String("open"))) {
        QVERIFY(other.open(path, SQLITE_OPEN_READWRITE, &why));
        QCOMPARE(count(other.handle()), qint64(50));
    }
    const QByteArray before = fileBytes(path);

    Sqlite::Database db;
    QVERIFY(db.open(path, SQLITE_OPEN_READWRITE, &why));
    QCOMPARE(JournalSchema::migrateWalToRollback(db.handle(), path, &why), migrated);
    if (!migrated) {
        QVERIFY(!why.isEmpty());
        QCOMPARE(fileBytes(path), before);
        return;
    }
    QString mode;
    QVERIFY(db.text("PRAGMA journal_mode", &mode, &why));
    QCOMPARE(mode, QStringLiteral("delete"));
    QCOMPARE(count(db.handle()), journal == QLatin1String("rollback") ? qint64(1) : qint64(50));
    // Written to, as the journal's writer does next, by another program too.
    QVERIFY2(db.exec("INSERT INTO entry (t, utc_offset, kind) VALUES (1765000001000, 32400, 2)", &why), qPrintable(why));
    Sqlite::Database reader;
    QVERIFY(reader.open(path, SQLITE_OPEN_READONLY, &why));
    QCOMPARE(count(reader.handle()), journal == QLatin1String("rollback") ? qint64(2) : qint64(51));
    QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
    QVERIFY(!QFile::exists(path + QStringLiteral("-shm")));
    QString check;
    QVERIFY(reader.text("PRAGMA integrity_check", &check, &why));
    QCOMPARE(check, QStringLiteral("ok"));
}

QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"
