/*
 * Tests making a new configuration folder from a bank file, and the messages about refused or
 * incomplete bank files. The fixture starts a workspace in a temporary folder and makes an empty
 * configuration "Before" the active one, so each test can check that a refused name or a failed
 * write leaves it active. restoredOf analyses a composed image and returns the configuration the
 * creator takes; when analysis gives none, it records a failure that lists the refusal reasons.
 * The happy path is checked as a round trip: the folder that is created must compose back to the
 * same bytes.
 */
#include "core/workspace/ConfigurationFromBankFile.h"

#include "core/common/Errors.h"
#include "core/common/FileIo.h"
#include "core/image/ImageComposer.h"
#include "core/lang/TextTable.h"
#include "core/workspace/Workspace.h"
#include "support/BankFileFixtures.h"
#include "support/SmallFileSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <optional>

namespace zz {
namespace {

class ConfigurationFromBankFileTest : public ::testing::Test {
protected:
    // Root of the workspace; it is removed with the fixture, so nothing outlives a test.
    QTemporaryDir workspace;
    // Workspace state: folder paths and the active configuration that every call here reads and
    // changes.
    UComon state;
    // Folder the tests fill with configuration files and compose images or bank files from.
    test::ConfigFolder source;

    // The start-up must run first because it sets ProjectsDir. The folder must exist before it is
    // activated, or ProjectDir would stay empty.
    void SetUp() override {
        runWorkspaceStartUp(state, workspace.path());
        QDir().mkpath(joinPath(state.ProjectsDir, QStringLiteral("Before")));
        activateConfiguration(state, QStringLiteral("Before"));
    }
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only return from void
    // functions. value_or then hands back an empty configuration, so the calling test goes on and
    // reports its own failures.
    image::RestoredConfiguration restoredOf(const QByteArray& image) const {
        const image::RestoreAnalysis analysis = image::analyseForRestore(image);
        EXPECT_TRUE(analysis.configuration) << analysis.refusals.join(u'\n').toStdString();
        return analysis.configuration.value_or(image::RestoredConfiguration{});
    }
    void expectBeforeStillActive() const {
        EXPECT_EQ(state.LastProjectName, QStringLiteral("Before"));
        EXPECT_EQ(state.ProjectDir, joinPath(state.ProjectsDir, QStringLiteral("Before")));
    }
};

// Round trip: the fixture writes bank.bin and returns its bytes, analyseBankFile reads it back,
// and the new folder must hold a bin subfolder and compose to exactly those bytes.
TEST_F(ConfigurationFromBankFileTest, CreatesTheFolderWhoseFilesComposeTheBankFile) {
    test::writeFullConfiguration(source);
    const QByteArray image = test::writeBankFileOf(source, source.path(QStringLiteral("bank.bin")));
    const image::RestoreAnalysis analysis = analyseBankFile(source.path(QStringLiteral("bank.bin")));
    ASSERT_TRUE(analysis.configuration);

    EXPECT_EQ(createConfigurationFromImage(state, QStringLiteral("Plant"), *analysis.configuration),
              CreateOutcome::Created);
    const QString folder = joinPath(state.ProjectsDir, QStringLiteral("Plant"));
    EXPECT_EQ(state.ProjectDir, folder);
    EXPECT_EQ(state.LastProjectName, QStringLiteral("Plant"));
    EXPECT_TRUE(QFileInfo(joinPath(folder, QStringLiteral("bin"))).isDir());
    const image::ImageSources sources = image::sourcesOfConfiguration(folder);
    // Byte equality shows that every file the image needs was written with the content it had in
    // the image.
    EXPECT_EQ(image::Compose_Image(sources), image);
}

// Each refused name is checked twice, by the name check alone and by the creator, and both must
// give the same outcome. "before" differs from the existing "Before" only by case, so it counts as
// taken.
TEST_F(ConfigurationFromBankFileTest, ARefusedNameTouchesNothing) {
    const image::RestoredConfiguration restored = restoredOf(source.compose());
    const std::pair<QString, CreateOutcome> cases[] = {
        {QString(), CreateOutcome::EmptyName},
        {QStringLiteral("before"), CreateOutcome::AlreadyExists},
        {QStringLiteral("a:b"), CreateOutcome::NotValid},
    };
    for (const auto& [name, outcome] : cases) {
        EXPECT_EQ(checkNewConfigurationName(state, name), outcome) << qPrintable(name);
        EXPECT_EQ(createConfigurationFromImage(state, name, restored), outcome) << qPrintable(name);
    }
    // Hidden entries are listed too, so a partly written or hidden leftover folder would also make
    // this fail.
    EXPECT_EQ(QDir(state.ProjectsDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Before")});
    expectBeforeStillActive();
}

// Where the tests may mount, PROJECTS is a small file system on which ParGen.xml fits and the
// 2000-row var.xml does not, so the failure comes after a file was written; elsewhere every
// write is made to fail.
TEST_F(ConfigurationFromBankFileTest, AFailedWriteRemovesTheNewFolderAndKeepsTheActiveConfiguration) {
    // 2000 rows make var.xml much larger than ParGen.xml, which is what lets the small file system
    // fill up between the two writes.
    test::writeFullConfiguration(source, 2000);
    const image::RestoredConfiguration restored = restoredOf(source.compose());
    // The argument sets the size of the small file system. mounted() tells whether this machine
    // allows it.
    test::SmallFileSystem small(64);
    // Stays empty when the small file system is used, so write failures are injected only in the
    // fallback branch.
    std::optional<InjectedWriteFailure> injected;
    if (small.mounted())
        state.ProjectsDir = small.path();
    else
        injected.emplace(ENOSPC);

    try {
        createConfigurationFromImage(state, QStringLiteral("Plant"), restored);
        // Reached only if creation returned without throwing, which counts as a failure here.
        FAIL() << "a failed write passed for success";
    } catch (const FileError& e) {
        // The failing file must lie inside the new folder. Only on the real small file system is
        // it known to be var.xml.
        EXPECT_TRUE(e.file().startsWith(joinPath(state.ProjectsDir, QStringLiteral("Plant")))) << e.what();
        if (small.mounted()) {
            EXPECT_TRUE(e.file().endsWith(QStringLiteral("var.xml"))) << e.what();
        }
    }
    // The half-written folder must be gone and the active configuration must be unchanged.
    EXPECT_FALSE(QFileInfo::exists(joinPath(state.ProjectsDir, QStringLiteral("Plant"))));
    EXPECT_EQ(state.LastProjectName, QStringLiteral("Before"));
    // Compared with the workspace path rather than ProjectsDir, because ProjectsDir may have been
    // pointed at the small file system above.
    EXPECT_EQ(state.ProjectDir, joinPath(workspace.path(), QStringLiteral("PROJECTS/Before")));
}

// 23 reasons with kBankFileLinesShown at 20 give a heading, reasons 1 to 20, and the tail line
// "and 3 more", since 23 - 20 = 3.
TEST(BankFileMessages, ListAtMostTheShownLinesThenHowManyMore) {
    TextTable texts;
    texts.LoadDefaultTexts();
    QStringList reasons;
    for (int i = 1; i <= 23; ++i)
        reasons.append(QStringLiteral("reason %1").arg(i));

    const QStringList refused =
        bankFileRefusedMessage(texts, QStringLiteral("/b/k.bin"), reasons).split(u'\n');
    ASSERT_EQ(refused.size(), 1 + kBankFileLinesShown + 1);
    EXPECT_EQ(
        refused.front(),
        QStringLiteral("No configuration can be made from the bank file /b/k.bin, so none was created:"));
    EXPECT_EQ(refused[1], QStringLiteral("reason 1"));
    EXPECT_EQ(refused[kBankFileLinesShown], QStringLiteral("reason 20"));
    EXPECT_EQ(refused.back(), QStringLiteral("and 3 more"));

    // With two reasons, under the limit, every reason is listed and no tail line is added.
    const QStringList two =
        bankFileRefusedMessage(texts, QStringLiteral("k.bin"), reasons.mid(0, 2)).split(u'\n');
    EXPECT_EQ(two.mid(1), (QStringList{QStringLiteral("reason 1"), QStringLiteral("reason 2")}));

    // An empty list of defaults gives an empty string, so there is no message to show.
    EXPECT_EQ(defaultsTakenMessage(texts, {}), QString());
    EXPECT_EQ(defaultsTakenMessage(texts, {QStringLiteral("ParGen.xml: SSID = x")}),
              QStringLiteral("The bank file does not hold these values, so the new configuration has the "
                             "defaults:\nParGen.xml: SSID = x"));
}

} // namespace
} // namespace zz
