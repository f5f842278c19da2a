#include "core/common/BrokenFileKeeper.h"

#include "core/common/FileSet.h"

#include <QFileInfo>

namespace zz {

namespace {

QString badPathOf(const QString& path) {
    return path + QStringLiteral(".bad");
}

bool existsOrIsLink(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

void replaceKeepingBrokenFile(const QString& path, const QByteArray& bytes, bool keepOld) {
    FileSet files(QFileInfo(path).absolutePath());
    // The new file first: what refuses the save (a link, a device) then makes no copy either.
    files.write(path, bytes);
    if (keepOld && existsOrIsLink(path))
        files.copy(path, badPathOf(path));
    files.commit();
}

void BrokenFileKeeper::replace(const QString& path, const QByteArray& bytes) {
    const bool keep = remembers(path);
    replaceKeepingBrokenFile(path, bytes, keep);
    if (keep)
        forget();
}

} // namespace zz
