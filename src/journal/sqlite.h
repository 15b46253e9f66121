// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// SQLite's own library, as the journal's writer and publisher use it: a
// connection and its statements, each closed by its owner, and the error
// text of each failure.
//
// Only SQLite and the C++ library are touched here, never an object of Qt's
// SQL module: the writer's and the publisher's threads may outlive the
// application object (a disk or share that hangs as the program ends), and
// Qt's SQL drivers and connection registry are torn down with it.
#pragma once

#include <QString>
#include <memory>
#include <sqlite3.h>

namespace Sqlite {

// SQLite's result code without the detail that extended codes add.
inline int primary(int code) { return code & 0xff; }

struct StatementDeleter {
    void operator()(sqlite3_stmt *s) const { sqlite3_finalize(s); }
};

class Statement {
public:
    Statement() = default;
    explicit Statement(sqlite3_stmt *s) : s_(s) {}
    explicit operator bool() const { return bool(s_); }
    sqlite3_stmt *get() const { return s_.get(); }

    void bind(int i, qint64 v) { sqlite3_bind_int64(s_.get(), i, v); }
    void bindNull(int i) { sqlite3_bind_null(s_.get(), i); }
    void bind(int i, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(s_.get(), i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    // The value of column `c`, or `none` when it is NULL.
    qint64 int64(int c, qint64 none = 0) const
    {
        return sqlite3_column_type(s_.get(), c) == SQLITE_NULL ? none : sqlite3_column_int64(s_.get(), c);
    }
    bool isNull(int c) const { return sqlite3_column_type(s_.get(), c) == SQLITE_NULL; }
    QString text(int c) const
    {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(s_.get(), c));
        return p ? QString::fromUtf8(p, sqlite3_column_bytes(s_.get(), c)) : QString();
    }
    int step() { return sqlite3_step(s_.get()); }
    void reset()
    {
        sqlite3_reset(s_.get());
        sqlite3_clear_bindings(s_.get());
    }

private:
    std::unique_ptr<sqlite3_stmt, StatementDeleter> s_;
};

class Database {
public:
    Database() = default;
    ~Database() { close(); }
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens `path` (a file name, or a URI with SQLITE_OPEN_URI) with `flags`;
    // false with `why` set when it cannot be opened.
    bool open(const QString &path, int flags, QString *why)
    {
        close();
        const int rc = sqlite3_open_v2(path.toUtf8().constData(), &h_, flags, nullptr);
        if (rc != SQLITE_OK) {
            *why = h_ ? error() : QString::fromUtf8(sqlite3_errstr(rc));
            code_ = rc;
            close();
            return false;
        }
        sqlite3_extended_result_codes(h_, 1);
        return true;
    }
    void close()
    {
        if (h_)
            sqlite3_close_v2(h_);
        h_ = nullptr;
    }
    sqlite3 *handle() const { return h_; }
    bool isOpen() const { return h_ != nullptr; }

    // The last failure's text and primary result code.
    QString error() const { return h_ ? QString::fromUtf8(sqlite3_errmsg(h_)) : QString(); }
    int code() const { return h_ ? primary(sqlite3_extended_errcode(h_)) : primary(code_); }

    // Runs one or more statements without results.
    bool exec(const char *sql, QString *why)
    {
        char *message = nullptr;
        if (sqlite3_exec(h_, sql, nullptr, nullptr, &message) == SQLITE_OK)
            return true;
        *why = message ? QString::fromUtf8(message) : error();
        sqlite3_free(message);
        return false;
    }
    bool exec(const QString &sql, QString *why) { return exec(sql.toUtf8().constData(), why); }

    // A statement; empty with `why` set when it cannot be made.
    Statement prepare(const char *sql, QString *why)
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(h_, sql, -1, &s, nullptr) != SQLITE_OK) {
            sqlite3_finalize(s);
            *why = error();
            return Statement();
        }
        return Statement(s);
    }
    Statement prepare(const QString &sql, QString *why) { return prepare(sql.toUtf8().constData(), why); }

    // The first column of the first row of `sql` (a PRAGMA, a count); false
    // with `why` set when it fails or gives no row.
    bool value(const char *sql, qint64 *v, QString *why)
    {
        Statement s = prepare(sql, why);
        if (!s)
            return false;
        const int rc = s.step();
        if (rc != SQLITE_ROW) {
            *why = rc == SQLITE_DONE ? QStringLiteral("no value for %1").arg(QLatin1String(sql)) : error();
            return false;
        }
        *v = s.int64(0);
        return true;
    }
    bool text(const char *sql, QString *v, QString *why)
    {
        Statement s = prepare(sql, why);
        if (!s)
            return false;
        const int rc = s.step();
        if (rc != SQLITE_ROW) {
            *why = rc == SQLITE_DONE ? QStringLiteral("no value for %1").arg(QLatin1String(sql)) : error();
            return false;
        }
        *v = s.text(0);
        return true;
    }

private:
    sqlite3 *h_ = nullptr;
    int code_ = SQLITE_OK;
};

} // namespace Sqlite
