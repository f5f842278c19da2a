/*
 * Tests the command-line "table" subcommand end to end. Export turns a folder's var.xml into CSV,
 * on standard output or with --output into a file. Import writes a CSV into a folder's var.xml,
 * replacing the table or, with --append, adding after its last row. Each test writes files into
 * the fixture's temporary directory, runs the program through test::runCli, and checks the exit
 * status, the exact standard output and error text, and whether var.xml was left byte for byte as
 * it was. The exit statuses seen here are 0 on success, 1 for refused CSV content and 2 for bad
 * arguments or unreadable files. The library's readTranslateTableFile, writeTranslateTableFile and
 * translateTableToCsv supply the expected output the command is compared against.
 */
#include "core/tables/TableCsv.h"
#include "core/tables/TranslateTableFile.h"
#include "support/CliRunner.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zz {
namespace {

// Two rows. The first row's MNEMONIC holds a comma, a semicolon, escaped quotes, tab and newline
// character references, a non-ASCII character and surrounding spaces, so CSV quoting and XML
// escaping are both exercised on the way out and back. Its TCP_ADDRESS has a leading zero. The
// second row has an empty MNEMONIC, and a comment follows the root element; later tests edit this
// second row by its TCP_ADD_DEV="7".
const QByteArray kVar =
    "<TCP_TO_RTU><row DATA_TYPE=\"3\" TCP_ADD_DEV=\"1\" TCP_ADDRESS=\"00\" RTU_ADD_DEV=\"2\" "
    "RTU_ADDRESS=\"5\" "
    "N_POINT=\"10\" MNEMONIC=\" a,b;&quot;c&quot;&#9;&#10;\u00B6 \"/>"
    "<row DATA_TYPE=\"1\" TCP_ADD_DEV=\"7\" TCP_ADDRESS=\"1\" RTU_ADD_DEV=\"3\" RTU_ADDRESS=\"6\" "
    "N_POINT=\"255\" MNEMONIC=\"\"/></TCP_TO_RTU><!--SW_VERSION = 1.002-->";

// Each test gets a fresh QTemporaryDir, which removes itself and everything written into it when
// the fixture is destroyed.
class CliTableTest : public ::testing::Test {
protected:
    // Only builds the path; no file is created.
    QString path(const QString& name) const { return dir.filePath(name); }
    // mkpath also succeeds when the folder already exists, so calling this again with the same
    // name, as the loop in ImportKeepsAVarXmlItCouldNotFullyReadAsBad does, returns the same
    // folder with its contents kept.
    QString folder(const QString& name) const {
        QDir(dir.path()).mkpath(name);
        return dir.filePath(name);
    }
    QTemporaryDir dir;
};

TEST_F(CliTableTest, ExportThenImportGivesTheSameVarXmlAndCsv) {
    const QString from = folder(QStringLiteral("from"));
    const QString to = folder(QStringLiteral("to"));
    test::writeFile(from + QStringLiteral("/var.xml"), kVar);
    // What the dialog's OK writes for these rows.
    TranslateTable shown;
    // The expectations come from kVar after one pass through the library reader and writer, not
    // from kVar's own bytes. The exported CSV and the var.xml written by import are therefore
    // compared with whatever form the writer gives.
    const QString saved = path(QStringLiteral("saved.xml"));
    {
        test::writeFile(saved, kVar);
        shown.assign(readTranslateTableFile(saved).rows);
        writeTranslateTableFile(shown, saved);
    }

    // Without --output the CSV goes to standard output; it must equal the library's CSV of the
    // same rows.
    const test::CliResult toStdout = test::runCli({QStringLiteral("table"), QStringLiteral("export"), from});
    ASSERT_EQ(toStdout.exitCode, 0) << toStdout.err.constData();
    EXPECT_EQ(toStdout.out, translateTableToCsv(shown));

    const QString csv = path(QStringLiteral("table.csv"));
    // With --output the file receives exactly the bytes that went to standard output above.
    ASSERT_EQ(test::runCli(
                  {QStringLiteral("table"), QStringLiteral("export"), from, QStringLiteral("--output"), csv})
                  .exitCode,
              0);
    EXPECT_EQ(test::readFile(csv), toStdout.out);

    // The "to" folder has no var.xml yet, so this import creates one from the exported CSV.
    const test::CliResult imported =
        test::runCli({QStringLiteral("table"), QStringLiteral("import"), to, csv});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.constData();
    // Two checks close the loop: the written var.xml matches the library's own rewrite byte for
    // byte, and exporting it again gives the first export.
    EXPECT_EQ(test::readFile(to + QStringLiteral("/var.xml")), test::readFile(saved));
    EXPECT_EQ(test::runCli({QStringLiteral("table"), QStringLiteral("export"), to}).out, toStdout.out);
}

TEST_F(CliTableTest, ImportNamesEveryRefusedLineAndWritesNothing) {
    const QString to = folder(QStringLiteral("to"));
    test::writeFile(to + QStringLiteral("/var.xml"), kVar);
    const QString csv = path(QStringLiteral("bad.csv"));
    test::writeFile(csv, "3,1,0,1,0,10,\n3,0,0,1,0,10,\n4,1,0,1,0,128,\n");
    const test::CliResult result = test::runCli({QStringLiteral("table"), QStringLiteral("import"), to, csv});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(QString::fromUtf8(result.err),
              csv + QStringLiteral(":2: Error in Row 2!! Slave ID TCP must be between 1 and 247\n") + csv +
                  QStringLiteral(":3: Error in Row 3!! NPoint must be between 1 and 127\n"));
    EXPECT_EQ(test::readFile(to + QStringLiteral("/var.xml")), kVar);
}

TEST_F(CliTableTest, ImportKeepsAVarXmlItCouldNotFullyReadAsBad) {
    // A broken file, one whose rows stop at a row lacking an attribute, and one behind a comment:
    // the dialog would keep each as .bad before replacing it, and so does import.
    const QByteArray kept[] = {
        "<TCP_TO_RTU>\n<row",
        "<TCP_TO_RTU><row DATA_TYPE=\"1\"/></TCP_TO_RTU>",
        "<!--x--><TCP_TO_RTU><row DATA_TYPE=\"1\" TCP_ADD_DEV=\"1\" TCP_ADDRESS=\"0\" RTU_ADD_DEV=\"1\" "
        "RTU_ADDRESS=\"0\" N_POINT=\"1\" MNEMONIC=\"\"/></TCP_TO_RTU>",
    };
    const QString csv = path(QStringLiteral("good.csv"));
    test::writeFile(csv, "3,1,0,1,0,10,\n");
    // Every case reuses the one "kept" folder. The .bad left by the previous case is removed first
    // so that the check below sees only this case's copy.
    for (const QByteArray& old : kept) {
        const QString to = folder(QStringLiteral("kept"));
        QFile::remove(to + QStringLiteral("/var.xml.bad"));
        test::writeFile(to + QStringLiteral("/var.xml"), old);
        const test::CliResult result =
            test::runCli({QStringLiteral("table"), QStringLiteral("import"), to, csv});
        EXPECT_EQ(result.exitCode, 0) << result.err.constData();
        // The .bad file holds the old bytes exactly, and standard error names it so the user
        // learns a copy was kept.
        EXPECT_EQ(test::readFile(to + QStringLiteral("/var.xml.bad")), old) << old.constData();
        EXPECT_TRUE(result.err.contains("var.xml.bad")) << result.err.constData();
    }
    // A file read whole is replaced without a copy.
    const QString clean = folder(QStringLiteral("clean"));
    test::writeFile(clean + QStringLiteral("/var.xml"), kVar);
    // Control case: kVar reads whole, so the replacement leaves no .bad behind.
    EXPECT_EQ(test::runCli({QStringLiteral("table"), QStringLiteral("import"), clean, csv}).exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(clean + QStringLiteral("/var.xml.bad")));
}

TEST_F(CliTableTest, ImportNamesBothCountsAndAppendAddsAfterTheLastRow) {
    const QString to = folder(QStringLiteral("to"));
    const QString var = to + QStringLiteral("/var.xml");
    test::writeFile(var, kVar);
    const QString csv = path(QStringLiteral("three.csv"));
    // Three rows for TCP unit 9 at addresses 1, 2 and 3, with mnemonics a, b and c.
    test::writeFile(csv, "4,9,1,9,1,1,a\n4,9,2,9,2,1,b\n4,9,3,9,3,1,c\n");
    // Reads var.xml again through the library on every call, so each check sees what is on disk
    // now.
    const auto rowsOf = [&var] {
        return readTranslateTableFile(var).rows;
    };

    // kVar has 2 rows, so the 3 CSV rows go after row 2. The message gives the CSV's row count and
    // that last existing row.
    const test::CliResult appended = test::runCli(
        {QStringLiteral("table"), QStringLiteral("import"), to, csv, QStringLiteral("--append")});
    ASSERT_EQ(appended.exitCode, 0) << appended.err.constData();
    EXPECT_EQ(QString::fromUtf8(appended.out),
              var + QStringLiteral(": appended the 3 row(s) of ") + csv + QStringLiteral(" after row 2\n"));
    // The table now has 2 + 3 = 5 rows. Index 1 is still kVar's second row (TCP slave 7), and
    // index 4 is the third CSV row.
    ASSERT_EQ(rowsOf().size(), 5);
    EXPECT_EQ(rowsOf()[1].cell(ColSlaveIdTcp), QStringLiteral("7"));
    EXPECT_EQ(rowsOf()[4].cell(ColMnemonic), QStringLiteral("c"));

    // Without --append the whole table is replaced. The message names the old count (5) and the
    // new one (3).
    const test::CliResult replaced =
        test::runCli({QStringLiteral("table"), QStringLiteral("import"), to, csv});
    ASSERT_EQ(replaced.exitCode, 0) << replaced.err.constData();
    EXPECT_EQ(QString::fromUtf8(replaced.out), var +
                                                   QStringLiteral(": replaced the 5 row(s) of the table with "
                                                                  "the 3 row(s) of ") +
                                                   csv + QStringLiteral("\n"));
    EXPECT_EQ(rowsOf().size(), 3);
}

TEST_F(CliTableTest, AppendingPastRow2000OrBehindAnEmptyKeyWritesNothing) {
    const QString to = folder(QStringLiteral("to"));
    const QString var = to + QStringLiteral("/var.xml");
    QByteArray rows;
    // 1999 rows with distinct TCP addresses 1 to 1999, one row short of the 2000 the error message
    // names as the table's last row.
    for (int n = 1; n <= 1999; ++n)
        rows += "<row DATA_TYPE=\"3\" TCP_ADD_DEV=\"1\" TCP_ADDRESS=\"" + QByteArray::number(n) +
                "\" RTU_ADD_DEV=\"1\" RTU_ADDRESS=\"0\" N_POINT=\"1\" MNEMONIC=\"\"/>";
    const QByteArray full = "<TCP_TO_RTU>" + rows + "</TCP_TO_RTU><!--SW_VERSION = 1.002-->";
    test::writeFile(var, full);
    const QString csv = path(QStringLiteral("two.csv"));
    test::writeFile(csv, "4,9,1,9,1,1,a\n4,9,2,9,2,1,b\n");
    const QStringList append = {QStringLiteral("table"), QStringLiteral("import"), to, csv,
                                QStringLiteral("--append")};
    // Two rows after row 1999 would take rows 2000 and 2001. Row 2001 is past 2000, so the import
    // is refused with status 1 and the file stays byte for byte as it was.
    const test::CliResult tooMany = test::runCli(append);
    EXPECT_EQ(tooMany.exitCode, 1);
    EXPECT_EQ(
        QString::fromUtf8(tooMany.err),
        csv + QStringLiteral(": appending its 2 row(s) after row 1999 would end at row 2001, past the last "
                             "row of the table (2000); nothing was written\n"));
    EXPECT_EQ(test::readFile(var), full);

    // A var.xml whose second row has no key: what is appended would not be written.
    const QByteArray gap = QByteArray(kVar).replace("TCP_ADD_DEV=\"7\"", "TCP_ADD_DEV=\"\"");
    test::writeFile(var, gap);
    const test::CliResult behindGap = test::runCli(append);
    EXPECT_EQ(behindGap.exitCode, 1);
    EXPECT_TRUE(behindGap.err.contains("the table ends at row 2")) << behindGap.err.constData();
    EXPECT_EQ(test::readFile(var), gap);

    // A broken var.xml cannot be added to.
    test::writeFile(var, "<TCP_TO_RTU>\n<row");
    // Appending to a file that cannot be read gives status 2 and leaves it untouched. A replacing
    // import of the same bytes instead keeps a .bad copy and goes on, as
    // ImportKeepsAVarXmlItCouldNotFullyReadAsBad shows.
    EXPECT_EQ(test::runCli(append).exitCode, 2);
    EXPECT_EQ(test::readFile(var), QByteArray("<TCP_TO_RTU>\n<row"));
}

TEST_F(CliTableTest, ExitStatusesOfMissingBrokenAndWrongArguments) {
    const QString empty = folder(QStringLiteral("empty"));
    // A folder without var.xml still exports, with status 0. The output is the UTF-8 byte order
    // mark, the header and a CRLF, and nothing else.
    const test::CliResult header = test::runCli({QStringLiteral("table"), QStringLiteral("export"), empty});
    EXPECT_EQ(header.exitCode, 0);
    EXPECT_EQ(header.out, "\xEF\xBB\xBF" + kTranslateCsvHeader.toUtf8() + "\r\n");

    const QString broken = folder(QStringLiteral("broken"));
    // A var.xml that is not well-formed gives status 2, an error naming the file, and no partial
    // CSV on standard output.
    test::writeFile(broken + QStringLiteral("/var.xml"), "<TCP_TO_RTU>\n<row");
    const test::CliResult notWellFormed =
        test::runCli({QStringLiteral("table"), QStringLiteral("export"), broken});
    EXPECT_EQ(notWellFormed.exitCode, 2);
    EXPECT_TRUE(notWellFormed.err.contains("var.xml")) << notWellFormed.err.constData();
    EXPECT_TRUE(notWellFormed.out.isEmpty());

    // Each list must end with status 2. The list includes a missing subcommand, an unknown one, a
    // missing folder, an --output without a value, an import without a CSV, a CSV or folder that
    // does not exist, a repeated --append, an unknown option and an extra argument.
    const QStringList usage[] = {
        {QStringLiteral("table")},
        {QStringLiteral("table"), QStringLiteral("list"), empty},
        {QStringLiteral("table"), QStringLiteral("export")},
        {QStringLiteral("table"), QStringLiteral("export"), empty, QStringLiteral("--output")},
        {QStringLiteral("table"), QStringLiteral("import"), empty},
        {QStringLiteral("table"), QStringLiteral("import"), empty, path(QStringLiteral("missing.csv"))},
        {QStringLiteral("table"), QStringLiteral("import"), path(QStringLiteral("nofolder")),
         path(QStringLiteral("x"))},
        {QStringLiteral("table"), QStringLiteral("import"), empty, path(QStringLiteral("x")),
         QStringLiteral("--append"), QStringLiteral("--append")},
        {QStringLiteral("table"), QStringLiteral("import"), empty, path(QStringLiteral("x")),
         QStringLiteral("--replace")},
        {QStringLiteral("table"), QStringLiteral("import"), empty, path(QStringLiteral("x")), empty},
    };
    // The failure message prints the argument list, so a failing case can be told apart from the
    // others.
    for (const QStringList& args : usage)
        EXPECT_EQ(test::runCli(args).exitCode, 2) << args.join(u' ').toStdString();
    // None of the refused runs created a var.xml in the empty folder.
    EXPECT_FALSE(QFileInfo::exists(empty + QStringLiteral("/var.xml")));
}

// Refused imports leave var.xml as it was: no row of data, another encoding, a table too
// large to be read back (20 MiB of "&" are 100 MiB of XML).
TEST_F(CliTableTest, ImportRefusesWhatWouldNotBeTheTableAndLeavesVarXmlAlone) {
    // One refused CSV: its bytes, the expected exit status and a fragment that standard error must
    // contain.
    struct Case {
        const char* name;
        QByteArray csv;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"Empty", "", 1, "table.csv: The file holds no row of the table"},
        {"BlankLinesAndCommas", "\xEF\xBB\xBF\r\n,,,,,,\r\n\r\n", 1, "table.csv: The file holds no row"},
        {"Latin1", "Coil Status,1,0,1,0,1,a\nCoil Status,1,0,1,0,1,caf\xE9\n", 1,
         "table.csv:2: Line 2 is not UTF-8"},
        {"TooLargeToReadBack", "Coil Status,1,0,1,0,1," + QByteArray(20 * 1024 * 1024, '&') + "\n", 2,
         "row 1 alone takes"},
    };
    const QString config = folder(QStringLiteral("config"));
    const QString var = config + QStringLiteral("/var.xml");
    // kVar is written again before every case, so the unchanged-file check compares against a
    // known file and the cases do not depend on each other.
    for (const Case& c : cases) {
        test::writeFile(var, kVar);
        const QString csv = path(QStringLiteral("table.csv"));
        test::writeFile(csv, c.csv);
        const test::CliResult result =
            test::runCli({QStringLiteral("table"), QStringLiteral("import"), config, csv});
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name << ": " << result.err.constData();
        EXPECT_TRUE(result.err.contains(c.message)) << c.name << ": " << result.err.constData();
        EXPECT_EQ(test::readFile(var), kVar) << c.name;
    }
}

} // namespace
} // namespace zz
