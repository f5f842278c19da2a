/*
 * Implements the check command, which reviews one configuration folder and reports its failures
 * and warnings, either as lines or as one JSON object. fileCheckers maps each configuration file
 * name to the function that checks it, with checkParGen adapting the parameter failures into
 * message lines. runCheck itself relies on reviewConfiguration, and every message is phrased with
 * the English texts. The exit status separates unreadable files, failed checks and a clean result.
 */
#include "cli/CheckCommand.h"

#include "cli/CliOutput.h"
#include "cli/Commands.h"
#include "core/common/Errors.h"
#include "core/common/Xml.h"
#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"
#include "core/params/ParGenFile.h"
#include "core/params/ParameterChecks.h"
#include "core/tables/EnabledFunctions.h"
#include "core/tables/TableChecks.h"
#include "core/tables/TranslateTableFile.h"
#include "core/workspace/ConfigurationReview.h"
#include "core/workspace/Workspace.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zz::cli {

namespace {

void printUsage() {
    printErr(QStringLiteral("usage: zevazerazu-cli check CONFIG_DIR [--json] [--warnings-as-errors]"));
}

} // namespace

// Each parameter failure becomes one line, with the warning flag off.
QStringList checkParGen(const QString& configDir) {
    QStringList lines;
    for (const ConfigurationEntry& failure : parGenFailures(configDir, englishTexts()))
        lines.append(failure.line(false, englishTexts()));
    return lines;
}

const std::vector<FileChecker>& fileCheckers() {
    // The list is built once, on the first call, and every caller gets a reference to that same
    // list.
    static const std::vector<FileChecker> list = {
        {kParGenFileName, checkParGen},
        {kTranslateTableFileName, checkTranslateTableFile},
        {kEnabledFunctionsFileName, checkEnabledFunctionsFile},
    };
    return list;
}

namespace {

QJsonArray jsonEntries(const QVector<ConfigurationEntry>& entries) {
    // Each entry becomes an object with file, kind, rows and message keys; rows is an empty array
    // when the entry names no rows.
    QJsonArray array;
    for (const ConfigurationEntry& entry : entries) {
        QJsonArray rows;
        for (int row : entry.rows)
            rows.append(row);
        array.append(QJsonObject{{QStringLiteral("file"), entry.file},
                                 {QStringLiteral("kind"), entry.kind},
                                 {QStringLiteral("rows"), rows},
                                 {QStringLiteral("message"), entry.message}});
    }
    return array;
}

} // namespace

int runCheck(const QStringList& args) {
    bool json = false;
    bool warningsAsErrors = false;
    QStringList folders;
    for (const QString& arg : args) {
        // Each flag is taken only once. A repeated flag falls into the folder list and so causes a
        // usage error; for example, "a --json --json" leaves two folders, "a" and "--json".
        if (arg == QStringLiteral("--json") && !json)
            json = true;
        else if (arg == QStringLiteral("--warnings-as-errors") && !warningsAsErrors)
            warningsAsErrors = true;
        else
            folders.append(arg);
    }
    // Any other argument starting with "--" also lands in the folder list. When it is the only one
    // it is rejected here; otherwise the count check catches it.
    if (folders.size() != 1 || folders.front().startsWith(QStringLiteral("--"))) {
        printUsage();
        return kExitError;
    }
    const QString configDir = folders.front();
    if (!QFileInfo(configDir).isDir()) {
        printErr(QStringLiteral("%1: not a folder").arg(configDir));
        return kExitError;
    }

    // Every file is reviewed even when an earlier one could not be read.
    const ConfigurationReview review = reviewConfiguration(configDir, englishTexts());
    // Messages about unreadable files go to standard error, ahead of the report, in both output
    // modes.
    for (const QString& message : review.unreadable)
        printErr(message);
    if (json) {
        const QJsonObject root{{QStringLiteral("failures"), jsonEntries(review.failures)},
                               {QStringLiteral("warnings"), jsonEntries(review.warnings)}};
        // toJson ends with a newline, which trimmed removes because printOut adds its own.
        printOut(QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented)).trimmed());
    } else {
        for (const ConfigurationEntry& failure : review.failures)
            printOut(failure.line(false, englishTexts()));
        for (const ConfigurationEntry& warning : review.warnings)
            printOut(warning.line(true, englishTexts()));
    }
    // Unreadable files win over everything else: the status is 2 even when failures were also
    // found.
    if (!review.unreadable.isEmpty())
        return kExitError;
    // Warnings fail the check only with --warnings-as-errors. For example, no failures and one
    // warning give kExitOk without the flag and kExitCheckFailed with it.
    const bool failed = !review.failures.isEmpty() || (warningsAsErrors && !review.warnings.isEmpty());
    return failed ? kExitCheckFailed : kExitOk;
}

} // namespace zz::cli
