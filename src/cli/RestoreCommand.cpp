/*
 * Runs the restore command: reads a bank file, works out a configuration that composes its image,
 * and writes that configuration's files into a folder. If no configuration composes the image, the
 * command exits with the check-failed code. Existing files block the write unless --force is
 * given. After writing, values the dialogs would refuse and settings filled with defaults are
 * listed on standard error, and the command still exits with success.
 */
#include "cli/CliOutput.h"
#include "cli/Commands.h"
#include "core/common/Errors.h"
#include "core/image/ImageDecoder.h"
#include "core/image/ImageRestore.h"
#include "core/lang/TextTable.h"

#include <QDir>

namespace zz::cli {

namespace {

const QString kUsage = QStringLiteral("usage: zevazerazu-cli restore BANK_FILE CONFIG_DIR [--force]");

} // namespace

int runRestore(const QStringList& args) {
    bool force = false;
    QStringList paths;
    // --force may appear once, and at most two paths are taken. A repeated flag, a third path or
    // any other option prints the usage.
    for (const QString& arg : args) {
        if (arg == QStringLiteral("--force") && !force)
            force = true;
        else if (paths.size() < 2 && !arg.startsWith(QStringLiteral("--")))
            paths.append(arg);
        else {
            printErr(kUsage);
            return kExitError;
        }
    }
    if (paths.size() != 2) {
        printErr(kUsage);
        return kExitError;
    }
    const QString& bankFile = paths[0];
    const QString& configDir = paths[1];

    image::RestoreAnalysis analysis;
    try {
        analysis = image::analyseForRestore(image::readBankFile(bankFile));
    } catch (const Error& e) {
        printErr(e.message());
        return kExitError;
    }
    if (!analysis.configuration) {
        printErr(QStringLiteral("%1: no configuration composes this image:")
                     .arg(QDir::toNativeSeparators(bankFile)));
        for (const QString& reason : analysis.refusals)
            printErr(reason);
        return kExitCheckFailed;
    }

    // Existing files are checked before anything is written, so without --force each one is listed
    // and the folder is left untouched.
    const QStringList existing = image::existingRestoredFiles(configDir);
    if (!existing.isEmpty() && !force) {
        for (const QString& name : existing)
            printErr(QStringLiteral("%1: already exists; --force replaces it")
                         .arg(QDir::toNativeSeparators(QDir(configDir).filePath(name))));
        return kExitError;
    }
    try {
        image::writeRestoredConfiguration(*analysis.configuration, configDir);
    } catch (const Error& e) {
        printErr(e.message());
        return kExitError;
    }
    printOut(QStringLiteral("%1: restored from %2")
                 .arg(QDir::toNativeSeparators(configDir), QDir::toNativeSeparators(bankFile)));
    // The device holds these; the engineer must see them before the next update.
    if (const QStringList refused = image::refusedValues(*analysis.configuration, englishTexts());
        !refused.isEmpty()) {
        printErr(QStringLiteral("values the dialogs refuse, written as the image holds them:"));
        for (const QString& line : refused)
            printErr(QStringLiteral("  ") + line);
    }
    // Settings the image lacks were filled from defaults; they are listed so they can be checked.
    if (!analysis.configuration->defaultsTaken.isEmpty()) {
        printErr(QStringLiteral("not in the image, so the defaults were written:"));
        for (const QString& line : analysis.configuration->defaultsTaken)
            printErr(QStringLiteral("  ") + line);
    }
    return kExitOk;
}

} // namespace zz::cli
