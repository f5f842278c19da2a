#include "core/common/FileSet.h"

#include "core/common/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Written here rather than on QSaveFile: QSaveFile replaces one file at a time, so a set of
// files that must all change or none cannot be built on it, and it ignores a failed final sync.

namespace zz {

struct FileSet::Entry {
    QString target;
    QString temporary; // the staged new content; empty for a removal and once it is in place
    QString backup;    // the target as it was, kept while the commit runs
    bool removal = false;
    bool placed = false; // the new content is in place, or the target is removed
};

namespace {

int g_injectedWriteError = 0;
int g_injectedSyncError = 0;
int g_injectedReplaceError = 0;
int g_injectedReplaceFailing = 0;

const QString kNewInfix = QStringLiteral(".new-");
const QString kOldInfix = QStringLiteral(".old-");
constexpr int kRandomLength = 6;
constexpr qint64 kCopyChunk = 1024 * 1024;

QString reasonOf(int errorCode) {
    return QString::fromLocal8Bit(std::strerror(errorCode));
}

FileError cannotWrite(const QString& path, const QString& reason) {
    return FileError(path, QStringLiteral("cannot be written: %1").arg(reason));
}

std::filesystem::path fsPath(const QString& path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString errorText(const std::error_code& error) {
    return QString::fromLocal8Bit(error.message().c_str());
}

bool existsOrIsLink(const QString& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(fsPath(path), error));
}

QString besideWithRandomPart(const QString& target, const QString& infix) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = target + infix;
    for (int i = 0; i < kRandomLength; ++i)
        name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
    return name;
}

// Refuses a target that is a link, not a regular file, or that the process may not replace.
void refuseUnlessReplaceable(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink())
        throw cannotWrite(path, QStringLiteral("it is a symbolic link, which is not replaced"));
    if (!info.exists())
        return;
    if (!info.isFile())
        throw cannotWrite(path, QStringLiteral("it is not a regular file, which is not replaced"));
#ifdef Q_OS_UNIX
    // As QSaveFile did: a file its owner made read-only is not replaced by a user who may not
    // write it; root may.
    if (::access(QFile::encodeName(path).constData(), W_OK) != 0)
        throw cannotWrite(path, QStringLiteral("it is not writable (%1)").arg(reasonOf(errno)));
#else
    if (!info.isWritable())
        throw cannotWrite(path, QStringLiteral("it is not writable"));
#endif
}

// A link between the folder and the file would take the save elsewhere.
void refuseLinkedFolders(const QString& folder, const QString& path) {
    const QString base = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString prefix = base.endsWith(u'/') ? base : base + u'/';
    if (!file.startsWith(prefix))
        throw cannotWrite(
            path, QStringLiteral("it lies outside the folder %1").arg(QDir::toNativeSeparators(base)));
    const QStringList parts = file.mid(prefix.size()).split(u'/');
    QString at = base;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        at = QDir(at).filePath(parts[i]);
        if (QFileInfo(at).isSymLink())
            throw cannotWrite(
                path, QStringLiteral("the folder %1 is a symbolic link, which a save does not go through")
                          .arg(QDir::toNativeSeparators(at)));
    }
}

// Files a save of `target` killed half-way left beside it, and nothing else.
void removeLeftovers(const QString& target) {
    const QFileInfo info(target);
    const QDir folder = info.dir();
    const QString name = info.fileName();
    const QStringList candidates = folder.entryList(
        {name + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& candidate : candidates) {
        if (FileSet::isTemporaryNameOf(candidate, name))
            QFile::remove(folder.filePath(candidate));
    }
}

void syncOrThrow(QFile& file, const QString& target) {
    int error = g_injectedSyncError;
#ifdef Q_OS_UNIX
#ifdef Q_OS_LINUX
    if (error == 0 && ::fdatasync(file.handle()) != 0)
        error = errno;
#else
    if (error == 0 && ::fsync(file.handle()) != 0)
        error = errno;
#endif
#endif
    if (error != 0)
        throw cannotWrite(
            target, QStringLiteral("the data could not be synced to the disk (%1)").arg(reasonOf(error)));
}

void closeOrThrow(QFile& file, const QString& target) {
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw cannotWrite(target, file.errorString());
}

// Gives the new file the mode and, where the process may, the owner of the file it replaces.
void takeOverModeAndOwner(QFile& file, const QString& target, const QString& modelPath) {
#ifdef Q_OS_UNIX
    struct stat model {};
    if (::stat(QFile::encodeName(modelPath).constData(), &model) != 0)
        return;
    if (::fchown(file.handle(), model.st_uid, model.st_gid) != 0) {
        // A user who may not give the file away may still keep its group.
        [[maybe_unused]] const int ignored = ::fchown(file.handle(), static_cast<uid_t>(-1), model.st_gid);
    }
    // After the owner: changing it clears the set-id bits.
    if (::fchmod(file.handle(), model.st_mode & 07777) != 0)
        throw cannotWrite(target, reasonOf(errno));
#else
    if (!file.setPermissions(QFileInfo(modelPath).permissions()))
        throw cannotWrite(target, file.errorString());
#endif
}

// Creates a new, empty temporary file beside `target`: readable by its owner only when it
// will take over the mode of an existing file, else with the mode new files get.
QString createTemporary(QFile& file, const QString& target, bool privateFirst) {
    const QFileDevice::Permissions mode =
        privateFirst ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
                     : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                           QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = besideWithRandomPart(target, kNewInfix);
        file.setFileName(name);
        errno = 0;
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered, mode))
            return name;
        const int error = errno;
        if (!existsOrIsLink(name))
            throw cannotWrite(
                target, error == 0 ? file.errorString()
                                   : QStringLiteral("%1 (%2)").arg(file.errorString(), reasonOf(error)));
    }
    throw cannotWrite(target, QStringLiteral("no free name for its temporary file"));
}

void writeAllOrThrow(QFile& file, const char* data, qint64 size, qint64 doneBefore, qint64 total,
                     const QString& target) {
    qint64 done = 0;
    while (done < size) {
        const qint64 written = g_injectedWriteError != 0 ? -1 : file.write(data + done, size - done);
        if (written <= 0) {
            const QString reason =
                g_injectedWriteError != 0 ? reasonOf(g_injectedWriteError) : file.errorString();
            throw cannotWrite(target, QStringLiteral("only %1 of %2 bytes were written (%3)")
                                          .arg(doneBefore + done)
                                          .arg(total)
                                          .arg(reason));
        }
        done += written;
    }
}

// Removes a temporary file while unwinding; a file that stays is a leftover the next save removes.
void discard(const QString& path) {
    if (!path.isEmpty())
        QFile::remove(path);
}

// Keeps `target` as it is under a backup name: a second link where the file system has them
// (the target stays in place all along), else the target itself moved aside.
QString backUp(const QString& target) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString backup = besideWithRandomPart(target, kOldInfix);
        std::error_code error;
        std::filesystem::create_hard_link(fsPath(target), fsPath(backup), error);
        if (!error)
            return backup;
        if (error == std::errc::file_exists)
            continue;
        if (existsOrIsLink(backup))
            continue;
        std::filesystem::rename(fsPath(target), fsPath(backup), error);
        if (error)
            throw cannotWrite(target, QStringLiteral("it could not be set aside (%1)").arg(errorText(error)));
        return backup;
    }
    throw cannotWrite(target, QStringLiteral("no free name to set it aside"));
}

void syncFolderOf(const QString& path) {
#ifdef Q_OS_UNIX
    const int fd =
        ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        // The replace is done; a folder that cannot be synced leaves it to the system.
        [[maybe_unused]] const int ignored = ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(path);
#endif
}

} // namespace

FileSet::FileSet(QString folder)
    : m_folder(std::move(folder)) {}

FileSet::~FileSet() {
    for (const Entry& entry : m_entries)
        discard(entry.temporary);
}

bool FileSet::isTemporaryNameOf(const QString& fileName, const QString& targetName) {
    if (fileName.size() != targetName.size() + kNewInfix.size() + kRandomLength ||
        !fileName.startsWith(targetName))
        return false;
    const QStringView infix = QStringView(fileName).mid(targetName.size(), kNewInfix.size());
    if (infix != kNewInfix && infix != kOldInfix)
        return false;
    for (const QChar c : QStringView(fileName).right(kRandomLength)) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128))
            return false;
    }
    return true;
}

FileSet::Entry& FileSet::stage(const QString& path) {
    refuseLinkedFolders(m_folder, path);
    refuseUnlessReplaceable(path);
    for (const Entry& entry : m_entries) {
        if (QFileInfo(entry.target).absoluteFilePath() == QFileInfo(path).absoluteFilePath())
            throw cannotWrite(path, QStringLiteral("it is written twice in one save"));
    }
    removeLeftovers(path);
    m_entries.push_back(Entry{path, {}, {}, false, false});
    return m_entries.back();
}

void FileSet::write(const QString& path, const QByteArray& bytes) {
    Entry& entry = stage(path);
    const bool replacing = QFileInfo::exists(path);
    QFile file;
    entry.temporary = createTemporary(file, path, replacing);
    try {
        if (replacing)
            takeOverModeAndOwner(file, path, path);
        writeAllOrThrow(file, bytes.constData(), bytes.size(), 0, bytes.size(), path);
        syncOrThrow(file, path);
        closeOrThrow(file, path);
    } catch (...) {
        file.close();
        discard(std::exchange(entry.temporary, QString()));
        m_entries.pop_back();
        throw;
    }
}

void FileSet::copy(const QString& from, const QString& path) {
    const QFileInfo source(from);
    if (source.isSymLink() || !source.isFile())
        throw cannotWrite(path, QStringLiteral("%1 is not a regular file, so it is not copied")
                                    .arg(QDir::toNativeSeparators(from)));
    Entry& entry = stage(path);
    // A second link costs no space and keeps the mode and owner; a copy where links fail.
    for (int attempt = 0; attempt < 100 && entry.temporary.isEmpty(); ++attempt) {
        const QString name = besideWithRandomPart(path, kNewInfix);
        std::error_code error;
        std::filesystem::create_hard_link(fsPath(from), fsPath(name), error);
        if (!error)
            entry.temporary = name;
        else if (error != std::errc::file_exists)
            break;
    }
    if (!entry.temporary.isEmpty())
        return;

    QFile in(from);
    QFile out;
    try {
        if (!in.open(QIODevice::ReadOnly))
            throw cannotWrite(path, QStringLiteral("%1 cannot be read: %2")
                                        .arg(QDir::toNativeSeparators(from), in.errorString()));
        entry.temporary = createTemporary(out, path, true);
        takeOverModeAndOwner(out, path, from);
        const qint64 total = in.size();
        qint64 done = 0;
        for (;;) {
            const QByteArray part = in.read(kCopyChunk);
            if (in.error() != QFileDevice::NoError)
                throw cannotWrite(path, QStringLiteral("%1 cannot be read: %2")
                                            .arg(QDir::toNativeSeparators(from), in.errorString()));
            if (part.isEmpty())
                break;
            writeAllOrThrow(out, part.constData(), part.size(), done, total, path);
            done += part.size();
        }
        syncOrThrow(out, path);
        closeOrThrow(out, path);
    } catch (...) {
        out.close();
        discard(std::exchange(entry.temporary, QString()));
        m_entries.pop_back();
        throw;
    }
}

void FileSet::remove(const QString& path) {
    Entry& entry = stage(path);
    entry.removal = true;
}

void FileSet::commit() {
    // Checked again: the folder may have changed since the files were staged.
    for (const Entry& entry : m_entries) {
        refuseLinkedFolders(m_folder, entry.target);
        refuseUnlessReplaceable(entry.target);
    }
    try {
        int number = 0;
        for (Entry& entry : m_entries) {
            if (g_injectedReplaceError != 0 && ++number == g_injectedReplaceFailing)
                throw cannotWrite(entry.target, reasonOf(g_injectedReplaceError));
            if (existsOrIsLink(entry.target))
                entry.backup = backUp(entry.target);
            std::error_code error;
            if (entry.removal) {
                if (existsOrIsLink(entry.target))
                    std::filesystem::remove(fsPath(entry.target), error);
                if (error)
                    throw FileError(entry.target,
                                    QStringLiteral("cannot be removed: %1").arg(errorText(error)));
            } else {
                // Replaces the target in one step where it still exists.
                std::filesystem::rename(fsPath(entry.temporary), fsPath(entry.target), error);
                if (error)
                    throw cannotWrite(entry.target, errorText(error));
                entry.temporary.clear();
            }
            entry.placed = true;
        }
    } catch (...) {
        // Back to the folder as it was, the last change first.
        for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
            std::error_code error;
            if (!it->backup.isEmpty()) {
                std::filesystem::rename(fsPath(it->backup), fsPath(it->target), error);
                // Renaming a second link onto its first does nothing, so the name may remain.
                discard(it->backup);
            } else if (it->placed && !it->removal) {
                std::filesystem::remove(fsPath(it->target), error);
            }
        }
        throw;
    }
    for (const Entry& entry : m_entries)
        discard(entry.backup);
    for (const Entry& entry : m_entries)
        syncFolderOf(entry.target);
    m_entries.clear();
}

InjectedWriteFailure::InjectedWriteFailure(int errorCode) {
    g_injectedWriteError = errorCode;
}

InjectedWriteFailure::~InjectedWriteFailure() {
    g_injectedWriteError = 0;
}

InjectedSyncFailure::InjectedSyncFailure(int errorCode) {
    g_injectedSyncError = errorCode;
}

InjectedSyncFailure::~InjectedSyncFailure() {
    g_injectedSyncError = 0;
}

InjectedReplaceFailure::InjectedReplaceFailure(int errorCode, int failing) {
    g_injectedReplaceError = errorCode;
    g_injectedReplaceFailing = failing;
}

InjectedReplaceFailure::~InjectedReplaceFailure() {
    g_injectedReplaceError = 0;
    g_injectedReplaceFailing = 0;
}

} // namespace zz
