/*
 * Runs the built zevazerazu-cli as a child process and collects its exit code, standard output and
 * standard error; both runners start the process and then pass it to finish, which waits and
 * collects. runCliWithOutput either sends standard output to /dev/full or starts the program
 * through a shell that closes it first.
 */
#include "support/CliRunner.h"

#include "support/TestFiles.h"

#include <QProcess>

namespace zz::test {

namespace {

CliResult finish(QProcess& process) {
    CliResult result;
    // A process that fails to start or runs past 30 seconds leaves exitCode at -1 and out empty,
    // with the reason in err.
    if (!process.waitForFinished(30000)) {
        result.err = "zevazerazu-cli did not finish: " + process.errorString().toUtf8();
        return result;
    }
    // A crash reports -1, so a test cannot take it for exit code 0.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

} // namespace

CliResult runCli(const QStringList& args) {
    QProcess process;
    process.start(binDir() + QStringLiteral("/zevazerazu-cli"), args);
    return finish(process);
}

CliResult runCliWithOutput(const QStringList& args, StandardOutput output) {
    QProcess process;
    const QString cli = binDir() + QStringLiteral("/zevazerazu-cli");
    if (output == StandardOutput::FullDevice) {
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(cli, args);
    } else {
        // The shell closes its standard output and then becomes the program.
        process.start(QStringLiteral("/bin/sh"),
                      QStringList{QStringLiteral("-c"), QStringLiteral("exec >&- \"$0\" \"$@\""), cli} +
                          args);
    }
    return finish(process);
}

} // namespace zz::test
