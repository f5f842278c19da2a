/*
 * Checks a configuration folder file by file and gathers what the checks find into one review. The
 * ParGen, translate table and enabled functions files are each read in their own try block. A file
 * that cannot be read only adds its message to `unreadable`, and the other files are still
 * checked. The operation mode comes from a ParGen file that passed, the table is kept once it is
 * read, and both are then used for the table analysis that yields the warnings. updateProblemLines
 * and updateQuestionText turn a review into the question asked before the image is written.
 */
#include "core/workspace/ConfigurationReview.h"

#include "core/common/Errors.h"
#include "core/common/Xml.h"
#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"
#include "core/params/GeneralParameters.h"
#include "core/params/ParGenFile.h"
#include "core/params/ParameterChecks.h"
#include "core/tables/EnabledFunctions.h"
#include "core/tables/TableAnalysis.h"
#include "core/tables/TableChecks.h"
#include "core/tables/TranslateTable.h"
#include "core/tables/TranslateTableFile.h"
#include "core/workspace/Configurations.h"
#include "core/workspace/Workspace.h"

#include <QFileInfo>
#include <optional>

namespace zz {

namespace {

void appendFailures(QVector<ConfigurationEntry>& out, const QString& file,
                    const QVector<FileFailure>& failures) {
    // Each failure keeps its kind, rows and message under the given file name; askedBeforeUpdate
    // stays false, since only warnings carry it.
    for (const FileFailure& f : failures)
        out.append({file, f.kind, f.rows, f.message});
}

// The dialog's loading also stops at a row without Mnemonic, which the image does not need
// and the file check therefore leaves alone.
QVector<FileFailure> enabledFunctionsLoadFailures(const QString& path, const TextTable& texts) {
    const EnabledFunctionsLoad load = readEnabledFunctionsFile(path);
    // Only a missing Mnemonic gives a failure here. A missing attribute of another name, or none
    // at all, gives an empty list.
    if (!load.report.missing || load.report.missing->attribute != QStringLiteral("Mnemonic"))
        return {};
    const int row = load.report.missing->row;
    // For example, a lacking Mnemonic in row 7 gives rows {7} and the row text filled with "7" and
    // "Mnemonic".
    return {{QStringLiteral("missing-attribute"),
             {row},
             texts[added::CheckRowLacksAttribute].arg(QString::number(row), load.report.missing->attribute)}};
}

} // namespace

QString ConfigurationEntry::line(bool warning, const TextTable& texts) const {
    return file + QStringLiteral(": ") + (warning ? texts[added::WarningPrefix] : QString()) + message;
}

QVector<ConfigurationEntry> parGenFailures(const QString& configDir, const TextTable& texts) {
    const QString path = joinPath(configDir, kParGenFileName);
    GeneralParameters values;
    QVector<ConfigurationEntry> entries;
    // When no document is read, `values` stays default-constructed and the checks below run on
    // those defaults.
    if (const std::optional<ParGenDocument> document = readParGenDocument(path)) {
        values = parametersFromKeys(document->firstNode);
        // The image takes the element found by name; those are the values worth checking.
        if (document->beginsWithoutItsElement) {
            entries.append({kParGenFileName,
                            QStringLiteral("root-not-first"),
                            {},
                            texts[added::CheckParGenRootNotFirst]});
            values = parametersFromKeys(document->byName);
        }
    }
    // Each failing check gives a text index, and the entry's message is that text.
    for (int index : failingChecks(values))
        entries.append({kParGenFileName, QStringLiteral("invalid"), {}, texts[index]});
    return entries;
}

ConfigurationReview reviewConfiguration(const QString& configDir, const TextTable& texts) {
    ConfigurationReview review;

    // The operation mode counts only when the parameter file is there and passes its checks.
    std::optional<int> mode;
    // This block and the two after it are independent: an Error in one is recorded, and the next
    // file is still read.
    try {
        const QVector<ConfigurationEntry> failures = parGenFailures(configDir, texts);
        review.failures += failures;
        const QString parGenFile = joinPath(configDir, kParGenFileName);
        // A missing ParGen file or any failure leaves `mode` empty; a throw from parGenFailures
        // skips this line and leaves it empty too.
        if (failures.isEmpty() && QFileInfo::exists(parGenFile))
            mode = readTranslateTableFlag(parGenFile) ? kNatMode : kRoutingMode;
    } catch (const Error& e) {
        review.unreadable.append(e.message());
    }

    std::optional<TranslateTable> table;
    try {
        const TranslateTableLoad load = readTranslateTableFile(joinPath(configDir, kTranslateTableFileName));
        // The table exists only once the file was read, so an unreadable table file skips the
        // analysis below.
        table.emplace();
        table->assign(load.rows);
        appendFailures(review.failures, kTranslateTableFileName,
                       translateTableRowFailures(*table, texts) +
                           translateTableFileFailures(load, *table, texts));
    } catch (const Error& e) {
        review.unreadable.append(e.message());
    }

    EnabledFunctionList functions;
    try {
        appendFailures(review.failures, kEnabledFunctionsFileName,
                       enabledFunctionsFailures(configDir, texts));
        const QString path = joinPath(configDir, kEnabledFunctionsFileName);
        appendFailures(review.failures, kEnabledFunctionsFileName, enabledFunctionsLoadFailures(path, texts));
        // When the reading above throws, `functions` stays an empty list and the analysis still
        // runs with it.
        functions = readEnabledFunctionsFile(path).list;
    } catch (const Error& e) {
        review.unreadable.append(e.message());
    }

    if (table) {
        // A mode that is not settled is never NAT or Routing, which leaves out the table-wide findings.
        // Invalid cells and rows cut off are failures of the file already.
        for (const Finding& finding : analyseConfiguration(*table, functions, mode.value_or(-1), texts)) {
            // Only these two kinds are dropped. Every other finding becomes a warning, flagged by
            // isAskedBeforeUpdate for the update question.
            if (finding.kind != FindingKind::Invalid && finding.kind != FindingKind::RowsCutOff)
                review.warnings.append({kTranslateTableFileName, findingKindName(finding.kind), finding.rows,
                                        finding.message, isAskedBeforeUpdate(finding.kind)});
        }
    }
    return review;
}

QStringList updateProblemLines(const ConfigurationReview& review, const TextTable& texts) {
    QStringList lines;
    // Failures come first, all of them; after them come only the warnings flagged
    // askedBeforeUpdate. `unreadable` adds no line.
    for (const ConfigurationEntry& failure : review.failures)
        lines.append(failure.line(false, texts));
    for (const ConfigurationEntry& warning : review.warnings) {
        if (warning.askedBeforeUpdate)
            lines.append(warning.line(true, texts));
    }
    return lines;
}

QString updateQuestionText(const QStringList& lines, const TextTable& texts, int shown) {
    QStringList parts{texts[added::AnalysisUpdateProblems]};
    parts += atMostLines(lines, texts, shown);
    // The empty entry becomes a blank line between the listed problems and the closing question.
    parts.append(QString());
    parts.append(texts[added::AnalysisWriteAnyway]);
    return parts.join(QLatin1Char('\n'));
}

} // namespace zz
