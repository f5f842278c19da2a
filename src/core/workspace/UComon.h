#pragma once

#include "core/common/ProgramIdentity.h"
#include "core/lang/TextTable.h"

#include <QString>

namespace zz {

// The workspace folders, set by the start-up.
struct WorkspacePaths {
    QString AppDir;
    QString MasterDir;
    QString ProjectsDir;
    QString LanguageDir;
};

// What the settings file remembers between runs. LastProjectName is written by the start-up
// and by New and Open, LastIpAddress also by the Ethernet update dialog, LanguageName by the
// language loading and by the options dialog's OK, the two flags by the options dialog's OK.
struct RememberedSettings {
    QString LastProjectName;
    QString LastIpAddress = kDefaultIpAddress;
    QString LanguageName = kDefaultLanguage;
    bool EnableInternet = false;
    bool EnableUpdateCheck = false;

    // Set when the settings file existed but could not be read at start-up; the next save
    // keeps the broken file as Zevazerazu.xml.bad in the same step as it replaces it.
    bool KeepBrokenSettingsOnSave = false;
};

// The active configuration; ProjectDir empty means none is active. Written by the start-up
// and by New and Open.
struct ActiveConfiguration {
    QString ProjectDir;

    // Files of the active configuration, derived from ProjectDir by Set_Files.
    QString ParGenFile;
    QString TranslateTableFile;
    QString EnableFunctionsFile;

    // Enables the Translate Table step; written by the main window's re-evaluation.
    bool TranslateTableEnabled = false;
};

// The program-wide shared state. Every window reads it; only the workspace start-up, the
// configuration lifecycle, the language loading, the options dialog and the Ethernet update
// dialog write it. Code that needs one part of it takes that part.
struct UComon : WorkspacePaths, RememberedSettings, ActiveConfiguration {
    // Titles, set by the start-up from the program constants.
    QString MainTitle;
    QString SoftwareCode;
    QString SoftwareDescription;

    // The user-interface texts.
    TextTable Texts;
};

} // namespace zz
