// The commissioning report's data and its HTML.
#include "ReportFixtures.h"
#include "core/lang/TextTable.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace zz::commissioning;
using namespace zz::test;

// The fixture builds the same six-row image used for the report, so the checksum must equal the
// 4-byte little-endian header field.
TEST(CheckReport, HoldsTheConfigurationTheImageAndTheReadableRanges) {
    const CheckReport report = sampleReport(6);
    EXPECT_EQ(report.imageChecksum,
              zz::image::readLittleEndian(reportImage(6), zz::image::offset::Header_Checksum, 4));
    EXPECT_EQ(report.serialFormat.baudRate, 115200u);
    EXPECT_EQ(report.serialTimeoutMs, 250);
    // The ranges are ordered by unit and then by start, not in table order, so row 5 comes second.
    ASSERT_EQ(report.readableRanges.size(), 6u);
    // By unit, then start: rows 1 and 5 are unit 1.
    EXPECT_EQ(report.readableRanges[0].row, 1);
    EXPECT_EQ(report.readableRanges[1].row, 5);
    EXPECT_EQ(report.readableRanges[1].first, 40);
    EXPECT_EQ(report.readableRanges[1].last, 49);
}

// The failure checks look only at the text between the Failures heading and the Rows heading,
// which proves that the failures come before the rows.
TEST(CheckReport, HtmlPutsTheFailuresFirstWithEachExceptionAndWhereItCameFrom) {
    const QString html = reportHtml(sampleReport(6), zz::englishTexts());
    const qsizetype failures = html.indexOf(QStringLiteral("<h2>Failures</h2>"));
    const qsizetype rows = html.indexOf(QStringLiteral("<h2>Rows</h2>"));
    ASSERT_GE(failures, 0);
    ASSERT_GT(rows, failures);
    const QString failureSection = html.mid(failures, rows - failures);
    EXPECT_TRUE(
        failureSection.contains(QStringLiteral("exception 2 (illegal data address) from the serial slave")));
    EXPECT_TRUE(failureSection.contains(QStringLiteral("answered by the mapping of row 1")));
    EXPECT_TRUE(failureSection.contains(QStringLiteral("Not checked: RTU slave 4 did not answer")));
    EXPECT_TRUE(failureSection.contains(QStringLiteral("The converter answers outside the table")));
    // This refusal is an expected answer, so it passed and must stay out of the failure section.
    EXPECT_FALSE(failureSection.contains(QStringLiteral("Switched-off function 16"))); // it passed

    // Text taken from the configuration is HTML-escaped.
    EXPECT_TRUE(html.contains(QStringLiteral("Plant &lt;North&gt; &amp; Co")));
    EXPECT_TRUE(html.contains(QStringLiteral("2024-05-17 14:30:05")));
    EXPECT_TRUE(html.contains(QStringLiteral("Converter at 192.0.2.10:502")));
    EXPECT_TRUE(html.contains(QStringLiteral("115200 bit/s 8N1; TimeOut (ms): 250")));
    // A range shows both ends as a zero-based address with its reference, joined by an en dash.
    EXPECT_TRUE(html.contains(QStringLiteral("0 (40001) \u2013 9 (40010)")));
    // A refusal that passes is named; a failure says what and where from.
    EXPECT_TRUE(html.contains(QStringLiteral("Switched-off\u00a0function\u00a016")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>illegal function</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("3 of 6 rows passed, 2 failed, 1 not checked")))
        << html.toStdString();
    // Non-breaking spaces keep each mark on the same line as its word.
    EXPECT_TRUE(html.contains(QStringLiteral("\u2713\u00a0Passed")));
    EXPECT_TRUE(html.contains(QStringLiteral("\u2717\u00a0Failed")));
    // First values: at most three, then an ellipsis.
    EXPECT_TRUE(html.contains(QStringLiteral("1000\u00a01001\u00a01002\u00a0\u2026")));
    // The rows whose write path was not tried are named once, not on every row.
    EXPECT_TRUE(html.contains(QStringLiteral("<p>Write path not verified: N\u00b0 1, 5\u20136</p>")));
    EXPECT_EQ(html.count(QStringLiteral("Write path not verified")), 1);
    // Self-contained: nothing is fetched from elsewhere.
    EXPECT_FALSE(html.contains(QStringLiteral("<script")));
    // No scripts and no src or href attribute of any kind, so the file opens without reaching
    // anything else.
    EXPECT_FALSE(html.contains(QRegularExpression(QStringLiteral("(src|href)\\s*="))));
}

TEST(CheckReport, IsInTheLanguageOfTheTextsItIsGiven) {
    zz::TextTable german;
    german.LoadDefaultTexts();
    // The language file is loaded over the default texts; the last check proves that no English
    // heading is left.
    german.LoadLanguageFile(QStringLiteral(ZZ_SOURCE_DIR "/data/LANGUAGE/Deutsch.lng"));
    const QString html = reportHtml(sampleReport(6), german);
    EXPECT_TRUE(html.contains(QStringLiteral("<h1>Inbetriebnahmeprotokoll</h1>")));
    EXPECT_TRUE(html.contains(QStringLiteral("Exception 2 (unzulässige Datenadresse) vom seriellen Slave")));
    EXPECT_TRUE(html.contains(QStringLiteral("Konverter an 192.0.2.10:502")));
    EXPECT_FALSE(html.contains(QStringLiteral("Commissioning report")));
}
