/*
 * Feeds the command-line tool hostile or unusual file-system inputs: XML nested tens of thousands
 * of levels deep, FIFOs in place of an input or an output, and symbolic links at the bank file and
 * at its bin folder. Each must be refused with exit status 2 and a message naming the path,
 * without writing through the link, and within ten seconds wherever opening the path could block.
 * The file also checks that --output - sends the raw image alone to standard output.
 */
#include "support/CliRunner.h"
#include "support/ImageTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace zz {
namespace {

// Wraps depth nested <a> elements in an SSID element; for example, depth 2 gives
// <SSID><a><a></a></a></SSID>.
QByteArray deeplyNested(int depth) {
    return "<SSID>" + QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth) + "</SSID>";
}

// An ASSERT inside a void helper returns only from the helper, so a failed mkfifo marks the test
// failed while the caller carries on.
void makeFifo(const QString& path) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

TEST(CliHardening, ComposeToStandardOutputWritesTheImageBytesAlone) {
    const test::ConfigFolder folder;
    folder.writeTranslateTable(R"(<row DATA_TYPE="3" TCP_ADD_DEV="1" TCP_ADDRESS="258" RTU_ADD_DEV="5" )"
                               R"(RTU_ADDRESS="100" N_POINT="10" MNEMONIC="a"/>)");
    const test::CliResult result = test::runCli(
        {QStringLiteral("compose"), folder.path(), QStringLiteral("--output"), QStringLiteral("-")});
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    // Standard output holds exactly the 18432-byte image, equal to the image the folder composes
    // in-process. The summary goes to standard error instead.
    EXPECT_EQ(result.out.size(), 18432);
    EXPECT_EQ(result.out, folder.compose());
    EXPECT_TRUE(result.err.contains("18432 bytes, Header_Checksum")) << result.err.constData();
    // Neither the bank file nor a file named "-" is written.
    EXPECT_FALSE(QFileInfo::exists(folder.bankFile()));
    // The relative path is resolved in the test's working directory, where a literal file named -
    // would have appeared.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("-")));
}

TEST(CliHardening, HelpNamesTheStandardOutputForm) {
    const test::CliResult result = test::runCli({QStringLiteral("--help")});
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.out.contains("compose CONFIG_DIR [--output FILE|-]")) << result.out.constData();
}

// A reader that recursed per level died here; now each command names the file and the line.
TEST(CliHardening, DeeplyNestedParGenIsRefusedWithFileAndLine) {
    const test::ConfigFolder folder;
    // Both commands must stop with a parse error naming ParGen.xml and a line rather than end
    // abnormally.
    folder.writeParGen(deeplyNested(44000));
    for (const char* command : {"check", "compose"}) {
        const test::CliResult result = test::runCli({QString::fromLatin1(command), folder.path()});
        EXPECT_EQ(result.exitCode, 2) << command << ": " << result.err.constData();
        EXPECT_TRUE(result.err.contains("ParGen.xml")) << command << ": " << result.err.constData();
        EXPECT_TRUE(result.err.contains("line")) << command << ": " << result.err.constData();
    }
    // A failed compose leaves no bank file behind.
    EXPECT_FALSE(QFileInfo::exists(folder.bankFile()));
}

TEST(CliHardening, FifoAsTranslateTableIsRefusedAtOnce) {
    const test::ConfigFolder folder;
    // Opening a FIFO for reading blocks until a writer appears, so a command that opened it would
    // hang; the ten-second bound below catches that.
    makeFifo(folder.translateTable());
    for (const char* command : {"check", "compose"}) {
        QElapsedTimer timer;
        timer.start();
        const test::CliResult result = test::runCli({QString::fromLatin1(command), folder.path()});
        EXPECT_EQ(result.exitCode, 2) << command << ": " << result.err.constData();
        EXPECT_TRUE(result.err.contains("var.xml")) << command << ": " << result.err.constData();
        EXPECT_LT(timer.elapsed(), 10000) << command;
    }
}

TEST(CliHardening, ComposeRefusesALinkAtTheBankFileAndLeavesItsTargetAlone) {
    const test::ConfigFolder folder;
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("precious.txt"));
    test::writeFile(victim, "keep me");
    ASSERT_TRUE(QDir().mkpath(folder.path(QStringLiteral("bin"))));
    // Only the bank file inside bin is a link, and it points at a file outside the configuration.
    ASSERT_TRUE(QFile::link(victim, folder.bankFile()));

    const test::CliResult result = test::runCli({QStringLiteral("compose"), folder.path()});
    EXPECT_EQ(result.exitCode, 2) << result.err.constData();
    EXPECT_TRUE(result.err.contains("bank_k.bin")) << result.err.constData();
    // The link stays in place and its target keeps its content.
    EXPECT_TRUE(QFileInfo(folder.bankFile()).isSymLink());
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("keep me"));
}

// The configuration folder may be reached through a link; a link inside it is never followed.
TEST(CliHardening, ComposeRefusesALinkedBinFolderNamingItAndFollowsALinkedConfiguration) {
    const test::ConfigFolder folder;
    QTemporaryDir elsewhere;
    const QString bin = folder.path(QStringLiteral("bin"));
    // Here bin itself is a link to another directory, which compose must refuse by name while
    // leaving that directory empty.
    ASSERT_TRUE(QFile::link(elsewhere.path(), bin));
    const test::CliResult refused = test::runCli({QStringLiteral("compose"), folder.path()});
    EXPECT_EQ(refused.exitCode, 2) << refused.err.constData();
    EXPECT_TRUE(refused.err.contains(QFile::encodeName(bin))) << refused.err.constData();
    EXPECT_TRUE(refused.err.contains("symbolic link")) << refused.err.constData();
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());

    ASSERT_TRUE(QFile::remove(bin));
    const QString linked = elsewhere.filePath(QStringLiteral("configuration"));
    // The configuration folder is now reached through a link; compose follows it and writes the
    // bank file in the real folder.
    ASSERT_TRUE(QFile::link(folder.path(), linked));
    const test::CliResult composed = test::runCli({QStringLiteral("compose"), linked});
    EXPECT_EQ(composed.exitCode, 0) << composed.err.constData();
    EXPECT_EQ(test::readFile(folder.bankFile()), folder.compose());
}

TEST(CliHardening, ComposeRefusesAFifoAsOutput) {
    const test::ConfigFolder folder;
    QTemporaryDir elsewhere;
    const QString fifo = elsewhere.filePath(QStringLiteral("out.bin"));
    makeFifo(fifo);
    QElapsedTimer timer;
    timer.start();
    const test::CliResult result =
        test::runCli({QStringLiteral("compose"), folder.path(), QStringLiteral("--output"), fifo});
    EXPECT_EQ(result.exitCode, 2) << result.err.constData();
    EXPECT_TRUE(result.err.contains("out.bin")) << result.err.constData();
    // Opening a FIFO for writing blocks until a reader appears, so finishing within the bound
    // shows the command did not wait for one.
    EXPECT_LT(timer.elapsed(), 10000);
    struct stat info {};
    // lstat does not follow links, so S_ISFIFO confirms the FIFO is still there and was not
    // replaced by a regular file.
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

} // namespace
} // namespace zz
