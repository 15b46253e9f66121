// SPDX-FileCopyrightText: 2026 The 九九をおぼえよう！ developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Writing a file whole: the new bytes are on the disk before the earlier file
// is replaced, so a full disk, a failed write or a power cut leaves either the
// earlier file or the new one, never an empty or cut one.
#pragma once

#include <QByteArray>
#include <QString>

enum class WholeFileResult {
    Written,
    CannotCreate, // the file can be neither replaced nor written over
    WriteFailed,  // writing or syncing the bytes failed (a full disk, an I/O error)
};

// Whether the earlier file may be written over in place when no new file can
// be made beside it. A file that others read while it is written (a snapshot
// in a shared folder) must only ever be replaced whole.
enum class WholeFileInPlace { Allowed, Refused };

// Writes bytes as the file at path. A symbolic link at path is followed: the
// file it points to is replaced and the link stays. The bytes go into a new
// file beside it, which replaces the earlier one once they are synced; only
// when no file can be made beside it (the folder is read-only, the file itself
// is not) is the earlier file written over in place, if `inPlace` allows it. A
// file that exists but is read-only is left alone (CannotCreate).
//
// On failure the earlier file is as it was, except in place when the write
// fails part way after the space for it was reserved.
WholeFileResult writeWholeFile(const QString &path, const QByteArray &bytes,
                               WholeFileInPlace inPlace = WholeFileInPlace::Allowed);
