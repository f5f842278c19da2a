/*
 * Entry point of the command-line tool. It creates a plain or GUI Qt application depending on the
 * command, takes the first argument as the command name and looks it up in a fixed table. The rest
 * of the arguments go to that command's run function through runGuarded, and its result becomes
 * the exit code. --help, -h and --version are handled before the table is searched.
 */
#include "cli/CliOutput.h"
#include "cli/CommandGuard.h"
#include "cli/Commands.h"
#include "core/workspace/UComon.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <functional>
#include <memory>

namespace {

// name must match the first argument exactly; usage is printed as it stands by the help; run
// receives the arguments after the name and returns the exit code.
struct Command {
    const char* name;
    const char* usage;
    std::function<int(const QStringList&)> run;
};

// Built once on the first call. The list's order is both the order of the help text and the order
// of the lookup.
const std::vector<Command>& commands() {
    static const std::vector<Command> list = {
        {"lang", "lang [--json] FILE      apply a language file to the English texts and print the result",
         zz::cli::runLang},
        {"check", "check CONFIG_DIR        check the configuration files of a configuration folder",
         zz::cli::runCheck},
        {"compose",
         "compose CONFIG_DIR [--output FILE|-]\n"
         "                          compose the configuration image into CONFIG_DIR/bin/bank_k.bin or FILE\n"
         "                          (\"-\": the image to standard output, the summary to standard error)",
         zz::cli::runCompose},
        {"decode",
         "decode BANK_FILE [--json]\n"
         "                          print the header fields, checksums and non-zero entries of an image",
         zz::cli::runDecode},
        {"table",
         "table export CONFIG_DIR [--output FILE]\n"
         "                          write the translate table of CONFIG_DIR as CSV to standard output or "
         "FILE\n"
         "  table import CONFIG_DIR FILE\n"
         "                          check the CSV FILE and write its rows to CONFIG_DIR/var.xml",
         zz::cli::runTable},
        {"diff",
         "diff A B [--json]\n"
         "                          print what differs between two bank files or configuration folders",
         zz::cli::runDiff},
        {"restore",
         "restore BANK_FILE CONFIG_DIR [--force]\n"
         "                          write the configuration files that compose into BANK_FILE",
         zz::cli::runRestore},
        {"simulate",
         "simulate CONFIG_DIR|BANK_FILE [--listen ADDR:PORT] [--serial DEVICE] [--fault "
         "SLAVE:KIND[:ARG]]...\n"
         "         [--log FILE|-] [--no-wire-time] [--max-connections N] [--retries N] [--reply-broadcast]\n"
         "                          run the configuration as the converter would: Modbus TCP in, RTU out",
         zz::cli::runSimulate},
        {"verify",
         "verify CONFIG_DIR|BANK_FILE (--device HOST[:PORT] | --simulate) [--json | --csv]\n"
         "         [--report FILE.pdf|FILE.html] [--read SLAVE:TYPE:START:COUNT]... [--poll-list FILE.csv]\n"
         "         [--write-test [--confirm-plant-writes]] [--margin MS] [--no-wire-time] [--fault "
         "SLAVE:KIND[:ARG]]...\n"
         "                          check every translate-table row through the converter or the simulator",
         zz::cli::runVerify},
    };
    return list;
}

// Each usage is printed with two leading spaces; usages that span several lines carry their own
// indentation after each newline.
void printHelp() {
    zz::cli::printOut(QStringLiteral("usage: zevazerazu-cli COMMAND [ARGS]\n\ncommands:"));
    for (const Command& command : commands())
        zz::cli::printOut(QStringLiteral("  ") + QString::fromUtf8(command.usage));
    zz::cli::printOut(QStringLiteral(
        "\n  --help                  this text\n  --version               the program version"));
}

// A PDF needs Qt Gui for its fonts; a terminal has no display, so Qt draws offscreen unless the
// user chose a platform.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char* argv[]) {
    // The raw argv is read here because the application, and with it QCoreApplication::arguments,
    // does not exist yet.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    if (!zz::cli::commandNeedsGuiApplication(args))
        return std::make_unique<QCoreApplication>(argc, argv);
    // offscreen is set only when the variable is empty or unset, so a platform the user chose is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int main(int argc, char* argv[]) {
    // The application has to exist before QCoreApplication::arguments can be called.
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    // With no command, the help is printed but the exit code is an error, unlike an explicit
    // --help, which exits with success.
    if (args.isEmpty()) {
        printHelp();
        return zz::cli::kExitError;
    }
    const QString name = args.takeFirst();
    if (name == QStringLiteral("--help") || name == QStringLiteral("-h")) {
        printHelp();
        return zz::cli::kExitOk;
    }
    if (name == QStringLiteral("--version")) {
        zz::cli::printOut(
            QStringLiteral("zevazerazu-cli %1 (%2)").arg(zz::ProgramVersion, zz::kSoftwareCode));
        return zz::cli::kExitOk;
    }
    for (const Command& command : commands()) {
        if (name == QString::fromUtf8(command.name))
            return zz::cli::runGuarded([&] { return command.run(args); });
    }
    zz::cli::printErr(QStringLiteral("zevazerazu-cli: unknown command '%1'; see --help").arg(name));
    return zz::cli::kExitError;
}
