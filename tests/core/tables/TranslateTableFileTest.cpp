/*
 * Exercises reading and writing the translate table XML file. Reading returns the rows plus a
 * report that records the number of rows in the file, the first missing attribute, whether the
 * root was not the first node, and whether there were too many rows. The report also builds a
 * notice text from a TextTable. Writing stops at the row that ends the table, turns data type
 * texts into their codes, appends a version comment, and throws FileError for output that cannot
 * be written or read back. Malformed XML throws XmlParseError naming the file and line.
 */
#include "core/tables/TranslateTableFile.h"

#include "core/common/Errors.h"
#include "core/lang/TextTable.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zz {
namespace {

// Each test gets a fresh temporary directory. Every file is written to var.xml inside it and read
// back from there.
class TranslateTableFileTest : public ::testing::Test {
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("var.xml")); }
    // Overwrites var.xml with the bytes, then reads it, so each call replaces the previous file.
    TranslateTableLoad load(const QByteArray& bytes) {
        test::writeFile(path(), bytes);
        return readTranslateTableFile(path());
    }
    // A row element with the seven attributes in the order the writer uses. Only the data type and
    // the mnemonic vary.
    static QByteArray row(const char* type, const char* mnemonic = "m") {
        return QByteArray("<row DATA_TYPE=\"") + type +
               "\" TCP_ADD_DEV=\"1\" TCP_ADDRESS=\"0\" RTU_ADD_DEV=\"1\" RTU_ADDRESS=\"0\" N_POINT=\"1\" "
               "MNEMONIC=\"" +
               mnemonic + "\"/>";
    }
    // Rows of data type 3 whose mnemonics are "1" to count, so the last row kept can be named by
    // its mnemonic.
    static QByteArray rows(int count) {
        QByteArray bytes = "<TCP_TO_RTU>";
        for (int i = 0; i < count; ++i)
            bytes += row("3", QByteArray::number(i + 1).constData());
        return bytes + "</TCP_TO_RTU>";
    }

    QTemporaryDir m_dir;
};

TEST_F(TranslateTableFileTest, MissingFileGivesNoRowsAndACompleteReport) {
    // A file that is not there is not an error: it gives an empty table and a report with nothing
    // lost.
    const TranslateTableLoad result = readTranslateTableFile(path());
    EXPECT_TRUE(result.rows.isEmpty());
    EXPECT_TRUE(result.report.complete());
}

TEST_F(TranslateTableFileTest, DataTypeCodesBecomeTheFourTextsAndAnythingElseAnEmptyCell) {
    // Codes 1 to 4 map to the four data type texts. A leading space or a leading "$" is accepted,
    // but a trailing space, a name, 0, 5, -1 and an empty value are not, and these leave the cell
    // empty.
    const std::pair<const char*, const char*> cases[] = {
        {"1", "Coil Status"},
        {"2", "Input Status"},
        {"3", "Holding Register"},
        {"4", "Input Register"},
        {" 2", "Input Status"},
        {"$4", "Input Register"},
        {"0", ""},
        {"5", ""},
        {"-1", ""},
        {"", ""},
        {"Coil Status", ""},
        {"3 ", ""},
    };
    QByteArray bytes = "<TCP_TO_RTU>";
    for (const auto& c : cases)
        bytes += row(c.first);
    const TranslateTableLoad result = load(bytes + "</TCP_TO_RTU>");
    // Rows with unknown codes are still loaded, one for each element.
    ASSERT_EQ(result.rows.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(result.rows[static_cast<qsizetype>(i)].cell(ColDataType),
                  QString::fromUtf8(cases[i].second))
            << "DATA_TYPE \"" << cases[i].first << '"';
}

TEST_F(TranslateTableFileTest, TextsLoadUnchangedAndAbsentSlaveIdTcpIsOne) {
    // Any root name and any child element name are read, and comments between them are skipped.
    // Attribute values arrive as written, with spaces, "0x05" and entities decoded. A missing
    // TCP_ADD_DEV becomes "1", but a present blank " " is kept.
    const TranslateTableLoad result =
        load("<AnyName><!-- note --><row DATA_TYPE=\"1\" TCP_ADDRESS=\" 10\" RTU_ADD_DEV=\"0x05\" "
             "RTU_ADDRESS=\"20 \" N_POINT=\"\" MNEMONIC=\"  a &amp; b  \"/>"
             "<other DATA_TYPE=\"4\" TCP_ADD_DEV=\" \" TCP_ADDRESS=\"x\" RTU_ADD_DEV=\"2\" RTU_ADDRESS=\"3\" "
             "N_POINT=\"4\" MNEMONIC=\"\u00e8\"/></AnyName>");
    ASSERT_EQ(result.rows.size(), 2);
    EXPECT_EQ(result.rows[0].fields,
              (std::array<QString, 7>{QStringLiteral("Coil Status"), QStringLiteral("1"),
                                      QStringLiteral(" 10"), QStringLiteral("0x05"), QStringLiteral("20 "),
                                      QString(), QStringLiteral("  a & b  ")}));
    EXPECT_EQ(result.rows[1].fields,
              (std::array<QString, 7>{QStringLiteral("Input Register"), QStringLiteral(" "),
                                      QStringLiteral("x"), QStringLiteral("2"), QStringLiteral("3"),
                                      QStringLiteral("4"), QString::fromUtf8("\u00e8")}));
    EXPECT_TRUE(result.report.complete());
}

TEST_F(TranslateTableFileTest, FirstTopLevelNodeIsTheRootWhateverItIs) {
    // A comment after the root does no harm.
    EXPECT_EQ(load("<TCP_TO_RTU>" + row("1") + "</TCP_TO_RTU><!--SW_VERSION = 1.002-->").rows.size(), 1);

    // Rows behind a leading declaration or comment are not read, and the report says so.
    for (const char* before : {"<?xml version=\"1.0\"?>", "<!-- first -->"}) {
        const TranslateTableLoad result = load(before + ("<TCP_TO_RTU>" + row("1") + "</TCP_TO_RTU>"));
        EXPECT_TRUE(result.rows.isEmpty()) << before;
        EXPECT_TRUE(result.report.rootNotFirst) << before;
        EXPECT_FALSE(result.report.complete()) << before;
    }
    TextTable texts;
    texts.LoadDefaultTexts();
    EXPECT_EQ(
        load("<!-- c --><TCP_TO_RTU>" + row("1") + "</TCP_TO_RTU>").report.notice(texts),
        QStringLiteral("The file %1 does not begin with the element that holds its rows, so none of them are "
                       "read. Saving replaces them with what is shown; the file as it is now is then kept "
                       "with the suffix .bad.")
            .arg(path()));

    // Nothing is lost when the element after the comment holds no rows.
    EXPECT_TRUE(load("<!-- c --><TCP_TO_RTU/>").report.complete());
}

// Each case removes one attribute from the third of four rows. Loading stops at that row: rows 1
// and 2 are kept, and row 4 is dropped although the file has 4 rows. TCP_ADD_DEV is left out
// because its absence means "1".
TEST_F(TranslateTableFileTest, RowLackingAnAttributeStopsTheLoadingAndTheRowsBeforeItStay) {
    const std::pair<const char*, const char*> cases[] = {
        {"DATA_TYPE", "DATA_TYPE"},     {"TCP_ADDRESS", "TCP_ADDRESS"}, {"RTU_ADD_DEV", "RTU_ADD_DEV"},
        {"RTU_ADDRESS", "RTU_ADDRESS"}, {"N_POINT", "N_POINT"},         {"MNEMONIC", "MNEMONIC"},
    };
    for (const auto& [dropped, named] : cases) {
        QByteArray broken = row("2", "third");
        const qsizetype at = broken.indexOf(QByteArray(" ") + dropped + "=\"");
        ASSERT_GE(at, 0);
        // Removes from the space before the name through the closing quote: the second quote after
        // the start is the end of the value, so the length is that quote's index plus 1 minus the
        // start.
        broken.remove(at, broken.indexOf('"', broken.indexOf('"', at) + 1) + 1 - at);
        const TranslateTableLoad result = load("<TCP_TO_RTU>" + row("1", "first") + row("3", "second") +
                                               broken + row("4", "fourth") + "</TCP_TO_RTU>");
        ASSERT_EQ(result.rows.size(), 2) << dropped;
        EXPECT_EQ(result.rows[1].cell(ColMnemonic), QStringLiteral("second"));
        EXPECT_EQ(result.report.missing, (MissingAttribute{3, QString::fromLatin1(named)}));
        EXPECT_EQ(result.report.rowsInFile, 4);
        EXPECT_FALSE(result.report.complete());
    }
}

TEST_F(TranslateTableFileTest, FirstMissingAttributeInReadingOrderIsNamed) {
    // DATA_TYPE, TCP_ADDRESS, RTU_ADD_DEV, RTU_ADDRESS and MNEMONIC are all missing. DATA_TYPE
    // comes first in the attribute order, so it is the one named, and row 1 is the row reported.
    const TranslateTableLoad result = load("<R><row TCP_ADD_DEV=\"1\" N_POINT=\"1\"/></R>");
    EXPECT_TRUE(result.rows.isEmpty());
    EXPECT_EQ(result.report.missing, (MissingAttribute{1, QStringLiteral("DATA_TYPE")}));

    TextTable texts;
    texts.LoadDefaultTexts();
    EXPECT_EQ(
        result.report.notice(texts),
        QStringLiteral("Row 1 of the file %1 has no attribute DATA_TYPE, so it and the rows after it are not "
                       "loaded. Saving replaces them with what is shown; the file as it is now is then "
                       "kept with the suffix .bad.")
            .arg(path()));
}

TEST_F(TranslateTableFileTest, MoreThan2000RowsLoadsTheFirst2000AndSaysSo) {
    // Of 2003 rows, the first 2000 are kept, so the last mnemonic is "2000". The report keeps the
    // full count, and nothing is missing.
    const TranslateTableLoad result = load(rows(2003));
    ASSERT_EQ(result.rows.size(), 2000);
    EXPECT_EQ(result.rows.back().cell(ColMnemonic), QStringLiteral("2000"));
    EXPECT_EQ(result.report.rowsInFile, 2003);
    EXPECT_TRUE(result.report.tooManyRows());
    EXPECT_FALSE(result.report.missing);

    TextTable texts;
    texts.LoadDefaultTexts();
    EXPECT_EQ(
        result.report.notice(texts),
        QStringLiteral("The file %1 holds 2003 rows; only the first 2000 are shown. The others will not be "
                       "kept if the table is saved; the file as it is now is then kept with the suffix .bad.")
            .arg(path()));

    // Exactly 2000 rows is not too many, so the report is complete and there is no notice.
    const TranslateTableLoad exact = load(rows(2000));
    EXPECT_EQ(exact.rows.size(), 2000);
    EXPECT_TRUE(exact.report.complete());
    EXPECT_EQ(exact.report.notice(texts), QString());
}

// Past the kept rows the file is only walked and counted, never built into a tree; the walk
// must count what a parser counts and still find what is wrong anywhere in the file.
TEST_F(TranslateTableFileTest, RowsPastTheTableAreCountedAsAParserCountsThem) {
    // The two leading rows hide markup inside attribute values: an escaped "/>" and a
    // single-quoted value holding a double quote. A row with a nested row element follows, then
    // CDATA and a processing instruction holding "<row/>". Only the root's direct row elements are
    // counted, so the total is 2 plus the 2002 rows numbered 3 to 2004, that is 2004.
    QByteArray misleading = "<TCP_TO_RTU>\n<!-- <row/> -->" + row("1", "a &gt; b /&gt;") +
                            "<row DATA_TYPE=\"3\" TCP_ADD_DEV=\"1\" TCP_ADDRESS=\"0\" RTU_ADD_DEV=\"1\" "
                            "RTU_ADDRESS=\"0\" N_POINT=\"1\" MNEMONIC='q\"/>x'><inner><row/></inner></row>"
                            "<![CDATA[<row/>]]><?pi <row/>?>\n";
    // Even and odd rows are followed by an empty comment and by text respectively, so the count
    // must skip both kinds of node.
    for (int i = 3; i <= 2004; ++i)
        misleading += row("3", QByteArray::number(i).constData()) + (i % 2 == 0 ? "<!---->" : "text");
    const TranslateTableLoad result = load(misleading + "</TCP_TO_RTU><!--SW_VERSION = 1.002-->");
    ASSERT_EQ(result.rows.size(), 2000);
    EXPECT_EQ(result.rows[0].cell(ColMnemonic), QStringLiteral("a > b />"));
    EXPECT_EQ(result.rows[1].cell(ColMnemonic), QStringLiteral("q\"/>x"));
    EXPECT_EQ(result.rows[1999].cell(ColMnemonic), QStringLiteral("2000"));
    EXPECT_EQ(result.report.rowsInFile, 2004);

    // A mismatched closing tag or a second top-level element lies past row 2000, yet both are
    // still found.
    EXPECT_THROW(load(rows(2003).replace("</TCP_TO_RTU>", "</TCP_TO_RT>")), XmlParseError);
    EXPECT_THROW(load(rows(2003) + "<extra/>"), XmlParseError);
}

TEST_F(TranslateTableFileTest, MalformedFileIsAnXmlParseErrorNamingFileAndLine) {
    test::writeFile(path(), "<TCP_TO_RTU>\n<row DATA_TYPE=\"1\"\n</TCP_TO_RTU>");
    try {
        readTranslateTableFile(path());
        FAIL() << "no error";
    } catch (const XmlParseError& e) {
        EXPECT_EQ(e.file(), path());
        EXPECT_EQ(e.line(), 3);
    }
}

// --- saving --------------------------------------------------------------------------------------

TEST_F(TranslateTableFileTest, SavesRootCommentAndAttributesInOrderWithBlanksKept) {
    TranslateTable table;
    TranslateRow first;
    // The data type text is matched ignoring case and surrounding spaces and saved as code 3.
    // Every other field is written verbatim, spaces included, with "<" escaped and ">" left as is.
    first.fields = {QStringLiteral(" holding REGISTER "),
                    QStringLiteral(" 1"),
                    QStringLiteral("0x10"),
                    QStringLiteral("2 "),
                    QStringLiteral("00"),
                    QStringLiteral("+5"),
                    QStringLiteral("  pump <1> ")};
    TranslateRow second;
    second.fields = {QStringLiteral("coil status"),
                     QStringLiteral("3"),
                     QStringLiteral("4"),
                     QStringLiteral("5"),
                     QStringLiteral("6"),
                     QStringLiteral("7"),
                     QString()};
    table.setRow(1, first);
    table.setRow(2, second);
    // Row 3's Slave ID TCP is only a tab. The output shows that this row is not written, and the
    // trailing comment says row 4 after it is not written either.
    table.setCell(3, ColDataType, QStringLiteral("Input Status"));
    table.setCell(3, ColSlaveIdTcp, QStringLiteral("\t"));
    table.setRow(4, second); // after the end of the table: not saved
    writeTranslateTableFile(table, path());
    EXPECT_EQ(test::readFile(path()),
              QByteArray("<TCP_TO_RTU>"
                         "<row DATA_TYPE=\"3\" TCP_ADD_DEV=\" 1\" TCP_ADDRESS=\"0x10\" RTU_ADD_DEV=\"2 \" "
                         "RTU_ADDRESS=\"00\" N_POINT=\"+5\" MNEMONIC=\"  pump &lt;1> \"/>"
                         "<row DATA_TYPE=\"1\" TCP_ADD_DEV=\"3\" TCP_ADDRESS=\"4\" RTU_ADD_DEV=\"5\" "
                         "RTU_ADDRESS=\"6\" N_POINT=\"7\" MNEMONIC=\"\"/>"
                         "</TCP_TO_RTU><!--SW_VERSION = 1.002-->"));
}

TEST_F(TranslateTableFileTest, EveryDataTypeSavesItsCode) {
    TranslateTable table;
    const char* texts[] = {"INPUT STATUS", "Input Register", "\tHolding Register", "coil status"};
    for (int r = 1; r <= 4; ++r) {
        table.setCell(r, ColDataType, QString::fromUtf8(texts[r - 1]));
        table.setCell(r, ColSlaveIdTcp, QStringLiteral("1"));
    }
    writeTranslateTableFile(table, path());
    const TranslateTableLoad back = readTranslateTableFile(path());
    ASSERT_EQ(back.rows.size(), 4);
    const QByteArray bytes = test::readFile(path());
    int from = 0;
    // The codes must appear in row order, so each search starts just past the previous match.
    // "INPUT STATUS" and a leading tab still save as 2 and 3.
    for (const char* code : {"DATA_TYPE=\"2\"", "DATA_TYPE=\"4\"", "DATA_TYPE=\"3\"", "DATA_TYPE=\"1\""}) {
        const qsizetype at = bytes.indexOf(code, from);
        ASSERT_GE(at, from) << code;
        from = static_cast<int>(at) + 1;
    }
    // Reading back gives the data type's canonical text, not the mixed case that was saved.
    EXPECT_EQ(back.rows[0].cell(ColDataType), QStringLiteral("Input Status"));
}

TEST_F(TranslateTableFileTest, EmptyTableSavesAnEmptyRootAndTheComment) {
    TranslateTable table;
    // Row 1 is empty, so the table ends before row 2, and the root is written self-closed with no
    // rows.
    table.setRow(2,
                 TranslateRow{{QStringLiteral("Coil Status"), QStringLiteral("1")}}); // row 1 ends the table
    writeTranslateTableFile(table, path());
    EXPECT_EQ(test::readFile(path()), QByteArray("<TCP_TO_RTU/><!--SW_VERSION = 1.002-->"));
    EXPECT_TRUE(readTranslateTableFile(path()).rows.isEmpty());
}

TEST_F(TranslateTableFileTest, SavedTableLoadsBackUnchanged) {
    TranslateTable table;
    for (int r = 1; r <= 50; ++r) {
        TranslateRow row;
        // Fields carry leading and trailing spaces, hexadecimal digits, both kinds of quote, an
        // ampersand and a non-ASCII letter, all of which must survive escaping. The comparison
        // runs over all 2000 rows, so the rows after row 50 must come back empty too.
        row.fields = {dataTypeTexts()[r % 4],
                      QString::number(r % 247 + 1),
                      QStringLiteral(" %1").arg(r),
                      QStringLiteral("%1 ").arg(r),
                      QStringLiteral("0x%1").arg(r, 0, 16),
                      QString::number(r),
                      QStringLiteral("\"quoted\" & 'single' \u00e8 %1").arg(r)};
        table.setRow(r, row);
    }
    writeTranslateTableFile(table, path());
    TranslateTable back;
    back.assign(readTranslateTableFile(path()).rows);
    for (int r = 1; r <= kTranslateRowCount; ++r)
        ASSERT_EQ(back.row(r), table.row(r)) << "row " << r;
}

// What the readers would refuse as too large is never written: 20 MiB of "&" are 100 MiB of XML.
TEST_F(TranslateTableFileTest, ATableTooLargeToReadBackIsRefusedNamingTheRowAndTheSize) {
    test::writeFile(path(), "<TCP_TO_RTU/>");
    TranslateTable table;
    TranslateRow row;
    row.fields = {QStringLiteral("Coil Status"),
                  QStringLiteral("1"),
                  QStringLiteral("0"),
                  QStringLiteral("1"),
                  QStringLiteral("0"),
                  QStringLiteral("1"),
                  QString()};
    table.setRow(1, row);
    // Each "&" is written as "&amp;", five bytes, so 20 × 1024 × 1024 × 5 = 104857600 bytes. That
    // is why the message begins "10485" and exceeds 67108864 bytes, which is 64 MiB.
    row.cell(ColMnemonic) = QString(20 * 1024 * 1024, u'&');
    table.setRow(2, row);
    try {
        writeTranslateTableFile(table, path());
        FAIL() << "wrote what cannot be read back";
    } catch (const FileError& e) {
        EXPECT_EQ(e.file(), path());
        EXPECT_TRUE(e.message().contains(QStringLiteral("row 2 alone takes 10485"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("more than the 67108864 bytes"))) << e.what();
    }
    // The refusal happens before anything is written, so the old file is left as it was.
    EXPECT_EQ(test::readFile(path()), QByteArray("<TCP_TO_RTU/>"));
}

TEST_F(TranslateTableFileTest, UnwritableFileIsAFileError) {
    // The subdirectory "missing" was never created, so the file cannot be opened for writing.
    const QString nowhere = m_dir.filePath(QStringLiteral("missing/var.xml"));
    EXPECT_THROW(writeTranslateTableFile(TranslateTable{}, nowhere), FileError);
}

} // namespace
} // namespace zz
