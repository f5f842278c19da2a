// `check`'s table analysis and the engine agree on one configuration: the points the analysis
// names as overlapping are served by the earlier row when read alone (the later row's whole block
// still reaches the later row), and the rows it names for a switched-off function get 0x01.
#include "EngineTestSupport.h"
#include "core/image/ImageComposer.h"
#include "core/lang/TextTable.h"
#include "core/workspace/ConfigurationReview.h"
#include "gateway/SimulatedPattern.h"
#include "support/ImageTestSupport.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

using namespace zz::gateway;
using namespace zz::test;

namespace {

// Each field matches the argument of the same name in varRow, in that order, so table row n is
// built from kRows[n-1].
struct TableRow {
    int dataType, unit, tcpAddress, slave, rtuAddress, points;

    // The last TCP address the row covers. Row 1 gives 0 + 20 - 1 = 19, and row 2 gives 10 + 20 -
    // 1 = 29.
    int last() const { return tcpAddress + points - 1; }
    // Moves a TCP address to the serial address by the row's own offset. For row 2, TCP 15 gives
    // 500 + 15 - 10 = 505.
    int rtuOf(int tcp) const { return rtuAddress + tcp - tcpAddress; }
};

// Rows 1 and 2 overlap on 10..19, rows 5 and 6 on 5..7 (the later row around the earlier);
// row 3 is read with function 2, which is switched off; row 4 is clean.
const std::vector<TableRow> kRows = {
    {3, 1, 0, 5, 100, 20}, {3, 1, 10, 6, 500, 20}, {2, 1, 0, 5, 0, 8},
    {1, 2, 0, 7, 0, 10},   {3, 2, 5, 8, 50, 3},    {3, 2, 0, 9, 900, 10},
};

// Rows are appended in kRows order, so the 1-based row numbers in the review's warnings index
// kRows after subtracting one.
QByteArray varRows() {
    QByteArray xml;
    for (const TableRow& r : kRows)
        xml += varRow(r.dataType, r.unit, r.tcpAddress, r.slave, r.rtuAddress, r.points);
    return xml;
}

// Data types 1 and 2 read bits, so their value is 0 or 1; higher types read registers from the
// same simulated pattern.
int patternValue(int dataType, int slave, int address) {
    return dataType <= 2 ? int{simulatedBit(dataType, slave, address)}
                         : int{simulatedRegister(dataType, slave, address)};
}

// Decodes an answer into plain ints in the same shape expected() builds. Registers come from the
// answer itself; bits need the count, since the byte count rounds up to whole bytes.
std::vector<int> valuesOf(const QByteArray& answer, int dataType, int count) {
    if (dataType > 2)
        return registersOf(answer);
    std::vector<int> values;
    for (const bool bit : bitsOf(answer, count))
        values.push_back(bit ? 1 : 0);
    return values;
}

// For each TCP address in [first, first + count), the pattern value of the row's slave at the
// mapped address. For row 2 with first 10 and count 1, this is simulatedRegister(3, 6, 500).
std::vector<int> expected(const TableRow& row, int first, int count) {
    std::vector<int> values;
    for (int tcp = first; tcp < first + count; ++tcp)
        values.push_back(patternValue(row.dataType, row.slave, row.rtuOf(tcp)));
    return values;
}

} // namespace

TEST(AnalysisAgreement, OverlapsAndSwitchedOffFunctionsAsCheckNamesThem) {
    ConfigFolder folder;
    folder.writeParGen("<MODE>1</MODE><TIME_OUT>100</TIME_OUT>");
    // Switches off function 2, which row 3 reads with, so the review names that row.
    folder.writeEnableFunctions(R"(<row FunNum="2" Enabled="N" Mnemonic=""/>)");
    folder.writeTranslateTable(varRows());
    const zz::ConfigurationReview review = zz::reviewConfiguration(folder.path(), zz::englishTexts());
    // The review must find no failures; otherwise the engine below would not serve the
    // configuration the warnings describe.
    ASSERT_TRUE(review.failures.isEmpty());

    EngineUnderTest gateway(zz::image::imageOfBankFileOrConfiguration(folder.path()));
    RawClient client;
    ASSERT_TRUE(client.connectTo(gateway.port()));

    int overlaps = 0;
    int switchedOff = 0;
    for (const zz::ConfigurationEntry& warning : review.warnings) {
        if (warning.kind == QStringLiteral("overlap")) {
            ++overlaps;
            ASSERT_EQ(warning.rows.size(), 2);
            // Warning rows are 1-based table row numbers. The earlier row comes first, and the
            // loop and the record checks rely on that.
            const TableRow& earlier = kRows[static_cast<size_t>(warning.rows[0] - 1)];
            const TableRow& later = kRows[static_cast<size_t>(warning.rows[1] - 1)];
            const int readFunction = earlier.dataType;
            // Walks only the shared TCP range. Rows 1 and 2 give 10..19, and rows 5 and 6 give
            // 5..7.
            for (int point = std::max(earlier.tcpAddress, later.tcpAddress);
                 point <= std::min(earlier.last(), later.last()); ++point) {
                const QByteArray answer =
                    client.ask(static_cast<std::uint8_t>(earlier.unit), readPdu(readFunction, point, 1));
                EXPECT_EQ(valuesOf(answer, earlier.dataType, 1), expected(earlier, point, 1))
                    << "point " << point << " of rows " << warning.rows[0] << " and " << warning.rows[1];
                // The engine records which table row served the last request. A single point in
                // the overlap must be served by the earlier row.
                EXPECT_EQ(gateway.records.back().row, warning.rows[0]);
            }
            // A read of the later row's whole block starts at its own address, so it still reaches
            // the later row even though it spans the overlap.
            const QByteArray whole = client.ask(static_cast<std::uint8_t>(later.unit),
                                                readPdu(readFunction, later.tcpAddress, later.points));
            EXPECT_EQ(valuesOf(whole, later.dataType, later.points),
                      expected(later, later.tcpAddress, later.points));
            EXPECT_EQ(gateway.records.back().row, warning.rows[1]);
        } else if (warning.kind == QStringLiteral("function-disabled")) {
            ++switchedOff;
            ASSERT_EQ(warning.rows.size(), 1);
            const TableRow& row = kRows[static_cast<size_t>(warning.rows[0] - 1)];
            // Reading row 3 with its own switched-off function must give exception 0x01 for that
            // function.
            EXPECT_EQ(client.ask(static_cast<std::uint8_t>(row.unit),
                                 readPdu(row.dataType, row.tcpAddress, row.points)),
                      exceptionAnswer(row.dataType, 0x01));
        }
    }
    // Exactly the two overlapping pairs and the one switched-off row from the kRows comment.
    EXPECT_EQ(overlaps, 2);
    EXPECT_EQ(switchedOff, 1);
    // The clean row is served whole by itself.
    const TableRow& clean = kRows[3];
    // Row 4: unit 2, function 1, addresses 0..9, served whole.
    EXPECT_EQ(valuesOf(client.ask(2, readPdu(1, 0, 10)), 1, 10), expected(clean, 0, 10));
}
