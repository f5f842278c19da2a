/*
 * Reads files whole, under a byte limit, and refuses anything that is not a regular file; writes
 * go through a FileSet commit. On Unix, openForReading checks the type and size on the opened
 * descriptor, so what is checked is what is read. readOpened then reads in chunks and reads at
 * most one byte past the limit, so a file that grows after the check is still refused. Read
 * failures throw FileError with "cannot be read:" and the reason. refuseLargerThanReadable throws
 * a plain Error, since the file to be written has no path yet at that point.
 */
#include "core/common/FileIo.h"

#include "core/common/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zz {

namespace {

QString reasonOf(int errorCode) {
    return QString::fromLocal8Bit(std::strerror(errorCode));
}

FileError cannotRead(const QString& path, const QString& reason) {
    return FileError(path, QStringLiteral("cannot be read: %1").arg(reason));
}

void refuseUnlessRegularSize(const QString& path, bool regular, qint64 size, qint64 maxBytes) {
    if (!regular)
        throw cannotRead(path, QStringLiteral("it is not a regular file"));
    if (size > maxBytes)
        throw cannotRead(
            path, QStringLiteral("it is %1 bytes long, more than the %2 bytes a file of its kind may have")
                      .arg(size)
                      .arg(maxBytes));
}

// Reads in chunks until the end and never more than maxBytes + 1, so a file that grows
// meanwhile still cannot fill the memory.
QByteArray readOpened(QFile& file, const QString& path, qint64 sizeSeen, qint64 maxBytes) {
    QByteArray bytes;
    // The chunk is the size seen plus one, but at least 64 KiB: a 10-byte file reads in 65536-byte
    // requests. Each request is also capped at maxBytes + 1 minus what is already held.
    const qint64 chunk = qMax<qint64>(sizeSeen + 1, 64 * 1024);
    for (;;) {
        const QByteArray part = file.read(qMin(chunk, maxBytes + 1 - bytes.size()));
        if (file.error() != QFileDevice::NoError)
            throw cannotRead(path, file.errorString());
        // An empty read is taken as the end of the file.
        if (part.isEmpty())
            return bytes;
        bytes += part;
        // With maxBytes 100, the 101st byte makes the size 101 and this check throws.
        refuseUnlessRegularSize(path, true, bytes.size(), maxBytes);
    }
}

} // namespace

std::unique_ptr<QFile> openForReading(const QString& path, qint64 maxBytes) {
#ifdef Q_OS_UNIX
    // Opened without blocking and checked on the descriptor: a FIFO put in place of the file
    // neither hangs the open nor is read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw cannotRead(path, reasonOf(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        throw cannotRead(path, reasonOf(error));
    }
    // The descriptor is closed first, because refuseUnlessRegularSize always throws when either
    // condition holds.
    if (!S_ISREG(st.st_mode) || st.st_size > maxBytes) {
        ::close(fd);
        refuseUnlessRegularSize(path, S_ISREG(st.st_mode), st.st_size, maxBytes);
    }
    auto file = std::make_unique<QFile>();
    // With AutoCloseHandle the QFile owns the descriptor from here on; if the open fails, it is
    // closed by hand.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw cannotRead(path, file->errorString());
    }
    return file;
#else
    // A path that does not exist is not checked here; the open below then reports the error.
    const QFileInfo info(path);
    if (info.exists())
        refuseUnlessRegularSize(path, info.isFile(), info.size(), maxBytes);
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        throw cannotRead(path, file->errorString());
    return file;
#endif
}

QByteArray readWholeFile(const QString& path, qint64 maxBytes) {
    const std::unique_ptr<QFile> file = openForReading(path, maxBytes);
    // The size seen at open only sets the chunk size; the byte limit itself is enforced while
    // reading.
    return readOpened(*file, path, file->size(), maxBytes);
}

void refuseLargerThanReadable(qint64 size, const QString& largestPart, qint64 maxBytes) {
    // A size exactly equal to maxBytes is allowed.
    if (size <= maxBytes)
        return;
    QString reason =
        QStringLiteral("it would be %1 bytes long, more than the %2 bytes a file of its kind may "
                       "have to be read back")
            .arg(size)
            .arg(maxBytes);
    if (!largestPart.isEmpty())
        reason += QStringLiteral(" (%1)").arg(largestPart);
    throw Error(reason);
}

// The file is written through a FileSet in its own folder and takes effect on commit.
void writeFileAtomically(const QString& path, const QByteArray& bytes) {
    FileSet files(QFileInfo(path).absolutePath());
    files.write(path, bytes);
    files.commit();
}

} // namespace zz
