/*
 * Tests the rules for configuration names and the creating, listing and searching of configuration
 * folders. Two parameter tables cover isPortableConfigurationName and, for refused names, the
 * fault found plus the message text built on text 30. The fixture starts a workspace in a
 * temporary folder and checks createConfiguration. On success it makes the new folder active, and
 * on any refusal it leaves both the state and the PROJECTS folder as they were. Existing names are
 * matched with wider case folding than Search_Open_Conf, which folds only a to z.
 */
#include "core/workspace/Configurations.h"

#include "core/workspace/Workspace.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zz {
namespace {

// One row of the portability table. PrintTo makes gtest print the name in the test's label instead
// of the raw bytes of the struct.
struct NameCase {
    const char16_t* name;
    bool portable;
    friend void PrintTo(const NameCase& c, std::ostream* os) {
        *os << '"' << QString::fromUtf16(c.name).toStdString() << '"';
    }
};

class PortableNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PortableNameTest, RefusesNamesThatAreNotOnePortableFolder) {
    EXPECT_EQ(isPortableConfigurationName(QString::fromUtf16(GetParam().name)), GetParam().portable);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PortableNameTest,
    ::testing::Values(NameCase{u"Plant A", true}, NameCase{u"caf\u00E9-2", true}, NameCase{u" lead", true},
                      NameCase{u"a.b", true}, NameCase{u"CONSOLE", true}, NameCase{u"COM10", true},
                      NameCase{u"", false}, NameCase{u".", false}, NameCase{u"..", false},
                      NameCase{u"a/b", false}, NameCase{u"a\\b", false}, NameCase{u"a:b", false},
                      NameCase{u"a*", false}, NameCase{u"a?", false}, NameCase{u"\"q\"", false},
                      NameCase{u"<x>", false}, NameCase{u"a|b", false}, NameCase{u"tab\there", false},
                      NameCase{u"trail.", false}, NameCase{u"trail ", false}, NameCase{u"CON", false},
                      NameCase{u"con", false}, NameCase{u"Nul.txt", false}, NameCase{u"COM1", false},
                      NameCase{u"lpt9", false}, NameCase{u"AUX", false}, NameCase{u"PRN.x.y", false},
                      // names that cannot travel: hidden on Linux, or devices on Windows
                      NameCase{u".hidden", false}, NameCase{u"...", false}, NameCase{u"CONIN$", false},
                      NameCase{u"conout$.log", false}, NameCase{u"COM0", false}, NameCase{u"lpt0.txt", false},
                      NameCase{u"COM\u00B9", false}, NameCase{u"com\u00B2", false},
                      NameCase{u"LPT\u00B3.x", false}, NameCase{u"con.txt", false}, NameCase{u"CONIN", true},
                      NameCase{u"CONIN$x", true}, NameCase{u"COM\u2074", true},
                      NameCase{u"LPT\u00B9\u00B9", true}, NameCase{u"mid.dot", true},
                      NameCase{u"trail.x.", false}));

// One row of the refusal table: the name, the fault it must report, and the optional second line
// of the message.
struct RefusalCase {
    const char16_t* name;
    NameFault fault;
    const char16_t* secondLine; // nullptr: the box holds text 30 alone
    friend void PrintTo(const RefusalCase& c, std::ostream* os) {
        *os << '"' << QString::fromUtf16(c.name).toStdString() << '"';
    }
};

class RefusalMessageTest : public ::testing::TestWithParam<RefusalCase> {};

// The expected message is text 30, followed by the rule line on a new line when the row has one.
TEST_P(RefusalMessageTest, NamesTheRuleTheNameBreaks) {
    const QString name = QString::fromUtf16(GetParam().name);
    EXPECT_EQ(checkConfigurationName(name).fault, GetParam().fault);
    TextTable texts;
    texts.LoadDefaultTexts();
    QString expected = texts[30];
    if (GetParam().secondLine)
        expected += u'\n' + QString::fromUtf16(GetParam().secondLine);
    EXPECT_EQ(refusalMessage(texts, CreateOutcome::NotValid, name), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusalMessageTest,
    ::testing::Values(
        RefusalCase{
            u".cfg", NameFault::LeadingDot,
            u"A name cannot begin with a dot: on Linux such a folder is hidden and could not be opened "
            u"again."},
        RefusalCase{
            u"..", NameFault::LeadingDot,
            u"A name cannot begin with a dot: on Linux such a folder is hidden and could not be opened "
            u"again."},
        RefusalCase{u"a:b", NameFault::ForbiddenCharacter, u"A name cannot hold the character ':'."},
        RefusalCase{u"sub/dir", NameFault::ForbiddenCharacter, u"A name cannot hold the character '/'."},
        RefusalCase{u"tab\there", NameFault::ForbiddenCharacter, u"A name cannot hold the character U+0009."},
        RefusalCase{u"trail ", NameFault::TrailingDotOrBlank, u"A name cannot end with a dot or a blank."},
        RefusalCase{u"con.txt", NameFault::ReservedByWindows, u"The name con is reserved by Windows."},
        RefusalCase{u"ConOut$", NameFault::ReservedByWindows, u"The name ConOut$ is reserved by Windows."},
        RefusalCase{u"lpt\u00B2.a.b", NameFault::ReservedByWindows,
                    u"The name lpt\u00B2 is reserved by Windows."},
        // portable, yet the folder could not be made: no rule to name
        RefusalCase{u"Plant A", NameFault::None, nullptr}));

// Only NotValid gets a second line. Empty names give text 32 alone and existing names give text 31
// alone.
TEST(RefusalMessageOtherTextsTest, EmptyAndExistingNamesKeepTheirOneLineTexts) {
    TextTable texts;
    texts.LoadDefaultTexts();
    EXPECT_EQ(refusalMessage(texts, CreateOutcome::EmptyName, QString()), texts[32]);
    EXPECT_EQ(refusalMessage(texts, CreateOutcome::AlreadyExists, QStringLiteral("x")), texts[31]);
}

// Fresh workspace for each test; no configuration is active after the start-up.
class ConfigurationsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    UComon state;
    void SetUp() override { runWorkspaceStartUp(state, dir.path()); }
    // Path of a name inside PROJECTS.
    QString projects(const QString& name) const { return joinPath(state.ProjectsDir, name); }
};

TEST_F(ConfigurationsTest, CreatesTheFolderWithBinAndMakesItActive) {
    EXPECT_EQ(createConfiguration(state, QStringLiteral("Plant A")), CreateOutcome::Created);
    EXPECT_TRUE(QFileInfo(projects(QStringLiteral("Plant A/bin"))).isDir());
    EXPECT_EQ(state.LastProjectName, QStringLiteral("Plant A"));
    EXPECT_EQ(state.ProjectDir, projects(QStringLiteral("Plant A")));
    EXPECT_EQ(state.ParGenFile, joinPath(projects(QStringLiteral("Plant A")), QStringLiteral("ParGen.xml")));
}

// "Existing" is made first so that the AlreadyExists row has something to match. The copy taken
// afterwards is the reference each refusal is compared with.
TEST_F(ConfigurationsTest, RefusesWithTheTextOfEachCaseAndChangesNothing) {
    createConfiguration(state, QStringLiteral("Existing"));
    const UComon before = state;
    struct Case {
        QString name;
        CreateOutcome outcome;
        int text;
    };
    const Case cases[] = {
        {QString(), CreateOutcome::EmptyName, 32},
        {QStringLiteral("Existing"), CreateOutcome::AlreadyExists, 31},
        {QStringLiteral("a:b"), CreateOutcome::NotValid, 30},
        {QStringLiteral("Existing/bin"), CreateOutcome::NotValid, 30},
        {QStringLiteral(".."), CreateOutcome::NotValid, 30},
    };
    // textIndexOf must map each outcome to the same text that refusalMessage uses, 32, 31 or 30.
    for (const Case& c : cases) {
        EXPECT_EQ(createConfiguration(state, c.name), c.outcome) << qPrintable(c.name);
        EXPECT_EQ(textIndexOf(c.outcome), c.text);
        EXPECT_EQ(state.ProjectDir, before.ProjectDir);
        EXPECT_EQ(state.LastProjectName, before.LastProjectName);
    }
    // "Existing/bin" is refused for its '/' even though that folder exists, so PROJECTS still
    // holds only the one folder.
    EXPECT_EQ(QDir(state.ProjectsDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Existing"});
}

// Variants of an existing name in another case count as taken. ProjectDir stays empty because
// nothing was active before.
TEST_F(ConfigurationsTest, ANameEqualToAnExistingOneButForCaseAlreadyExists) {
    QDir().mkpath(projects(QStringLiteral("Plant A")));
    for (const char* name : {"plant a", "PLANT A", "pLaNt A"}) {
        EXPECT_EQ(createConfiguration(state, QString::fromUtf8(name)), CreateOutcome::AlreadyExists) << name;
        EXPECT_EQ(state.ProjectDir, QString()) << name;
    }
    // Windows folds more letters than a-z.
    EXPECT_EQ(createConfiguration(state, QStringLiteral("\u00C9t\u00E9")), CreateOutcome::Created);
    EXPECT_EQ(createConfiguration(state, QStringLiteral("\u00E9T\u00C9")), CreateOutcome::AlreadyExists);
    // Only whole names are compared: "Plant AB" is new although it begins with "Plant A", which
    // leaves three folders.
    EXPECT_EQ(createConfiguration(state, QStringLiteral("Plant AB")), CreateOutcome::Created);
    EXPECT_EQ(QDir(state.ProjectsDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 3);
}

// When the folder cannot be made, the outcome is NotValid rather than an exception, and no
// configuration becomes active.
TEST_F(ConfigurationsTest, AFolderThatCannotBeCreatedIsNotValid) {
    // PROJECTS replaced by a file: no folder can be made inside it.
    QDir(state.ProjectsDir).removeRecursively();
    test::writeFile(state.ProjectsDir, "not a folder");
    EXPECT_EQ(createConfiguration(state, QStringLiteral("New")), CreateOutcome::NotValid);
    EXPECT_EQ(state.ProjectDir, QString());
}

// Dot folders and plain files are left out.
TEST_F(ConfigurationsTest, ListsOnlyVisibleFolders) {
    for (const char* name : {"B", "a", ".hidden", "C"})
        QDir().mkpath(projects(QString::fromUtf8(name)));
    test::writeFile(projects(QStringLiteral("file.xml")), "x");
    QStringList names = listConfigurations(state.ProjectsDir);
    // Sorted so the check does not depend on listing order. The default sort is case sensitive,
    // which puts "B" and "C" before "a".
    names.sort();
    EXPECT_EQ(names, (QStringList{"B", "C", "a"}));
}

TEST_F(ConfigurationsTest, SearchFoldsOnlyTheLettersAToZ) {
    const QStringList names = {"Alpha", "beta", "\u00C9t\u00E9"};
    EXPECT_EQ(Search_Open_Conf(names, QStringLiteral("BETA")), 1);
    EXPECT_EQ(Search_Open_Conf(names, QStringLiteral("alpha")), 0);
    EXPECT_EQ(Search_Open_Conf(names, QStringLiteral("\u00E9T\u00E9")), -1);
    EXPECT_EQ(Search_Open_Conf(names, QString()), -1);
}

} // namespace
} // namespace zz
