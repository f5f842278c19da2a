/*
 * Decides which folder is the workspace and seeds its LANGUAGE folder. installedDataDir recognises
 * an installed layout from the executable's folder, and chooseWorkspace uses it both to pick the
 * workspace and to find the shipped language files. workspaceRuleDescription words that choice,
 * and addMissingLanguageFiles copies over any shipped files the workspace lacks.
 */
#include "core/workspace/WorkspaceLocation.h"

#include "core/workspace/Workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zz {

namespace {

bool isFolder(const QString& path) {
    return QFileInfo(path).isDir();
}

QString cleanAbsolute(const QString& path) {
    return QDir::cleanPath(QDir(path).absolutePath());
}

} // namespace

QString installedDataDir(const QString& executableDir) {
    const QDir bin(cleanAbsolute(executableDir));
    // Only a folder named exactly "bin" counts: /usr/local/bin leads to
    // /usr/local/share/zevazerazu, which is used only when that folder exists.
    if (bin.dirName() != QStringLiteral("bin"))
        return {};
    const QString data = QDir::cleanPath(bin.absoluteFilePath(QStringLiteral("../share/zevazerazu")));
    return isFolder(data) ? data : QString();
}

WorkspaceLocation chooseWorkspace(const QString& executableDir, const QString& givenWorkspace,
                                  const QString& perUserDir) {
    WorkspaceLocation location;
    const QString installed = installedDataDir(executableDir);
    // The shipped folder is found whatever the workspace rule, so a --workspace folder still gets
    // the installed or beside-executable language files.
    location.shippedLanguageDir = installed.isEmpty()
                                      ? joinPath(cleanAbsolute(executableDir), QStringLiteral("LANGUAGE"))
                                      : joinPath(installed, QStringLiteral("LANGUAGE"));
    if (!isFolder(location.shippedLanguageDir))
        location.shippedLanguageDir.clear();

    // A given workspace wins even for an installed copy; perUserDir is used only when the
    // installed layout was found.
    if (!givenWorkspace.isEmpty()) {
        location.folder = cleanAbsolute(givenWorkspace);
        location.rule = WorkspaceRule::Given;
    } else if (!installed.isEmpty()) {
        location.folder = cleanAbsolute(perUserDir);
        location.rule = WorkspaceRule::PerUser;
    } else {
        location.folder = cleanAbsolute(executableDir);
        location.rule = WorkspaceRule::BesideExecutable;
    }
    return location;
}

QString workspaceRuleDescription(const WorkspaceLocation& location) {
    const QString folder = QDir::toNativeSeparators(location.folder);
    switch (location.rule) {
    case WorkspaceRule::Given:
        return QStringLiteral("workspace: %1 (given with --workspace)").arg(folder);
    case WorkspaceRule::PerUser:
        return QStringLiteral("workspace: %1 (installed copy: the per-user data folder)").arg(folder);
    case WorkspaceRule::BesideExecutable:
        break;
    }
    // BesideExecutable, and any value outside the enum, reach this line.
    return QStringLiteral("workspace: %1 (not installed: the folder of the executable)").arg(folder);
}

QStringList addMissingLanguageFiles(const QString& languageDir, const QString& shippedDir) {
    QStringList copied;
    // Nothing is copied without a shipped folder, or when it is the workspace's own LANGUAGE
    // folder, as when the workspace is the executable's folder.
    if (shippedDir.isEmpty() || !isFolder(shippedDir) ||
        cleanAbsolute(shippedDir) == cleanAbsolute(languageDir))
        return copied;
    if (!isFolder(languageDir) && !QDir().mkpath(languageDir))
        return copied;
    const QFileInfoList shipped = QDir(shippedDir)
                                      .entryInfoList({QStringLiteral("*.lng"), QStringLiteral("*.bmp")},
                                                     QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& file : shipped) {
        const QString target = joinPath(languageDir, file.fileName());
        // Anything of that name, even a link or a folder, is the user's and stays.
        if (QFileInfo(target).exists() || QFileInfo(target).isSymLink())
            continue;
        // A failed copy is skipped and not listed, so it is tried again on a later call.
        if (QFile::copy(file.absoluteFilePath(), target)) {
            // The copy is the user's to edit, whatever the shipped file's mode.
            QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner |
                                              QFileDevice::ReadOwner);
            copied.append(file.fileName());
        }
    }
    return copied;
}

} // namespace zz
