/*
 * Times the path from a bank file to a new configuration folder. A fixture writes three XML
 * sources into a temporary folder, composes them into an image with Compose_Image and saves it as
 * bank_k.bin. The benchmark sets up a workspace once; each timed iteration then analyses the bank
 * file and creates the "Plant" configuration from the result. The created folder is removed with
 * timing paused, so every iteration starts without it.
 */
#include "core/image/ImageComposer.h"
#include "core/workspace/ConfigurationFromBankFile.h"
#include "core/workspace/UComon.h"
#include "core/workspace/Workspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace zz;

// A short write counts as a failure, just like a failed open, and qFatal ends the whole benchmark
// process, so a fixture that cannot be written never yields timings.
void writeText(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The bank file of a full configuration: NAT mode, a function off and 2000 rows.
QString writeFullBankFile(const QTemporaryDir& dir) {
    const QString source = dir.filePath(QStringLiteral("source"));
    QDir().mkpath(source);
    writeText(
        source + QStringLiteral("/ParGen.xml"),
        "<General_Parameter><MODE>1</MODE><BAUD>4</BAUD><EN_Gateway>1</EN_Gateway></General_Parameter>");
    writeText(source + QStringLiteral("/EnableFunctions.xml"),
              R"(<EnabledFunctions><row FunNum="16" Enabled="N" Mnemonic=""/></EnabledFunctions>)");
    // Row i gets device 1 + i % 247 and address i * 10, so the devices cycle through 1..247 and
    // wrap. For example, row 3 gets TCP_ADD_DEV 4 and TCP_ADDRESS 30, and row 247 goes back to
    // device 1.
    QByteArray rows = "<TCP_TO_RTU>";
    for (int i = 0; i < 2000; ++i)
        rows += QStringLiteral(R"(<row DATA_TYPE="3" TCP_ADD_DEV="%1" TCP_ADDRESS="%2" RTU_ADD_DEV="%1" )"
                               R"(RTU_ADDRESS="%2" N_POINT="10" MNEMONIC="Block %2"/>)")
                    .arg(1 + i % 247)
                    .arg(i * 10)
                    .toUtf8();
    writeText(source + QStringLiteral("/var.xml"), rows + "</TCP_TO_RTU>");
    const QByteArray image = image::Compose_Image({source + QStringLiteral("/ParGen.xml"),
                                                   source + QStringLiteral("/EnableFunctions.xml"),
                                                   source + QStringLiteral("/var.xml")});
    const QString bankFile = dir.filePath(QStringLiteral("bank_k.bin"));
    writeText(bankFile, image);
    return bankFile;
}

// What OK does with a bank file: read and check it, create the folder and write its files.
void BM_NewConfigurationFromFullBankFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString bankFile = writeFullBankFile(dir);
    UComon shared;
    // The workspace is started once, outside the loop, so its setup is not part of the measured
    // time.
    runWorkspaceStartUp(shared, dir.filePath(QStringLiteral("workspace")));
    const QString folder = joinPath(shared.ProjectsDir, QStringLiteral("Plant"));
    for (auto _ : state) {
        const image::RestoreAnalysis analysis = analyseBankFile(bankFile);
        // If the analysis yields no configuration, or creation ends in any outcome other than
        // Created, the run stops with an error instead of timing a failing path.
        if (!analysis.configuration ||
            createConfigurationFromImage(shared, QStringLiteral("Plant"), *analysis.configuration) !=
                CreateOutcome::Created) {
            state.SkipWithError("the bank file was not restored");
            break;
        }
        // Removing the created folder is kept out of the timing; without the removal, later
        // iterations would find "Plant" already there.
        state.PauseTiming();
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NewConfigurationFromFullBankFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
