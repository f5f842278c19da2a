/*
 * Tests the translate table's CSV export and import. translateTableToCsv writes a UTF-8 byte order
 * mark, a header line and one CRLF-ended line per row of the table proper, quoting fields and
 * guarding formula starts. translateTableFromCsv, called through import, returns a CsvImport
 * holding rows or failures, each failure with a line number and a message. Import takes comma,
 * semicolon or tab, with or without header and mark, in UTF-8 or in UTF-16 with its mark.
 * readTranslateTableCsvFile does the same from a file. The last test requires a round trip through
 * var.xml and CSV to give identical bytes.
 */
#include "core/tables/TableCsv.h"

#include "core/common/Errors.h"
#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"
#include "core/tables/TranslateTableFile.h"
#include "support/TestFiles.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zz {
namespace {

const TextTable& english() {
    return englishTexts();
}

// Only data type, Slave ID TCP and mnemonic vary; the other cells are fixed valid values.
TranslateRow makeRow(const QString& type, const QString& slaveTcp, const QString& mnemonic = {}) {
    TranslateRow row;
    row.fields = {type,
                  slaveTcp,
                  QStringLiteral("0"),
                  QStringLiteral("1"),
                  QStringLiteral("0"),
                  QStringLiteral("10"),
                  mnemonic};
    return row;
}

CsvImport import(const QByteArray& csv) {
    return translateTableFromCsv(csv, english());
}

// The UTF-8 byte order mark, which export writes first and import accepts but does not require.
const QByteArray kBom("\xEF\xBB\xBF");

// Row 1's type comes out in its proper spelling. Row 2's " 07" keeps its blank and therefore its
// quotes. Row 4 is left out because the unset row 3 ends the table.
TEST(TableCsvTest, ExportWritesBomHeaderAndTheTableProperOnly) {
    TranslateTable table;
    table.setRow(1,
                 makeRow(QStringLiteral("  holding REGISTER "), QStringLiteral("1"), QStringLiteral("Pump")));
    table.setRow(2, makeRow(QStringLiteral("Coil Status"), QStringLiteral(" 07"), QStringLiteral("a,b")));
    table.setRow(
        4, makeRow(QStringLiteral("Coil Status"), QStringLiteral("9"), QStringLiteral("after the end")));
    EXPECT_EQ(translateTableToCsv(table),
              kBom + "Data Type,Slave ID TCP,Address TCP,Slave ID,Address,NPoint,Mnemonic\r\n"
                     "Holding Register,1,0,1,0,10,Pump\r\n"
                     "Coil Status,\" 07\",0,1,0,10,\"a,b\"\r\n");
}

// A field is quoted when it holds a delimiter import accepts (comma, semicolon, tab), a quote, a
// line break, or a blank at either end. Quotes inside are doubled. Non-ASCII text is written as
// plain UTF-8 without quotes.
TEST(TableCsvTest, ExportQuotesOnlyTheFieldsThatNeedIt) {
    struct Case {
        QString mnemonic;
        QByteArray field;
    };
    const Case cases[] = {
        {QStringLiteral("plain text"), "plain text"},
        {QString(), ""},
        {QStringLiteral("semi;colon"), "\"semi;colon\""},
        {QStringLiteral("say \"hi\""), "\"say \"\"hi\"\"\""},
        {QStringLiteral("tab\there"), "\"tab\there\""},
        {QStringLiteral("two\nlines"), "\"two\nlines\""},
        {QStringLiteral(" lead"), "\" lead\""},
        {QStringLiteral("trail "), "\"trail \""},
        {QStringLiteral("\u00B6 Gr\u00FC\u00DFe"), QStringLiteral("\u00B6 Gr\u00FC\u00DFe").toUtf8()},
    };
    for (const Case& c : cases) {
        TranslateTable table;
        table.setRow(1, makeRow(QStringLiteral("Input Register"), QStringLiteral("1"), c.mnemonic));
        const QByteArray csv = translateTableToCsv(table);
        EXPECT_TRUE(csv.endsWith("Input Register,1,0,1,0,10," + c.field + "\r\n")) << csv.constData();
    }
}

// Twelve runs: three delimiters, header or not, mark or not. Type "3" comes back as Holding
// Register, " input status " comes back in its proper spelling, and an empty last field gives an
// empty mnemonic. CRLF and LF both end a line.
TEST(TableCsvTest, ImportAcceptsEveryDelimiterWithOrWithoutHeaderAndBom) {
    const QVector<TranslateRow> expected = {
        makeRow(QStringLiteral("Holding Register"), QStringLiteral("1"), QStringLiteral("x y")),
        makeRow(QStringLiteral("Input Status"), QStringLiteral("2"), QString()),
    };
    for (const char delimiter : {',', ';', '\t'}) {
        for (const bool header : {false, true}) {
            for (const bool bom : {false, true}) {
                QByteArray csv = bom ? kBom : QByteArray();
                if (header)
                    csv += QByteArray("Data Type,Slave ID TCP,Address TCP,Slave ID,Address,NPoint,Mnemonic\n")
                               .replace(',', delimiter);
                csv += QByteArray("3,1,0,1,0,10,x y\r\n input status ,2,0,1,0,10,\n").replace(',', delimiter);
                const CsvImport result = import(csv);
                EXPECT_TRUE(result.passed()) << delimiter << header << bom;
                EXPECT_EQ(result.rows, expected) << delimiter << header << bom;
            }
        }
    }
}

TEST(TableCsvTest, ImportReportsEveryFailingRowWithItsLineAndTheTablesMessage) {
    const QByteArray csv = "Data Type,Slave ID TCP,Address TCP,Slave ID,Address,NPoint,Mnemonic\n"
                           "Holding Register,1,0,1,0,10,\"two\nlines\"\n" // lines 2-3
                           "Holding Register,248,0,1,0,10,\n"             // line 4, row 2
                           "Holding Register,1,0,1,0,10,\n"
                           "Register,1,0,1,0,10,\n"              // line 6, row 4
                           "Coil Status,1,0,1,0,256,\n"          // line 7, row 5
                           "Coil Status,1,0,1,0\n"               // line 8, row 6
                           "Coil Status,1,0,1,0,1,\"bell\a\"\n"; // line 9, row 7
    const CsvImport result = import(csv);
    EXPECT_EQ(result.failures,
              (QVector<CsvFailure>{
                  {4, QStringLiteral("Error in Row 2!! Slave ID TCP must be between 1 and 247")},
                  {6, QStringLiteral("Error in Row 4!! Data Type must be Coil Status or Input Status or "
                                     "Holding Register or Input Register")},
                  {7, QStringLiteral("Error in Row 5!! NPoint must be between 1 and 255")},
                  {8, QStringLiteral("Row 6 has 5 fields; a table row has 7.")},
                  {9, QStringLiteral("Row 7, Mnemonic: the text holds a character that the table file "
                                     "cannot hold.")},
              }));
}

// A blank Slave ID TCP with rows after it refuses the whole file at its line. Empty and blank-only
// lines after the last row are dropped, leaving one row.
TEST(TableCsvTest, ImportRefusesAnEmptyKeyBeforeTheLastRowButDropsTrailingEmptyRows) {
    const CsvImport gap = import("3,1,0,1,0,10,\n3, ,0,1,0,10,\n3,1,0,1,0,10,\n");
    EXPECT_EQ(gap.failures, (QVector<CsvFailure>{{2, QStringLiteral("Row 2 has an empty Slave ID TCP, which "
                                                                    "would end the table there, yet rows "
                                                                    "follow it, so nothing is taken.")}}));

    const CsvImport trailing = import("3,1,0,1,0,10,\n,,,,,,\n\n, ,,,,,\n");
    EXPECT_TRUE(trailing.passed());
    EXPECT_EQ(trailing.rows.size(), 1);
}

TEST(TableCsvTest, ImportRefusesMoreThan2000RowsAndAnOpenQuote) {
    QByteArray csv;
    for (int i = 0; i < 2001; ++i)
        csv += "3,1,0,1,0,10,\n";
    const QString tooMany =
        QStringLiteral("The file holds more rows than the table holds (2000), so nothing is taken.");
    EXPECT_EQ(import(csv).failures, (QVector<CsvFailure>{{2001, tooMany}}));
    EXPECT_TRUE(import(csv).rows.isEmpty());
    csv.chop(14);
    EXPECT_TRUE(import(csv).passed());
    // Blank lines after the last row cost nothing; before a row they are rows of the table.
    EXPECT_TRUE(import(csv + QByteArray(100000, '\n')).passed());
    EXPECT_EQ(import(csv.left(csv.size() - 14) + "\n\n3,1,0,1,0,10,\n").failures,
              (QVector<CsvFailure>{{2002, tooMany}}));

    EXPECT_EQ(import("3,1,0,1,0,10,\n3,1,0,1,0,10,\"open\n").failures,
              (QVector<CsvFailure>{
                  {2, QStringLiteral("A quoted field is not closed before the end of the file.")}}));
}

// An import that would empty the table without a word is refused with its reason.
TEST(TableCsvTest, AFileWithoutADataRowIsRefused) {
    const QVector<CsvFailure> refused{
        {0, QStringLiteral("The file holds no row of the table, so nothing is taken.")}};
    for (const QByteArray& csv :
         {QByteArray(), kBom, translateTableToCsv(TranslateTable()), QByteArray("\n\n\r\n"),
          QByteArray(",,,,,,\n"), QByteArray(" ; ;;;;;\r\n\t\r\n"), kBom + "\n,,,,,,\n",
          QByteArray("\xFF\xFE\n\0,\0", 6), QByteArray(1000000, '\n')}) {
        const CsvImport result = import(csv);
        EXPECT_EQ(result.failures, refused) << csv.left(40).toHex().constData();
        EXPECT_TRUE(result.rows.isEmpty());
    }
}

// Writes the mark, then each UTF-16 code unit in the chosen byte order. A character beyond U+FFFF
// is already two units in a QString, so it comes out as a surrogate pair.
QByteArray utf16(const QString& text, bool littleEndian) {
    QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar c : text) {
        const char low = static_cast<char>(c.unicode() & 0xFF);
        const char high = static_cast<char>(c.unicode() >> 8);
        bytes += littleEndian ? QByteArray(&low, 1) + QByteArray(&high, 1)
                              : QByteArray(&high, 1) + QByteArray(&low, 1);
    }
    return bytes;
}

struct EncodedCase {
    const char* name;
    QByteArray bytes;
};

// What a spreadsheet saves: UTF-8 with or without its mark, and "Unicode text", tab-separated.
TEST(TableCsvTest, TakesUtf8AndUtf16WithItsMark) {
    const QString rows =
        QStringLiteral("Coil Status,1,0,1,0,1,caf\u00E9\r\nInput Status,2,0,1,0,1,\U0001F600 \u6C34\r\n");
    QString tabs = rows;
    tabs.replace(u',', u'\t');
    const EncodedCase cases[] = {
        {"Utf8", rows.toUtf8()},
        {"Utf8WithMark", kBom + rows.toUtf8()},
        {"Utf16LittleEndian", utf16(tabs, true)},
        {"Utf16BigEndian", utf16(tabs, false)},
    };
    for (const EncodedCase& c : cases) {
        const CsvImport result = import(c.bytes);
        EXPECT_TRUE(result.passed()) << c.name;
        ASSERT_EQ(result.rows.size(), 2) << c.name;
        EXPECT_EQ(result.rows[0].cell(ColMnemonic), QStringLiteral("caf\u00E9")) << c.name;
        EXPECT_EQ(result.rows[1].cell(ColMnemonic), QStringLiteral("\U0001F600 \u6C34")) << c.name;
    }
}

struct RefusedEncoding {
    const char* name;
    QByteArray bytes;
    int line;
};

// Never guessed: what is not valid in its encoding is refused naming the line, with no row errors.
TEST(TableCsvTest, RefusesAnyOtherEncodingNamingTheLine) {
    const QByteArray row = "Coil Status,1,0,1,0,1,";
    const QByteArray tabRow = "Coil Status\t1\t0\t1\t0\t1\t";
    const RefusedEncoding cases[] = {
        {"Latin1", row + "a\n" + row + "b\n" + row + "caf\xE9\n", 3},
        {"Windows1252AfterAMark", kBom + row + "\x80\n", 1},
        {"InAQuotedFieldOfTwoLines", row + "\"one\ntwo \xC3\x28\"\n", 2},
        {"OverlongSlash", row + "\xC0\xAF\n", 1},
        {"Surrogate", row + "x\n" + row + "\xED\xA0\x80\n", 2},
        {"PastTheLastCodePoint", row + "\xF4\x90\x80\x80\n", 1},
        {"CutShortAtTheEnd", row + "\n" + row + "\xE6\xB0", 2},
        {"CrLineBreaks", row + "\r" + row + "\r" + row + "\xFF\r", 3},
        {"Utf32", QByteArray("\xFF\xFE\0\0C\0\0\0", 8), 1},
        {"Utf16UnpairedSurrogate",
         utf16(QString::fromLatin1(tabRow + "x\n"), true) + QByteArray("\x3D\xD8\x41\x00", 4), 2},
        {"Utf16OddByte", utf16(QString::fromLatin1(tabRow + "x"), true) + "A", 1},
    };
    for (const RefusedEncoding& c : cases) {
        const CsvImport result = import(c.bytes);
        EXPECT_EQ(result.failures, (QVector<CsvFailure>{{c.line, english()[added::CsvNotUtf8].arg(c.line)}}))
            << c.name;
        EXPECT_TRUE(result.rows.isEmpty()) << c.name;
    }
}

// The reading goes in parts of 1 MiB; nothing may change where a part ends.
TEST(TableCsvTest, ACharacterOrLineBreakAcrossTheEndOfAPartIsReadWhole) {
    // fill places the four-byte character next to byte kPart. With shift 0, its first three bytes
    // come before that byte and its last one after, and each shift moves it one byte later.
    constexpr int kPart = 1024 * 1024;
    const QByteArray row = "Coil Status,1,0,1,0,1,";
    for (int shift = 0; shift < 5; ++shift) {
        // A mnemonic whose four-byte character, then CR LF, straddle the end of the first part.
        const int fill = kPart - int(row.size()) - 3 + shift;
        const QByteArray csv = row + QByteArray(fill, 'a') + "\xF0\x9F\x98\x80\r\n" + row + "b\r\n";
        const CsvImport result = import(csv);
        ASSERT_TRUE(result.passed()) << shift;
        ASSERT_EQ(result.rows.size(), 2) << shift;
        EXPECT_TRUE(result.rows[0].cell(ColMnemonic).endsWith(QStringLiteral("a\U0001F600"))) << shift;
        EXPECT_EQ(result.rows[1].cell(ColMnemonic), QStringLiteral("b")) << shift;
    }
    const QString tabRow = QStringLiteral("Coil Status\t1\t0\t1\t0\t1\t");
    // Counts in UTF-16 units of two bytes after the two-byte mark. With shift 0, the surrogate
    // pair starts two bytes before byte kPart and so is split there. Odd shifts use big-endian
    // order.
    for (int shift = 0; shift < 4; ++shift) {
        const QString text = tabRow + QString(kPart / 2 - int(tabRow.size()) - 2 + shift, u'a') +
                             QStringLiteral("\U0001F600\r\n") + tabRow + QStringLiteral("b\r\n");
        const CsvImport result = import(utf16(text, shift % 2 == 0));
        ASSERT_TRUE(result.passed()) << shift;
        ASSERT_EQ(result.rows.size(), 2) << shift;
        EXPECT_TRUE(result.rows[0].cell(ColMnemonic).endsWith(QStringLiteral("a\U0001F600"))) << shift;
        EXPECT_EQ(result.rows[1].cell(ColMnemonic), QStringLiteral("b")) << shift;
    }
}

// Cells a spreadsheet would run as formulas are exported behind a quote that import takes off.
TEST(TableCsvTest, FormulaStartsAreExportedBehindAQuoteThatImportTakesOff) {
    struct Case {
        QString mnemonic;
        QByteArray field;
    };
    const Case cases[] = {
        {QStringLiteral("=HYPERLINK(\"http://x\")"), "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {QStringLiteral("+1+cmd|' /C calc'!A0"), "'+1+cmd|' /C calc'!A0"},
        {QStringLiteral("-2"), "'-2"},
        {QStringLiteral("@SUM(A1)"), "'@SUM(A1)"},
        {QStringLiteral("\tx"), "\"'\tx\""},
        {QStringLiteral("\rx"), "\"'\rx\""},
        {QStringLiteral("'=x"), "''=x"},
        {QStringLiteral("''+x"), "'''+x"},
        {QStringLiteral("'plain"), "'plain"},
        {QStringLiteral("a=b"), "a=b"},
        {QStringLiteral("'"), "'"},
    };
    for (const Case& c : cases) {
        TranslateTable table;
        table.setRow(1, makeRow(QStringLiteral("Input Register"), QStringLiteral("1"), c.mnemonic));
        const QByteArray csv = translateTableToCsv(table);
        EXPECT_TRUE(csv.endsWith("Input Register,1,0,1,0,10," + c.field + "\r\n")) << csv.constData();
        const CsvImport imported = import(csv);
        ASSERT_TRUE(imported.passed()) << csv.constData();
        EXPECT_EQ(imported.rows.front().cell(ColMnemonic), c.mnemonic);
        TranslateTable again;
        again.assign(imported.rows);
        EXPECT_EQ(translateTableToCsv(again), csv);
    }
}

// A small file reads and passes. An oversized one throws FileError naming the path and a byte
// count. A missing file also throws FileError.
TEST(TableCsvTest, AFileIsReadInPartsAndRefusedPastTheBound) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.csv"));
    test::writeFile(path, "Coil Status,1,0,1,0,1,x\n");
    EXPECT_TRUE(readTranslateTableCsvFile(path, english()).passed());
    test::writeOversizedFile(path);
    try {
        readTranslateTableCsvFile(path, english());
        FAIL() << "read past the bound";
    } catch (const FileError& e) {
        EXPECT_EQ(e.file(), path);
        EXPECT_TRUE(e.message().contains(QStringLiteral("67108865 bytes"))) << e.what();
    }
    EXPECT_THROW(readTranslateTableCsvFile(dir.filePath(QStringLiteral("missing.csv")), english()),
                 FileError);
}

// Awkward mnemonics from pieces that each need care in CSV or XML.
QString awkwardMnemonic(QRandomGenerator& random) {
    static const QStringList pieces = {
        QStringLiteral(","),    QStringLiteral(";"),      QStringLiteral("\""),     QStringLiteral("\t"),
        QStringLiteral(" "),    QStringLiteral("\u00B6"), QStringLiteral("\n"),     QStringLiteral("\r\n"),
        QStringLiteral("Ä"),    QStringLiteral("\u6C34"), QStringLiteral("Pump 1"), QStringLiteral("&<>'"),
        QStringLiteral("\"\""), QStringLiteral("x"),      QStringLiteral("="),      QStringLiteral("'"),
        QStringLiteral("+"),    QStringLiteral("-"),      QStringLiteral("@"),
    };
    QString text;
    const int count = random.bounded(0, 6);
    for (int i = 0; i < count; ++i)
        text += pieces[random.bounded(static_cast<int>(pieces.size()))];
    return text;
}

// Seed 12 makes every run draw the same tables. Every value stays inside each type's bounds (Slave
// IDs 1 to 247, NPoint 1 to 127), so the import must pass. Address TCP carries a leading 0, which
// the byte comparison requires to survive unchanged. The table goes out to var.xml, back in,
// through CSV and out again, and both XML files and both CSV texts must match.
TEST(TableCsvTest, RoundTripThroughCsvKeepsVarXmlAndCsvIdentical) {
    QTemporaryDir dir;
    QRandomGenerator random(12);
    const QString types[] = {QStringLiteral("Coil Status"), QStringLiteral("Input Status"),
                             QStringLiteral("Holding Register"), QStringLiteral("Input Register")};
    for (const int rows : {0, 1, 7, 2000}) {
        if (rows == 0) {
            // No row: the CSV holds the header alone, which an import refuses.
            EXPECT_EQ(import(translateTableToCsv(TranslateTable())).failures.size(), 1);
            continue;
        }
        TranslateTable table;
        for (int number = 1; number <= rows; ++number) {
            TranslateRow row;
            row.fields = {types[random.bounded(4)],
                          QString::number(random.bounded(1, 248)),
                          QStringLiteral("0%1").arg(random.bounded(0, 6000)),
                          QString::number(random.bounded(1, 248)),
                          QString::number(random.bounded(0, 65536)),
                          QString::number(random.bounded(1, 128)),
                          awkwardMnemonic(random)};
            table.setRow(number, row);
        }
        const QString first = dir.filePath(QStringLiteral("first.xml"));
        writeTranslateTableFile(table, first);

        TranslateTable loaded;
        loaded.assign(readTranslateTableFile(first).rows);
        const QByteArray csv = translateTableToCsv(loaded);
        const CsvImport imported = import(csv);
        ASSERT_TRUE(imported.passed()) << rows;

        TranslateTable again;
        again.assign(imported.rows);
        const QString second = dir.filePath(QStringLiteral("second.xml"));
        writeTranslateTableFile(again, second);
        EXPECT_EQ(test::readFile(second), test::readFile(first)) << rows;
        EXPECT_EQ(translateTableToCsv(again), csv) << rows;
    }
}

} // namespace
} // namespace zz
