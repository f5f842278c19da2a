/*
 * Tests parseReadRange, parseReadRanges and readRangesText. Each text item is
 * slave:type:start:count, where the type is a name in any letter case or a number, and the parsed
 * ReadRange holds the type as a number: in these cases coil gives 1, discrete 2, holding 3 and
 * input 4. A table of single items checks the bounds. Two further tests check how a list is split
 * and read back, and that one bad item rejects the whole list.
 */
#include "gateway/commissioning/ReadRanges.h"

#include <gtest/gtest.h>

namespace zz::commissioning {
namespace {

// One table entry: the item text, and the range it must read as, or nullopt when it must be
// refused.
struct RangeCase {
    const char* text;
    std::optional<ReadRange> range;
};

class ReadRangeCases : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ReadRangeCases, ReadsSlaveTypeStartAndCount) {
    // The text is streamed on failure, so a failing instance names its input.
    EXPECT_EQ(parseReadRange(QString::fromUtf8(GetParam().text)), GetParam().range) << GetParam().text;
}

// The good cases reach the bounds: slaves 1 and 247, start 65535 with count 1, and 65000 + 536 − 1
// = 65535 as the last address. The bad cases include 65535 with count 2, which reaches 65536, a
// zero count, a negative start, three or five fields, a blank inside a field and empty text.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadRangeCases,
    ::testing::Values(RangeCase{"1:holding:0:10", ReadRange{1, 3, 0, 10}},
                      RangeCase{"247:COIL:65535:1", ReadRange{247, 1, 65535, 1}},
                      RangeCase{"5:2:100:8", ReadRange{5, 2, 100, 8}},
                      RangeCase{"5:Discrete:0:2000", ReadRange{5, 2, 0, 2000}},
                      RangeCase{"9:input:65000:536", ReadRange{9, 4, 65000, 536}},
                      RangeCase{"0:holding:0:1", std::nullopt},     // broadcast is no slave to read
                      RangeCase{"248:holding:0:1", std::nullopt},   // past the serial addresses
                      RangeCase{"1:register:0:1", std::nullopt},    // no such type
                      RangeCase{"1:5:0:1", std::nullopt},           // a write function, not a type
                      RangeCase{"1:holding:65535:2", std::nullopt}, // runs past address 65535
                      RangeCase{"1:holding:0:0", std::nullopt}, RangeCase{"1:holding:-1:1", std::nullopt},
                      RangeCase{"1:holding:0", std::nullopt}, RangeCase{"1:holding:0:1:2", std::nullopt},
                      RangeCase{"1:holding: 0:1", std::nullopt}, RangeCase{"", std::nullopt}));

TEST(ReadRanges, BlanksCommasAndSemicolonsSeparateAndTheTextReadsBack) {
    const ReadRangesReading reading =
        parseReadRanges(QStringLiteral("  1:holding:0:10,2:coil:0:16 ;\n3:4:7:1  "));
    EXPECT_TRUE(reading.firstInvalid.isEmpty());
    const std::vector<ReadRange> expected = {{1, 3, 0, 10}, {2, 1, 0, 16}, {3, 4, 7, 1}};
    EXPECT_EQ(reading.ranges, expected);
    // readRangesText writes types by lower-case name and joins items with one blank, whatever
    // separators the input used, and parsing that text again must give the same ranges.
    EXPECT_EQ(readRangesText(reading.ranges), QStringLiteral("1:holding:0:10 2:coil:0:16 3:input:7:1"));
    EXPECT_EQ(parseReadRanges(readRangesText(expected)).ranges, expected);
}

TEST(ReadRanges, TheFirstItemThatIsNoRangeIsNamedAndNothingIsTaken) {
    // The second item fails on its non-numeric start, and only that item is named, not the later
    // bad one; the valid first item is dropped as well.
    const ReadRangesReading reading = parseReadRanges(QStringLiteral("1:holding:0:10 1:holding:x:1 2:coil"));
    EXPECT_EQ(reading.firstInvalid, QStringLiteral("1:holding:x:1"));
    EXPECT_TRUE(reading.ranges.empty());
    // Blank-only text gives no ranges and no invalid item, so an empty firstInvalid alone does not
    // show that anything was read.
    EXPECT_TRUE(parseReadRanges(QStringLiteral("  ")).ranges.empty());
    EXPECT_TRUE(parseReadRanges(QStringLiteral("  ")).firstInvalid.isEmpty());
}

} // namespace
} // namespace zz::commissioning
