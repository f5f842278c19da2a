/*
 * Checks a GeneralParameters value set against the parameter rules through three calls.
 * failingChecks gives the text index of every failing check, in check order. Controllo_Dati gives
 * only the first of those indices, or nullopt. fieldTheFileCannotHold gives the caption of the
 * first field, in dialog order, that holds a character the file cannot store. Each case starts
 * from default-constructed values, which pass every check, and changes only the fields it is
 * about, so each expected index belongs to those fields.
 */
#include "core/params/ParameterChecks.h"

#include "support/QtPrinters.h"

#include <functional>
#include <gtest/gtest.h>

namespace zz {
namespace {

using V = GeneralParameters;
QString qs(const char* s) {
    return QString::fromUtf8(s);
}

// One row of the table test: a name that gtest shows, a change applied to default values, and the
// indices that change must make fail.
struct CheckCase {
    const char* name;
    std::function<void(GeneralParameters&)> change;
    QList<int> failures; // every failing check's text index, in check order
    // Lets gtest print a case by its name instead of dumping its bytes.
    friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }
};

class ParameterChecksTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ParameterChecksTest, FailingChecksInOrderAndTheFirstOne) {
    GeneralParameters values;
    // Defaults pass every check, as the DefaultsPass case shows, so any index reported comes from
    // this change alone.
    GetParam().change(values);
    const QList<int>& expected = GetParam().failures;
    EXPECT_EQ(failingChecks(values), expected);
    // Controllo_Dati must agree with failingChecks: nothing when the list is empty, otherwise its
    // front, so both calls share one check order.
    if (expected.isEmpty())
        EXPECT_EQ(Controllo_Dati(values), std::nullopt);
    else
        EXPECT_EQ(Controllo_Dati(values), expected.front());
}

// Sets the three frame fields together, since the frame rules judge their combination and a case
// may put kNoSelection in any one of them.
void setFrame(V& v, int dataBits, int stopBits, int parity) {
    v.dataBits = dataBits;
    v.stopBits = stopBits;
    v.parity = parity;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParameterChecksTest,
    ::testing::Values(CheckCase{"DefaultsPass", [](V&) {}, {}},
                      CheckCase{"EmptyIpAndMaskBytes",
                                [](V& v) {
                                    // Empty text fails every byte, and the eight indices show that
                                    // IP bytes 0 to 3 map to 128 to 131 and mask bytes 0 to 3 to
                                    // 132 to 135.
                                    v.ipAddress.fill(QString());
                                    v.subnetMask.fill(QString());
                                },
                                {128, 129, 130, 131, 132, 133, 134, 135}},
                      CheckCase{"OutOfRangeBytes",
                                [](V& v) {
                                    // 256 and -1 lie just outside 0 to 255, and "abc" is no number
                                    // at all, giving 129, 130 and 132.
                                    v.ipAddress[1] = qs("256");
                                    v.ipAddress[2] = qs("-1");
                                    v.subnetMask[0] = qs("abc");
                                },
                                {129, 130, 132}},
                      CheckCase{"Mask3At256ComesBeforeLaterFailures",
                                [](V& v) {
                                    // Mask byte 2 gives 134, port 70000 gives 140 and a
                                    // timeBetweenBytes of 101 gives 326, so the byte checks run
                                    // before the port and timing checks.
                                    v.subnetMask[2] = qs("256");
                                    v.port = qs("70000");
                                    v.timeBetweenBytes = qs("101");
                                },
                                {134, 140, 326}},
                      CheckCase{"UnusedGatewayMayHoldAnything", [](V& v) { v.gateway.fill(qs("abc")); }, {}},
                      CheckCase{"UsedGatewayIsChecked",
                                [](V& v) {
                                    // Turning the gateway on brings its four bytes into the checks
                                    // as 136 to 139; "255" passes, so 138 is absent.
                                    v.gatewayEnabled = true;
                                    v.gateway = {qs("abc"), qs(""), qs("255"), qs("256")};
                                },
                                {136, 137, 139}},
                      CheckCase{"AcceptedByteTexts",
                                [](V& v) {
                                    // Leading signs, a leading blank, a "$" or "0x" or "x" hex
                                    // prefix in either case, and leading zeros are all accepted in
                                    // byte texts.
                                    v.ipAddress = {qs("-0"), qs("+12"), qs(" 7"), qs("$FF")};
                                    v.subnetMask = {qs("0x0A"), qs("xff"), qs("0XFF"), qs("000255")};
                                },
                                {}},
                      CheckCase{"RefusedByteTexts",
                                [](V& v) {
                                    // A trailing blank, a fraction, a hex value of 256 and a bare
                                    // "$" each fail their byte.
                                    v.ipAddress = {qs("12 "), qs("1.5"), qs("0x100"), qs("$")};
                                },
                                {128, 129, 130, 131}},
                      CheckCase{"NoRelationBetweenBytes",
                                [](V& v) {
                                    // Bytes are checked one by one, so an all-zero address, a
                                    // mixed mask and an unrelated gateway raise nothing.
                                    v.ipAddress.fill(qs("0"));
                                    v.subnetMask = {qs("255"), qs("0"), qs("255"), qs("0")};
                                    v.gatewayEnabled = true;
                                    v.gateway = {qs("10"), qs("9"), qs("8"), qs("7")};
                                },
                                {}},
                      CheckCase{"HighestValuesPass",
                                [](V& v) {
                                    // Each value equals its upper bound, and the bounds are
                                    // inclusive.
                                    v.port = qs("65535");
                                    v.timeOut = qs("100000000");
                                    v.idleTime = qs("60000");
                                    v.timeBetweenBytes = qs("100");
                                },
                                {}},
                      CheckCase{"OneAboveTheHighestValues",
                                [](V& v) {
                                    // One above each bound fails port, timeOut, idleTime and
                                    // timeBetweenBytes as 140, 141, 142 and 326.
                                    v.port = qs("65536");
                                    v.timeOut = qs("100000001");
                                    v.idleTime = qs("60001");
                                    v.timeBetweenBytes = qs("101");
                                },
                                {140, 141, 142, 326}},
                      CheckCase{"NotNumbersCountAsMinusOne",
                                [](V& v) {
                                    // Empty, suffixed, negative and word texts fail the same four
                                    // checks as the values above their bounds.
                                    v.port = qs("");
                                    v.timeOut = qs("1s");
                                    v.idleTime = qs("-1");
                                    v.timeBetweenBytes = qs("ten");
                                },
                                {140, 141, 142, 326}},
                      CheckCase{"EightDataTwoStopEven",
                                [](V& v) { setFrame(v, kEightDataBits, kTwoStopBits, kParityEven); },
                                {322}},
                      CheckCase{"EightDataTwoStopOdd",
                                [](V& v) { setFrame(v, kEightDataBits, kTwoStopBits, kParityOdd); },
                                {322}},
                      CheckCase{"SevenDataOneStopNone",
                                [](V& v) { setFrame(v, kSevenDataBits, kOneStopBit, kParityNone); },
                                {323}},
                      CheckCase{"FrameFailureComesBetweenIdleTimeAndTimeBetweenBytes",
                                [](V& v) {
                                    // The frame failure, 323, sits between idleTime (142) and
                                    // timeBetweenBytes (326) in the check order.
                                    setFrame(v, kSevenDataBits, kOneStopBit, kParityNone);
                                    v.idleTime = qs("x");
                                    v.timeBetweenBytes = qs("x");
                                },
                                {142, 323, 326}},
                      CheckCase{"FrameWithoutParitySelectionMatchesNoRule",
                                [](V& v) { setFrame(v, kEightDataBits, kTwoStopBits, kNoSelection); },
                                {}},
                      CheckCase{"FrameWithoutDataBitsSelectionMatchesNoRule",
                                [](V& v) { setFrame(v, kNoSelection, kOneStopBit, kParityNone); },
                                {}},
                      CheckCase{"FrameWithoutStopBitsSelectionMatchesNoRule",
                                [](V& v) { setFrame(v, kSevenDataBits, kNoSelection, kParityNone); },
                                {}},
                      CheckCase{"FrameWithPositionsPastTheListsMatchesNoRule",
                                [](V& v) { setFrame(v, 5, 1, kParityEven); },
                                {}},
                      CheckCase{"HiddenValuesAreNotChecked",
                                [](V& v) {
                                    // None of these fields is range-checked, so oversized texts
                                    // and unselected choices leave the list empty.
                                    v.ssid = QString(100, u'x');
                                    v.password = QString(100, u'y');
                                    v.protectionType = 9;
                                    v.serialInterface = kNoSelection;
                                    v.baudRate = kNoSelection;
                                    v.operationMode = kNoSelection;
                                },
                                {}}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// A data bits, stop bits and parity triple in the form setFrame takes.
struct FrameCase {
    int dataBits;
    int stopBits;
    int parity;
};

// The accepted character frames: 8N1, 8O1, 8E1, 8N2, 7O1, 7E1, 7N2, 7O2, 7E2.
TEST(FieldTheFileCannotHoldTest, IsTheFirstInDialogOrderNamedByItsCaption) {
    // Character 0x7 is a control character the file cannot hold, while tabs, line breaks and
    // accented letters can be held.
    const QString bell = QStringLiteral("a") + QChar(0x7);
    struct Case {
        const char* name;
        std::function<void(GeneralParameters&)> change;
        std::optional<int> caption;
    };
    // Unlike the range checks, the character check also covers the gateway while it is off and the
    // hidden password; each case names the caption expected back, or nullopt.
    const Case cases[] = {
        {"Defaults", [](V&) {}, std::nullopt},
        {"TabsLineBreaksAndAccentsAreHeld", [](V& v) { v.ssid = qs("a\tb\r\nc\u00e9"); }, std::nullopt},
        {"GatewayWhileOff", [&](V& v) { v.gateway[3] = bell; }, kGatewayCaption},
        {"HiddenPassword", [&](V& v) { v.password = bell; }, kPasswordCaption},
        {"LoneSurrogate", [](V& v) { v.timeBetweenBytes = QString(QChar(0xD800)); },
         kTimeBetweenBytesCaption},
        {"FirstInDialogOrder",
         [&](V& v) {
             v.timeOut = bell;
             v.subnetMask[0] = bell;
         },
         kSubnetMaskCaption},
    };
    for (const Case& c : cases) {
        V values;
        c.change(values);
        // The case name is streamed so that a failure shows which case broke.
        EXPECT_EQ(fieldTheFileCannotHold(values), c.caption) << c.name;
    }
}

// Every frame in the accepted list above must pass Controllo_Dati, so no frame rule may catch any
// of them.
TEST(ParameterChecksFrameTest, EveryAcceptedFramePasses) {
    const FrameCase accepted[] = {
        {kEightDataBits, kOneStopBit, kParityNone},  {kEightDataBits, kOneStopBit, kParityOdd},
        {kEightDataBits, kOneStopBit, kParityEven},  {kEightDataBits, kTwoStopBits, kParityNone},
        {kSevenDataBits, kOneStopBit, kParityOdd},   {kSevenDataBits, kOneStopBit, kParityEven},
        {kSevenDataBits, kTwoStopBits, kParityNone}, {kSevenDataBits, kTwoStopBits, kParityOdd},
        {kSevenDataBits, kTwoStopBits, kParityEven},
    };
    for (const FrameCase& f : accepted) {
        GeneralParameters values;
        setFrame(values, f.dataBits, f.stopBits, f.parity);
        EXPECT_EQ(Controllo_Dati(values), std::nullopt) << f.dataBits << f.stopBits << f.parity;
    }
}

} // namespace
} // namespace zz
