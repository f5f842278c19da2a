/*
 * Runs the table command, whose export and import subcommands move the translate table of a
 * configuration folder to and from CSV. Export reads the table file, warns when an incomplete row
 * cut the read short, and writes CSV to standard output or atomically to a file. Import checks the
 * CSV against the English texts, then either replaces the table or appends after its last row
 * holding data. It writes the result while keeping an unreadable original as .bad.
 */
#include "cli/CliOutput.h"
#include "cli/Commands.h"
#include "core/common/BrokenFileKeeper.h"
#include "core/common/Errors.h"
#include "core/common/FileIo.h"
#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"
#include "core/tables/TableCsv.h"
#include "core/tables/TableEdits.h"
#include "core/tables/TranslateTableFile.h"
#include "core/workspace/Workspace.h"

#include <QFileInfo>
#include <cstdio>

namespace zz::cli {

namespace {

const QString kUsage = QStringLiteral("usage: zevazerazu-cli table export CONFIG_DIR [--output FILE]\n"
                                      "       zevazerazu-cli table import CONFIG_DIR FILE [--append]");

// Prints the error itself, so callers only return the error code.
bool isFolder(const QString& path) {
    if (QFileInfo(path).isDir())
        return true;
    printErr(QStringLiteral("%1: not a folder").arg(path));
    return false;
}

int exportTable(const QStringList& args) {
    QString configDir;
    QString output;
    for (qsizetype i = 0; i < args.size(); ++i) {
        // --output is taken once, and only with a value after it. One bare argument is the folder;
        // anything else prints the usage.
        if (args[i] == QStringLiteral("--output") && output.isEmpty() && i + 1 < args.size()) {
            output = args[++i];
        } else if (configDir.isEmpty() && !args[i].startsWith(QStringLiteral("--"))) {
            configDir = args[i];
        } else {
            printErr(kUsage);
            return kExitError;
        }
    }
    if (configDir.isEmpty()) {
        printErr(kUsage);
        return kExitError;
    }
    if (!isFolder(configDir))
        return kExitError;
    try {
        const TranslateTableLoad load = readTranslateTableFile(joinPath(configDir, kTranslateTableFileName));
        // The rows after an incomplete one are not in the CSV; say so rather than pass it off.
        if (load.report.missing)
            printErr(kTranslateTableFileName + QStringLiteral(": ") +
                     englishTexts()[added::CheckRowLacksAttribute].arg(
                         QString::number(load.report.missing->row), load.report.missing->attribute));
        TranslateTable table;
        // The rows read become the exported table, even when the read stopped early.
        table.assign(load.rows);
        const QByteArray csv = translateTableToCsv(table);
        // Without --output the CSV goes to standard output; otherwise the named file is written
        // atomically.
        if (output.isEmpty()) {
            std::fwrite(csv.constData(), 1, static_cast<size_t>(csv.size()), stdout);
            std::fflush(stdout);
        } else {
            writeFileAtomically(output, csv);
        }
    } catch (const Error& e) {
        printErr(e.message());
        return kExitError;
    }
    return kExitOk;
}

// What var.xml holds now, and whether it was taken over whole: one that is broken, too large,
// unreadable, cut short or behind another node is kept as .bad before it is replaced, as the
// dialog keeps it.
struct CurrentTable {
    TranslateTable table;
    bool whole = true;
};

CurrentTable readCurrentTable(const QString& varPath) {
    CurrentTable current;
    const QFileInfo info(varPath);
    // A path that neither exists nor is a symlink gives an empty, whole table. A dangling symlink
    // goes on to be read.
    if (!info.exists() && !info.isSymLink())
        return current;
    try {
        const TranslateTableLoad load = readTranslateTableFile(varPath);
        current.table.assign(load.rows);
        // A read that stops early keeps the rows it got but marks the table as not whole.
        current.whole = load.report.complete();
    } catch (const Error&) {
        // An unreadable file leaves the table empty and not whole.
        current.whole = false;
    }
    return current;
}

int importTable(const QStringList& args) {
    bool append = false;
    QStringList paths;
    // Invalid arguments are recorded as an empty path, so one check after the loop catches them.
    // --append may appear once.
    for (const QString& arg : args) {
        if (arg == QStringLiteral("--append") && !append)
            append = true;
        else if (paths.size() < 2 && !arg.startsWith(QStringLiteral("--")))
            paths.append(arg);
        else
            paths.append(QString()); // too many, or an unknown option
    }
    if (paths.size() != 2 || paths.contains(QString())) {
        printErr(kUsage);
        return kExitError;
    }
    const QString& configDir = paths[0];
    const QString& file = paths[1];
    if (!isFolder(configDir))
        return kExitError;
    const QString varPath = joinPath(configDir, kTranslateTableFileName);
    try {
        // The CSV is checked in full before the table file is read. A failed check exits with the
        // check-failed code and writes nothing.
        const CsvImport imported = readTranslateTableCsvFile(file, englishTexts());
        if (!imported.passed()) {
            for (const QString& line : imported.failureLines(file))
                printErr(line);
            return kExitCheckFailed;
        }
        const CurrentTable current = readCurrentTable(varPath);
        // Both counts are taken before any change, for the summary line: holding for a replace,
        // last for an append.
        const int holding = rowsHoldingData(current.table);
        const int last = lastRowHoldingData(current.table);
        const QString rows = QString::number(imported.rows.size());
        TranslateTable table;
        QString summary;
        if (append) {
            // Rows that could not be read cannot be added to.
            if (!current.whole) {
                printErr(QStringLiteral("%1: not fully readable, so nothing is appended to it").arg(varPath));
                return kExitError;
            }
            const std::optional<TranslateTable> appended = withRowsAppended(current.table, imported.rows);
            // withRowsAppended gives nothing when the rows would run past kTranslateRowCount. For
            // example, with data up to row 90 and 20 imported rows, the message names row 110.
            if (!appended) {
                printErr(
                    QStringLiteral("%1: appending its %2 row(s) after row %3 would end at row %4, past the "
                                   "last row of the table (%5); nothing was written")
                        .arg(file, rows)
                        .arg(last)
                        .arg(last + imported.rows.size())
                        .arg(kTranslateRowCount));
                return kExitCheckFailed;
            }
            // Rows after an empty key would not be written: say so rather than drop them.
            if (const int beyond = appended->rowsHoldingDataBeyondTable(); beyond > 0) {
                // length() + 1 is the row whose empty key ends the written table.
                printErr(QStringLiteral("%1: the table ends at row %2, whose Slave ID TCP is empty, so %3 "
                                        "row(s) from there on would not be written; nothing was written")
                             .arg(varPath)
                             .arg(appended->length() + 1)
                             .arg(beyond));
                return kExitCheckFailed;
            }
            table = *appended;
            summary = QStringLiteral("%1: appended the %2 row(s) of %3 after row %4")
                          .arg(varPath, rows, file)
                          .arg(last);
        } else {
            table.assign(imported.rows);
            summary = QStringLiteral("%1: replaced the %2 row(s) of the table with the %3 row(s) of %4")
                          .arg(varPath)
                          .arg(holding)
                          .arg(rows, file);
        }
        // The last argument keeps an unreadable original as .bad before the new bytes replace it.
        replaceKeepingBrokenFile(varPath, translateTableFileBytes(table, varPath), !current.whole);
        if (!current.whole)
            printErr(QStringLiteral("%1: not fully readable, kept as %1.bad").arg(varPath));
        printOut(summary);
    } catch (const Error& e) {
        printErr(e.message());
        return kExitError;
    }
    return kExitOk;
}

} // namespace

// The first argument picks export or import and the rest is passed on; anything else prints the
// usage.
int runTable(const QStringList& args) {
    if (args.isEmpty()) {
        printErr(kUsage);
        return kExitError;
    }
    const QStringList rest = args.mid(1);
    if (args.front() == QStringLiteral("export"))
        return exportTable(rest);
    if (args.front() == QStringLiteral("import"))
        return importTable(rest);
    printErr(kUsage);
    return kExitError;
}

} // namespace zz::cli
