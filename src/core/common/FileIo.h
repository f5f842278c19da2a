#pragma once

#include "core/common/FileSet.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

namespace zz {

// Generous bound for an XML or language file: anything larger is refused before it is read.
inline constexpr qint64 kMaxTextFileBytes = 64 * 1024 * 1024;

// Reads a whole file; throws FileError naming the file when it cannot be read, when it is
// not a regular file (a FIFO is never opened, a device never read) or when it is larger
// than `maxBytes`.
QByteArray readWholeFile(const QString& path, qint64 maxBytes = kMaxTextFileBytes);

// Opens a file for reading as readWholeFile does, for a reader that takes it in parts; throws
// FileError as readWholeFile does. The reader stops past `maxBytes` itself, should the file grow.
std::unique_ptr<QFile> openForReading(const QString& path, qint64 maxBytes = kMaxTextFileBytes);

// Refuses, before anything is written, a document that the readers would refuse as larger
// than the bound of its kind: throws Error naming the size and `largestPart` (what takes the
// most room, such as "row 3 alone takes 104857600 bytes"; may be empty).
void refuseLargerThanReadable(qint64 size, const QString& largestPart = {},
                              qint64 maxBytes = kMaxTextFileBytes);

// Writes `bytes` as `path` through a FileSet of one file: the previous file stays intact on
// any failure (full disk, read-only folder, failed sync, crash) and no temporary file stays.
// Refuses a `path` that is a symbolic link or anything but a regular file. Throws FileError
// naming the file and the reason.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace zz
