#pragma once

#include <QByteArray>
#include <QString>

namespace zz {

// The one keeper of a file that could not be read: writes `bytes` as `path` and, with
// `keepOld` and `path` existing, keeps the file as it was as `path` + ".bad" (replacing an
// older copy, with the original's permissions) in the same step, so that either both happen
// or neither. Throws FileError naming the file and the reason.
void replaceKeepingBrokenFile(const QString& path, const QByteArray& bytes, bool keepOld);

// Remembers a file whose content was not fully taken over (broken, unreadable, too large, or
// only partly loaded), so that the save replacing it first keeps it as ".bad".
class BrokenFileKeeper {
public:
    void remember(const QString& path) { m_path = path; }
    void forget() { m_path.clear(); }
    bool remembers(const QString& path) const { return !m_path.isEmpty() && m_path == path; }
    // Writes `bytes` as `path`, keeping it as ".bad" in the same step when it is the
    // remembered file, which is then forgotten.
    void replace(const QString& path, const QByteArray& bytes);

private:
    QString m_path;
};

} // namespace zz
