/*
 * Builds the failure lists for a configuration folder's two table files and turns them into
 * command-line lines. For the translate table, the loaded rows are put into a TranslateTable
 * first, because both the per-row check and the whole-file check read that table. For the
 * enabled-functions file, each element row of its document is checked on its own. The check
 * functions run these with the built-in English texts and prefix each message with the file name,
 * listing row failures before file-wide ones.
 */
#include "core/tables/TableChecks.h"

#include "core/common/Paths.h"
#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"
#include "core/tables/EnabledFunctions.h"
#include "core/tables/TableDocument.h"
#include "core/tables/TranslateTableFile.h"

namespace zz {

namespace {

// Row numbers are 1-based, as the callers count them.
QString lacksAttribute(const TextTable& texts, int row, const QString& attribute) {
    return texts[added::CheckRowLacksAttribute].arg(QString::number(row), attribute);
}

} // namespace

QVector<FileFailure> translateTableRowFailures(const TranslateTable& table, const TextTable& texts) {
    QVector<FileFailure> failures;
    for (const RowFailure& failure : table.allFailures())
        failures.append({QStringLiteral("invalid"), {failure.row}, failure.message(texts)});
    return failures;
}

QVector<FileFailure> translateTableFileFailures(const TranslateTableLoad& load, const TranslateTable& table,
                                                const TextTable& texts) {
    QVector<FileFailure> failures;
    // The message names the first row past the table's length and the count of such rows: a length
    // of 40 with 3 rows beyond gives "41" and "3".
    if (const int beyond = table.rowsHoldingDataBeyondTable(); beyond > 0)
        failures.append({QStringLiteral("rows-beyond-table"),
                         {},
                         texts[added::CheckRowsBeyondTable].arg(QString::number(table.length() + 1),
                                                                QString::number(beyond))});
    if (load.report.rootNotFirst)
        failures.append({QStringLiteral("root-not-first"), {}, texts[added::CheckRootNotFirst]});
    // A missing attribute and too many rows are exclusive; when an attribute is missing, the
    // row-count failure is not reported even if it also holds.
    if (load.report.missing)
        failures.append({QStringLiteral("missing-attribute"),
                         {load.report.missing->row},
                         lacksAttribute(texts, load.report.missing->row, load.report.missing->attribute)});
    else if (load.report.tooManyRows())
        failures.append({QStringLiteral("too-many-rows"),
                         {},
                         texts[added::CheckTooManyRows].arg(QString::number(load.report.rowsInFile),
                                                            QString::number(load.report.rowLimit))});
    return failures;
}

QVector<FileFailure> enabledFunctionsFailures(const QString& configDir, const TextTable& texts) {
    const std::optional<TableDocument> document =
        readEnabledFunctionsDocument(joinPath(configDir, kEnabledFunctionsFileName));
    // Without a document there is nothing to check, so the file passes with no failures.
    if (!document)
        return {};

    QVector<FileFailure> failures;
    if (document->rootNotFirst)
        failures.append({QStringLiteral("root-not-first"), {}, texts[added::CheckRootNotFirst]});
    // Only element nodes advance the row number, so a comment between rows does not shift it:
    // comment, element, element gives rows 1 and 2.
    int row = 0;
    for (const TableFileNode& element : document->nodes) {
        if (!element.isElement)
            continue;
        ++row;
        // The image needs FunNum and Enabled; Mnemonic is the dialog's alone.
        for (int i = 0; i < 2; ++i) {
            // Each missing attribute is its own failure, so a row lacking both gives two failures
            // with the same row.
            if (!element.attributes[i])
                failures.append(
                    {QStringLiteral("missing-attribute"),
                     {row},
                     lacksAttribute(texts, row,
                                    QString::fromLatin1(enabled_functions::kAttributes[size_t(i)]))});
        }
    }
    return failures;
}

namespace {

// Each line is "file: message"; an empty list gives no lines.
QStringList linesOf(const QString& fileName, const QVector<FileFailure>& failures) {
    QStringList lines;
    for (const FileFailure& failure : failures)
        lines.append(fileName + QStringLiteral(": ") + failure.message);
    return lines;
}

} // namespace

QStringList checkTranslateTableFile(const QString& configDir) {
    const TranslateTableLoad load = readTranslateTableFile(joinPath(configDir, kTranslateTableFileName));
    TranslateTable table;
    // The table must hold the load's rows before either check runs, since both read it.
    table.assign(load.rows);
    return linesOf(kTranslateTableFileName, translateTableRowFailures(table, englishTexts()) +
                                                translateTableFileFailures(load, table, englishTexts()));
}

QStringList checkEnabledFunctionsFile(const QString& configDir) {
    return linesOf(kEnabledFunctionsFileName, enabledFunctionsFailures(configDir, englishTexts()));
}

} // namespace zz
