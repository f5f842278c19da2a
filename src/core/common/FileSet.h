#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace zz {

// Replaces several files so that either every one of them changes or none does: each new
// file is written and synced beside its target first, and only once all are written are the
// targets replaced or removed; a failure on the way puts back what was already replaced.
//
// The files lie in `folder` or below it. `folder` itself may be reached through links the
// user made, but no folder between it and a file may be a symbolic link, and a target that is
// a link or anything but a regular file is refused, never replaced. A replaced file keeps its
// mode and, where the process may, its owner. Temporary files this writer left behind (a save
// killed half-way) are removed on the next save of their file; nothing else is.
//
// Every failure throws FileError naming the file and the reason; the folder is then as before.
class FileSet {
public:
    explicit FileSet(QString folder);
    ~FileSet(); // discards what is staged unless committed
    FileSet(const FileSet&) = delete;
    FileSet& operator=(const FileSet&) = delete;

    // Stages `bytes` as the new content of `path`.
    void write(const QString& path, const QByteArray& bytes);
    // Stages a copy of the regular file `from`, of any size and with its permissions, as the
    // new content of `path`.
    void copy(const QString& from, const QString& path);
    // Stages the removal of `path`; nothing happens to a path that does not exist.
    void remove(const QString& path);
    // Replaces and removes the targets in the order they were staged.
    void commit();

    // The temporary name of a new `path` while it is written ("var.xml.new-AbC123").
    static bool isTemporaryNameOf(const QString& fileName, const QString& targetName);

    struct Entry;

private:
    Entry& stage(const QString& path);

    QString m_folder;
    std::vector<Entry> m_entries;
};

// Where a test cannot mount a full or read-only file system, it makes every write of the
// file writers fail with `errorCode` (an errno value) while this object lives.
class InjectedWriteFailure {
public:
    explicit InjectedWriteFailure(int errorCode);
    ~InjectedWriteFailure();
    InjectedWriteFailure(const InjectedWriteFailure&) = delete;
    InjectedWriteFailure& operator=(const InjectedWriteFailure&) = delete;
};

// Makes the final sync of every file written fail with `errorCode` (EIO, EDQUOT, ENOSPC) while
// this object lives: the failure a disk reports only when the data is flushed.
class InjectedSyncFailure {
public:
    explicit InjectedSyncFailure(int errorCode);
    ~InjectedSyncFailure();
    InjectedSyncFailure(const InjectedSyncFailure&) = delete;
    InjectedSyncFailure& operator=(const InjectedSyncFailure&) = delete;
};

// Makes a commit fail with `errorCode` when it comes to its replacement number `failing`
// (counted from 1), after the ones before it are done, while this object lives: the failure
// that must put the replaced files back.
class InjectedReplaceFailure {
public:
    InjectedReplaceFailure(int errorCode, int failing);
    ~InjectedReplaceFailure();
    InjectedReplaceFailure(const InjectedReplaceFailure&) = delete;
    InjectedReplaceFailure& operator=(const InjectedReplaceFailure&) = delete;
};

} // namespace zz
