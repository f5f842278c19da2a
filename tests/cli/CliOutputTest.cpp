/*
 * Checks that every command that prints a result fails with status 2 and a message when its
 * standard output cannot be written, whether it leads to a full device or is closed. Each
 * kCommands entry builds its arguments from a configuration folder, a bank file composed from it
 * and a fresh folder. The parameterized test first runs the command normally to prove it prints
 * something, then reruns it with lost output through runCliWithOutput. A final test shows that
 * with standard output closed, a file that export opens still receives the data.
 */
#include "support/CliRunner.h"
#include "support/ImageTestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zz {
namespace {

// A command that prints its result, its arguments given the folder of a configuration, a bank
// file of it and a fresh folder.
struct PrintingCommand {
    const char* name;
    // A plain function pointer, so only captureless lambdas fit. Each receives all three paths and
    // ignores those it does not need.
    QStringList (*args)(const QString& config, const QString& bank, const QString& fresh);
};

const PrintingCommand kCommands[] = {
    {"Help",
     [](const QString&, const QString&, const QString&) {
         return QStringList{"--help"};
     }},
    {"Version",
     [](const QString&, const QString&, const QString&) {
         return QStringList{"--version"};
     }},
    {"Check",
     [](const QString& config, const QString&, const QString&) {
         return QStringList{"check", config, "--json"};
     }},
    {"Compose",
     [](const QString& config, const QString&, const QString&) {
         return QStringList{"compose", config};
     }},
    {"Decode",
     [](const QString&, const QString& bank, const QString&) {
         return QStringList{"decode", bank};
     }},
    {"Diff",
     [](const QString& config, const QString& bank, const QString&) {
         return QStringList{"diff", config, bank, "--json"};
     }},
    {"TableExport",
     [](const QString& config, const QString&, const QString&) {
         return QStringList{"table", "export", config};
     }},
    {"TableImport",
     [](const QString& config, const QString&, const QString&) {
         // It prints a summary line naming both counts.
         const QString csv = config + QStringLiteral("/table.csv");
         // Writes a one-row CSV into the folder as a side effect of building the arguments, so
         // import has something to read.
         test::writeFile(csv, "Coil Status,1,0,1,0,1,\n");
         return QStringList{"table", "import", config, csv};
     }},
    {"Restore",
     [](const QString&, const QString& bank, const QString& fresh) {
         return QStringList{"restore", bank, fresh};
     }},
    {"Lang",
     [](const QString&, const QString&, const QString&) {
         return QStringList{"lang", QStringLiteral(ZZ_SOURCE_DIR "/data/LANGUAGE/Deutsch.lng")};
     }},
};

// One case pairs a command with one way of losing standard output.
struct OutputCase {
    PrintingCommand command;
    test::StandardOutput output;
};

class LostOutput : public ::testing::TestWithParam<OutputCase> {};

// What cannot be written is a failure: exit status 2 and a message on standard error.
TEST_P(LostOutput, FailsTheCommandWithAMessage) {
    const test::ConfigFolder folder;
    folder.writeTranslateTable(R"(<row DATA_TYPE="3" TCP_ADD_DEV="1" TCP_ADDRESS="0" RTU_ADD_DEV="2" )"
                               R"(RTU_ADDRESS="0" N_POINT="1" MNEMONIC="m"/>)");
    const QString bank = folder.path(QStringLiteral("image.bin"));
    test::writeFile(bank, folder.compose());
    const QString fresh = folder.path(QStringLiteral("restored"));

    // args is called once and the same list serves both runs, so the TableImport CSV is written
    // only once.
    const QStringList args = GetParam().command.args(folder.path(), bank, fresh);
    // Printed as it should be where standard output is writable.
    const test::CliResult normal = test::runCli(args);
    // Without output in the normal run, the lost-output run could pass without testing anything.
    ASSERT_FALSE(normal.out.isEmpty()) << normal.err.constData();
    // The normal restore created fresh; removing it keeps the second restore from meeting existing
    // files and failing for that reason instead.
    QDir(fresh).removeRecursively();

    const test::CliResult lost = test::runCliWithOutput(args, GetParam().output);
    EXPECT_EQ(lost.exitCode, 2) << lost.err.constData();
    EXPECT_TRUE(lost.err.contains("standard output cannot be written")) << lost.err.constData();
}

// Each command is paired with both ways of losing output, giving twice as many cases as kCommands
// has entries.
std::vector<OutputCase> allCases() {
    std::vector<OutputCase> cases;
    for (const PrintingCommand& command : kCommands) {
        cases.push_back({command, test::StandardOutput::FullDevice});
        cases.push_back({command, test::StandardOutput::Closed});
    }
    return cases;
}

// Joins the command name and the failure mode into the case name, for example
// RestoreToClosedOutput, which gtest requires to be a valid identifier.
INSTANTIATE_TEST_SUITE_P(Commands, LostOutput, ::testing::ValuesIn(allCases()), [](const auto& info) {
    return std::string(info.param.command.name) +
           (info.param.output == test::StandardOutput::FullDevice ? "ToFullDevice" : "ToClosedOutput");
});

// A file the command opens never takes the place of the closed standard output.
TEST(LostOutput, ExportToAFileWithStandardOutputClosedWritesTheFileAlone) {
    const test::ConfigFolder folder;
    folder.writeTranslateTable(R"(<row DATA_TYPE="3" TCP_ADD_DEV="1" TCP_ADDRESS="0" RTU_ADD_DEV="2" )"
                               R"(RTU_ADDRESS="0" N_POINT="1" MNEMONIC="m"/>)");
    const QString csv = folder.path(QStringLiteral("out.csv"));
    const test::CliResult result = test::runCliWithOutput(
        {QStringLiteral("table"), QStringLiteral("export"), folder.path(), QStringLiteral("--output"), csv},
        test::StandardOutput::Closed);
    EXPECT_EQ(result.exitCode, 0) << result.err.constData();
    // A UTF-8 byte-order mark followed by the CSV heading shows the file received the export from
    // its very first byte.
    EXPECT_TRUE(test::readFile(csv).startsWith("\xEF\xBB\xBF"
                                               "Data Type,"));
}

} // namespace
} // namespace zz
