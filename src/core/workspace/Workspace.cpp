#include "core/workspace/Workspace.h"

#include "core/common/Errors.h"
#include "core/image/ImageComposer.h"
#include "core/lang/AddedTexts.h"
#include "core/lang/LanguageLocale.h"
#include "core/workspace/SettingsFile.h"

#include <QDir>
#include <QFileInfo>

namespace zz {

namespace {

QString withoutTrailingSeparator(QString path) {
    while (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(QDir::separator())))
        path.chop(1);
    return path;
}

bool isFolder(const QString& path) {
    return QFileInfo(path).isDir();
}

} // namespace

bool versionTimerWanted(const RememberedSettings& settings) {
    return settings.EnableInternet && settings.EnableUpdateCheck;
}

void Set_Files(ActiveConfiguration& active) {
    const image::ImageSources files = image::sourcesOfConfiguration(active.ProjectDir);
    active.ParGenFile = files.parGenFile;
    active.TranslateTableFile = files.translateTableFile;
    active.EnableFunctionsFile = files.enableFunctionsFile;
}

void activateConfiguration(UComon& state, const QString& name) {
    state.LastProjectName = name;
    const QString folder = joinPath(state.ProjectsDir, name);
    state.ProjectDir = !name.isEmpty() && isFolder(folder) ? folder : QString();
    Set_Files(state);
}

namespace {

// The language files of `languageDir`, without ".lng".
QStringList languageFileNames(const QString& languageDir) {
    QStringList names;
    for (const QFileInfo& file :
         QDir(languageDir).entryInfoList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name))
        names.append(file.completeBaseName());
    return names;
}

} // namespace

StartupReport runWorkspaceStartUp(UComon& state, const QString& appDir, const QLocale& systemLocale) {
    StartupReport report;

    const QString absoluteAppDir = QDir(appDir).absolutePath();
    QDir().mkpath(absoluteAppDir);
    state.AppDir = withoutTrailingSeparator(QDir::toNativeSeparators(absoluteAppDir));
    state.MasterDir = joinPath(state.AppDir, QStringLiteral("MASTER"));
    state.ProjectsDir = joinPath(state.AppDir, QStringLiteral("PROJECTS"));
    state.LanguageDir = joinPath(state.AppDir, QStringLiteral("LANGUAGE"));
    // One level each; a folder that cannot be created fails later where it is used.
    for (const QString& folder : {state.MasterDir, state.ProjectsDir, state.LanguageDir}) {
        if (!isFolder(folder))
            QDir().mkdir(folder);
    }

    state.LastProjectName.clear();
    setDefaultSettings(state);
    const QString settingsPath = settingsFilePath(state);
    int settingsProblemText = -1;
    QString settingsProblem;
    if (!QFileInfo::exists(settingsPath)) {
        // A first start speaks the user's language when a file for it is there.
        if (const std::optional<QString> language =
                languageForLocale(languageFileNames(state.LanguageDir), systemLocale))
            state.LanguageName = *language;
    } else {
        // Either way start-up goes on with the defaults of a missing file.
        try {
            readSettings(state, settingsPath);
        } catch (const Error& e) {
            // Broken, too large or unreadable: the file stays until the next save, which keeps
            // a copy of it.
            setDefaultSettings(state);
            state.KeepBrokenSettingsOnSave = true;
            settingsProblemText = added::SettingsNotWellFormed;
            settingsProblem = e.message();
        }
    }

    state.MainTitle = kMainTitle;
    state.SoftwareCode = kSoftwareCode;
    state.SoftwareDescription = kSoftwareDescription;

    const LanguageLoadResult language = LoadLanguage(state.Texts, state.LanguageDir, state.LanguageName);
    // Reported in the language that is now in use, which is English when the file failed.
    if (settingsProblemText >= 0)
        report.problems.append(state.Texts[settingsProblemText] + settingsProblem);
    if (!language.failure.isEmpty())
        report.problems.append(state.Texts[added::LanguageFileUnreadable] + language.failure);

    const QString storedName = state.LastProjectName;
    activateConfiguration(state, storedName);
    return report;
}

} // namespace zz
