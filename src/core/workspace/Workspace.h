#pragma once

#include "core/common/Paths.h"
#include "core/workspace/UComon.h"

#include <QLocale>
#include <QString>
#include <QStringList>

namespace zz {

// What the start-up could not do by itself; the program shows each problem to the user.
struct StartupReport {
    QStringList problems;
};

// The workspace start-up: folders, settings file or defaults, titles, string table and
// language, active configuration and file paths. `appDir` is the application folder. At a first
// start (no settings file yet) the language is the one of LANGUAGE that matches `systemLocale`,
// else English; a saved choice always wins.
StartupReport runWorkspaceStartUp(UComon& state, const QString& appDir,
                                  const QLocale& systemLocale = QLocale::system());

// True when the periodic version check is to run.
bool versionTimerWanted(const RememberedSettings& settings);

// Recomputes the three configuration file paths from ProjectDir.
void Set_Files(ActiveConfiguration& active);

// Makes `name` the active configuration when its folder exists under PROJECTS, else leaves no
// configuration active; LastProjectName takes `name` either way. Calls Set_Files.
void activateConfiguration(UComon& state, const QString& name);

} // namespace zz
