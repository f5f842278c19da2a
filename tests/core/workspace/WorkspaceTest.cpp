/*
 * Tests the workspace start-up and the activating of configurations. runWorkspaceStartUp creates
 * MASTER, PROJECTS and LANGUAGE under the given folder, reads the settings file or takes defaults,
 * and loads the language texts. It also activates the remembered configuration when its folder
 * exists, and returns the problems it met. A settings file that is broken or too large is
 * reported, left untouched at start-up, and kept as a .bad copy at the next save. On a first start
 * the system locale picks the language, and activateConfiguration points the file paths at the
 * chosen folder.
 */
#include "core/workspace/Workspace.h"

#include "core/common/FileIo.h"
#include "core/workspace/SettingsFile.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zz {
namespace {

class WorkspaceTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    UComon state;

    // State paths are compared in native separators, so the expected paths are converted too.
    QString path(const QString& relative) const { return QDir::toNativeSeparators(dir.filePath(relative)); }
};

TEST_F(WorkspaceTest, FirstRunCreatesTheFoldersAndTakesTheDefaults) {
    // The folder is given with a trailing slash, and AppDir must come out without it.
    const StartupReport report = runWorkspaceStartUp(state, dir.path() + QStringLiteral("/"));
    EXPECT_TRUE(report.problems.isEmpty());
    EXPECT_EQ(state.AppDir, QDir::toNativeSeparators(dir.path()));
    EXPECT_EQ(state.MasterDir, path(QStringLiteral("MASTER")));
    EXPECT_EQ(state.ProjectsDir, path(QStringLiteral("PROJECTS")));
    EXPECT_EQ(state.LanguageDir, path(QStringLiteral("LANGUAGE")));
    for (const QString& folder : {state.MasterDir, state.ProjectsDir, state.LanguageDir})
        EXPECT_TRUE(QFileInfo(folder).isDir()) << qPrintable(folder);
    // The start-up reads settings but never writes them, so no settings file appears.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Zevazerazu.xml"))));

    EXPECT_EQ(state.LastProjectName, QString());
    EXPECT_EQ(state.ProjectDir, QString());
    EXPECT_EQ(state.LastIpAddress, QStringLiteral("192.168.2.205"));
    EXPECT_EQ(state.LanguageName, QStringLiteral("English"));
    EXPECT_FALSE(state.EnableInternet);
    EXPECT_FALSE(state.EnableUpdateCheck);
    // Both internet flags are off, so no version timer is wanted.
    EXPECT_FALSE(versionTimerWanted(state));
    EXPECT_EQ(state.MainTitle,
              QStringLiteral("Ostrel - Configurator KT883 - Modbus TCP Slave / Modbus Master "));
    EXPECT_EQ(state.SoftwareCode, QStringLiteral("KT883"));
    EXPECT_EQ(state.SoftwareDescription, QStringLiteral("Modbus TCP Slave / Modbus Master - Converter"));
    EXPECT_EQ(state.Texts.TextCount(), 1000);
    // With no active configuration, ProjectDir is empty and each file path is just the separator
    // followed by the file name.
    EXPECT_EQ(state.ParGenFile, QDir::separator() + QStringLiteral("ParGen.xml"));
    EXPECT_EQ(state.TranslateTableFile, QDir::separator() + QStringLiteral("var.xml"));
    EXPECT_EQ(state.EnableFunctionsFile, QDir::separator() + QStringLiteral("EnableFunctions.xml"));

    // The empty project name is written as an empty element.
    Save_Setting(state);
    EXPECT_EQ(
        test::readFile(path(QStringLiteral("Zevazerazu.xml"))),
        QByteArray("<Conf_Settings><lastproj><projectname/></lastproj><lastipadd><ipaddress>192.168.2.205"
                   "</ipaddress></lastipadd><lastlang><language>English</language></lastlang><lastinternet>"
                   "<enable_internet>0</enable_internet><enable_update>0</enable_update></lastinternet>"
                   "</Conf_Settings>"));
}

// The remembered folder exists, so it becomes active and its three file paths follow. Both flags
// set to 1 make the version timer wanted.
TEST_F(WorkspaceTest, RemembersTheConfigurationAndItsFiles) {
    QDir().mkpath(dir.filePath(QStringLiteral("PROJECTS/Plant A")));
    test::writeFile(dir.filePath(QStringLiteral("Zevazerazu.xml")),
                    "<Conf_Settings><lastproj><projectname>Plant A</projectname></lastproj>"
                    "<lastinternet><enable_internet>1</enable_internet><enable_update>1</enable_update>"
                    "</lastinternet></Conf_Settings>");
    runWorkspaceStartUp(state, dir.path());
    EXPECT_EQ(state.LastProjectName, QStringLiteral("Plant A"));
    EXPECT_EQ(state.ProjectDir, path(QStringLiteral("PROJECTS/Plant A")));
    EXPECT_EQ(state.ParGenFile, path(QStringLiteral("PROJECTS/Plant A/ParGen.xml")));
    EXPECT_EQ(state.TranslateTableFile, path(QStringLiteral("PROJECTS/Plant A/var.xml")));
    EXPECT_EQ(state.EnableFunctionsFile, path(QStringLiteral("PROJECTS/Plant A/EnableFunctions.xml")));
    EXPECT_TRUE(versionTimerWanted(state));
}

// The name is kept so that it is written back, but no folder is active.
TEST_F(WorkspaceTest, DeletedConfigurationIsNotActiveButItsNameIsWrittenBack) {
    test::writeFile(dir.filePath(QStringLiteral("Zevazerazu.xml")),
                    "<Conf_Settings><lastproj><projectname>Gone</projectname></lastproj></Conf_Settings>");
    runWorkspaceStartUp(state, dir.path());
    EXPECT_EQ(state.ProjectDir, QString());
    EXPECT_EQ(state.LastProjectName, QStringLiteral("Gone"));
    Save_Setting(state);
    EXPECT_TRUE(
        test::readFile(path(QStringLiteral("Zevazerazu.xml"))).contains("<projectname>Gone</projectname>"));
}

// The file breaks off on its second line, which the single problem must name along with the file.
// The start-up still ends with the default settings and the texts loaded.
TEST_F(WorkspaceTest, BrokenSettingsFileGivesDefaultsAndIsKeptAsBadAtTheNextSave) {
    const QByteArray broken("<Conf_Settings><lastproj><projectname>X</projectname>\n<lastlang>");
    test::writeFile(dir.filePath(QStringLiteral("Zevazerazu.xml")), broken);
    const StartupReport report = runWorkspaceStartUp(state, dir.path());
    ASSERT_EQ(report.problems.size(), 1);
    EXPECT_TRUE(report.problems[0].contains(QStringLiteral("Zevazerazu.xml")));
    EXPECT_TRUE(report.problems[0].contains(QStringLiteral("line 2")));
    EXPECT_EQ(state.LastProjectName, QString());
    EXPECT_EQ(state.LanguageName, QStringLiteral("English"));
    EXPECT_EQ(state.Texts[0], QStringLiteral("Begin"));                        // the rest of the start-up ran
    EXPECT_EQ(test::readFile(path(QStringLiteral("Zevazerazu.xml"))), broken); // untouched until saved

    // The save keeps the broken text as Zevazerazu.xml.bad before writing a new file.
    Save_Setting(state);
    EXPECT_EQ(test::readFile(path(QStringLiteral("Zevazerazu.xml.bad"))), broken);
    EXPECT_TRUE(test::readFile(path(QStringLiteral("Zevazerazu.xml"))).startsWith("<Conf_Settings>"));
}

// The file is one byte over kMaxTextFileBytes, as the size check below confirms. It is reported as
// unreadable and flagged to be kept, and the save moves it to .bad.
TEST_F(WorkspaceTest, ASettingsFileTooLargeToReadGivesDefaultsAndIsKeptByTheNextSave) {
    const QString settings = dir.filePath(QStringLiteral("Zevazerazu.xml"));
    test::writeOversizedFile(settings);
    const StartupReport report = runWorkspaceStartUp(state, dir.path());
    ASSERT_EQ(report.problems.size(), 1);
    EXPECT_TRUE(report.problems[0].startsWith(QStringLiteral("The settings file could not be read")));
    EXPECT_TRUE(report.problems[0].contains(QStringLiteral("Zevazerazu.xml")));
    EXPECT_TRUE(report.problems[0].contains(QStringLiteral(".bad")));
    EXPECT_EQ(state.LanguageName, QStringLiteral("English"));

    EXPECT_TRUE(state.KeepBrokenSettingsOnSave);
    Save_Setting(state);
    EXPECT_TRUE(test::readFile(settings).startsWith("<Conf_Settings><lastproj>"));
    EXPECT_EQ(QFileInfo(settings + QStringLiteral(".bad")).size(), kMaxTextFileBytes + 1);
}

// The remembered language's file is loaded, so text 0 comes from Italiano.lng.
TEST_F(WorkspaceTest, LoadsTheRememberedLanguage) {
    test::writeFile(dir.filePath(QStringLiteral("LANGUAGE/Italiano.lng")), "STR0 = Inizio\n");
    test::writeFile(dir.filePath(QStringLiteral("Zevazerazu.xml")),
                    "<Conf_Settings><lastlang><language>Italiano</language></lastlang></Conf_Settings>");
    runWorkspaceStartUp(state, dir.path());
    EXPECT_EQ(state.Texts[0], QStringLiteral("Inizio"));
    EXPECT_EQ(state.LanguageName, QStringLiteral("Italiano"));
}

// A first start (no settings file yet) speaks the system's language when a file for it is there.
TEST_F(WorkspaceTest, AFirstStartPicksTheLanguageOfTheSystemLocale) {
    // Each file's text 0 is its own language name, so Texts[0] shows which file was loaded.
    for (const char* name : {"Deutsch", "Español", "Français", "Italiano", "English"})
        test::writeFile(dir.filePath(QStringLiteral("LANGUAGE/%1.lng").arg(QString::fromUtf8(name))),
                        "STR0 = " + QByteArray(name) + "\n");
    // The language part of the locale decides, so de_AT gives Deutsch. Locales with no matching
    // file, such as pl_PL and C, fall back to English.
    const struct {
        const char* locale;
        const char* language;
    } cases[] = {{"de_DE", "Deutsch"},  {"de_AT", "Deutsch"}, {"es_MX", "Español"}, {"fr_CA", "Français"},
                 {"it_IT", "Italiano"}, {"en_GB", "English"}, {"pl_PL", "English"}, {"C", "English"}};
    for (const auto& c : cases) {
        UComon fresh;
        runWorkspaceStartUp(fresh, dir.path(), QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(fresh.LanguageName, QString::fromUtf8(c.language)) << c.locale;
        EXPECT_EQ(fresh.Texts[0], QString::fromUtf8(c.language)) << c.locale;
    }
    // A saved choice wins over the locale, and so does a settings file that names none.
    test::writeFile(dir.filePath(QStringLiteral("Zevazerazu.xml")),
                    "<Conf_Settings><lastlang><language>Italiano</language></lastlang></Conf_Settings>");
    // A language named in the settings file beats the locale.
    UComon saved;
    runWorkspaceStartUp(saved, dir.path(), QLocale(QStringLiteral("de_DE")));
    EXPECT_EQ(saved.LanguageName, QStringLiteral("Italiano"));
    // A settings file that names no language still counts as a saved choice, so English is used
    // rather than the locale's Deutsch.
    test::writeFile(dir.filePath(QStringLiteral("Zevazerazu.xml")), "<Conf_Settings/>");
    UComon none;
    runWorkspaceStartUp(none, dir.path(), QLocale(QStringLiteral("de_DE")));
    EXPECT_EQ(none.LanguageName, QStringLiteral("English"));
}

// An existing folder becomes active along with its file paths. A missing one keeps the name but
// clears ProjectDir, so the file paths fall back to the separator followed by the name.
TEST_F(WorkspaceTest, ActivatingConfigurationsFollowsTheFolder) {
    runWorkspaceStartUp(state, dir.path());
    QDir().mkpath(dir.filePath(QStringLiteral("PROJECTS/B")));
    activateConfiguration(state, QStringLiteral("B"));
    EXPECT_EQ(state.ProjectDir, path(QStringLiteral("PROJECTS/B")));
    EXPECT_EQ(state.ParGenFile, path(QStringLiteral("PROJECTS/B/ParGen.xml")));
    activateConfiguration(state, QStringLiteral("Missing"));
    EXPECT_EQ(state.LastProjectName, QStringLiteral("Missing"));
    EXPECT_EQ(state.ProjectDir, QString());
    EXPECT_EQ(state.ParGenFile, QDir::separator() + QStringLiteral("ParGen.xml"));
}

} // namespace
} // namespace zz
