// zevazerazu-cli verify, run as a program: against the engine it starts itself (--simulate), an
// engine or a fake device this test runs on loopback (--device), with configurations holding the
// mistakes the check must catch.
#include "gateway/CheckTestSupport.h"
#include "gateway/EngineTestSupport.h"
#include "support/ImageTestSupport.h"
#include "support/TestFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

using namespace zz::test;

namespace {

// exitCode stays -1 when the process did not exit normally.
struct VerifyResult {
    int exitCode = -1;
    QString out;
    QString err;

    // Output that is not JSON parses to a null document whose object is empty, so checks on it
    // fail instead of crashing.
    QJsonObject json() const { return QJsonDocument::fromJson(out.toUtf8()).object(); }
    // Numbers are 1-based, like the report's own row numbers. A number out of range gives an empty
    // object, so a check on it fails and does not index past the array.
    QJsonObject row(int number) const {
        const QJsonArray rows = json()[QStringLiteral("rows")].toArray();
        return number >= 1 && number <= rows.size() ? rows[number - 1].toObject() : QJsonObject();
    }
};

// Runs the command while this process's event loop goes on, so that an engine or fake device of
// the test keeps serving.
VerifyResult runVerify(const QStringList& args) {
    // Output is read only after the process has ended, with a 20-second cap. An exit that was not
    // normal gives exitCode -1.
    QProcess process;
    process.start(binDir() + QStringLiteral("/zevazerazu-cli"), QStringList{QStringLiteral("verify")} + args);
    runEventsUntil([&] { return process.state() == QProcess::NotRunning; }, 20s);
    VerifyResult result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// NAT, 115200 8N1, a 100 ms time-out; unit 1 holding 100..109 on slave 5, unit 2 coils 0..15 on slave 6.
void writeClean(const ConfigFolder& folder, const QByteArray& more = {}) {
    // Rows are given as data type, TCP unit, TCP address, RTU slave, RTU address and count. `more`
    // appends further rows after the two, which become row 3 onward.
    folder.writeParGen("<MODE>1</MODE><TIME_OUT>100</TIME_OUT><BAUD>7</BAUD>");
    folder.writeTranslateTable(varRow(3, 1, 100, 5, 1000, 10) + varRow(1, 2, 0, 6, 40, 16) + more);
}

// The options most tests add: check against the simulator the command starts itself, with
// --no-wire-time and --margin 50.
const QStringList kFast = {QStringLiteral("--simulate"), QStringLiteral("--no-wire-time"),
                           QStringLiteral("--margin"), QStringLiteral("50")};

} // namespace

TEST(VerifyCommand, CleanConfigurationPassesWithTheJsonOfTheContract) {
    ConfigFolder folder;
    writeClean(folder);
    const VerifyResult result = runVerify(QStringList{folder.path(), QStringLiteral("--json")} + kFast);
    ASSERT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
    const QJsonObject json = result.json();
    EXPECT_TRUE(json[QStringLiteral("target")].toString().startsWith(QStringLiteral("127.0.0.1:")));
    const QJsonArray rows = json[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 2);
    for (int i = 0; i < rows.size(); ++i) {
        const QJsonObject r = rows[i].toObject();
        EXPECT_EQ(r[QStringLiteral("row")].toInt(), i + 1);
        EXPECT_EQ(r[QStringLiteral("verdict")].toString(), QStringLiteral("pass"));
        EXPECT_TRUE(r[QStringLiteral("exception")].isNull());
        EXPECT_TRUE(r[QStringLiteral("reason")].isString());
        EXPECT_TRUE(r[QStringLiteral("ms")].isDouble());
    }
    const QJsonArray edges = json[QStringLiteral("edges")].toArray();
    // Only three edges, because the coil row starts at address 0 and has no address before it to
    // probe.
    ASSERT_EQ(edges.size(), 3); // before 100, past 109, past 15
    for (const QJsonValue& edge : edges) {
        const QJsonObject e = edge.toObject();
        EXPECT_TRUE(e[QStringLiteral("row")].isDouble());
        EXPECT_EQ(e[QStringLiteral("verdict")].toString(), QStringLiteral("pass"));
        // Each edge probe reads just outside a mapped range. The check counts exception 2 in the
        // answer as a pass.
        EXPECT_EQ(e[QStringLiteral("exception")].toInt(), 2);
        EXPECT_TRUE(QStringList({"before-start", "past-end", "function-off"})
                        .contains(e[QStringLiteral("kind")].toString()));
    }
    // The estimate must be positive. The measured time only has to be a number.
    const QJsonObject budget = json[QStringLiteral("budget")].toObject();
    EXPECT_GT(budget[QStringLiteral("estimatedMs")].toDouble(), 0);
    EXPECT_TRUE(budget[QStringLiteral("measuredMs")].isDouble());
}

TEST(VerifyCommand, ShadowedRowFailsNamingTheRowWhoseMappingAnswered) {
    ConfigFolder folder;
    // TCP address 105 on unit 1 is already covered by row 1 (100 to 109). The request is answered
    // through row 1's mapping, so row 3 fails naming row 1, while row 1 still passes.
    writeClean(folder, varRow(3, 1, 105, 7, 0, 10)); // row 3 starts inside row 1
    const VerifyResult result = runVerify(QStringList{folder.path(), QStringLiteral("--json")} + kFast);
    EXPECT_EQ(result.exitCode, 1);
    const QJsonObject shadowed = result.row(3);
    EXPECT_EQ(shadowed[QStringLiteral("verdict")].toString(), QStringLiteral("fail"));
    EXPECT_TRUE(shadowed[QStringLiteral("reason")].toString().contains(QStringLiteral("mapping of row 1")))
        << shadowed[QStringLiteral("reason")].toString().toStdString();
    EXPECT_EQ(result.row(1)[QStringLiteral("verdict")].toString(), QStringLiteral("pass"));
}

TEST(VerifyCommand, RowsOfASwitchedOffReadFunctionFailWithIllegalFunction) {
    ConfigFolder folder;
    writeClean(folder);
    // Switching off function 3 makes row 1's holding-register reads come back with exception 1.
    // Row 2's coil reads still pass. A function-off probe for function 3 must appear among the
    // edges and pass.
    folder.writeEnableFunctions(R"(<row FunNum="3" Enabled="N" Mnemonic=""/>)");
    const VerifyResult result = runVerify(QStringList{folder.path(), QStringLiteral("--json")} + kFast);
    EXPECT_EQ(result.exitCode, 1);
    const QJsonObject holding = result.row(1);
    EXPECT_EQ(holding[QStringLiteral("verdict")].toString(), QStringLiteral("fail"));
    EXPECT_EQ(holding[QStringLiteral("exception")].toInt(), 1);
    EXPECT_TRUE(holding[QStringLiteral("reason")].toString().contains(QStringLiteral("illegal function")));
    EXPECT_EQ(result.row(2)[QStringLiteral("verdict")].toString(), QStringLiteral("pass"));
    bool probed = false;
    for (const QJsonValue& edge : result.json()[QStringLiteral("edges")].toArray()) {
        if (edge[QStringLiteral("kind")].toString() == QStringLiteral("function-off")) {
            probed = true;
            EXPECT_EQ(edge[QStringLiteral("function")].toInt(), 3);
            EXPECT_EQ(edge[QStringLiteral("verdict")].toString(), QStringLiteral("pass"));
        }
    }
    EXPECT_TRUE(probed);
}

TEST(VerifyCommand, ASilentSlavesRowsAreSkippedAndTheTimeOutNamed) {
    ConfigFolder folder;
    // Rows 2 and 3 both go to slave 6, which is silent. The time-out is named once at row 2, and
    // "Not checked" appears twice. Slave 5 answered, so the all-silent hint must not appear.
    folder.writeParGen(
        "<MODE>1</MODE><TIME_OUT>100</TIME_OUT><BAUD>7</BAUD><NoFrame_RTU_Timeout>1</NoFrame_RTU_Timeout>");
    folder.writeTranslateTable(varRow(3, 1, 100, 5, 1000, 10) + varRow(1, 2, 0, 6, 40, 16) +
                               varRow(3, 2, 0, 6, 0, 4));
    const VerifyResult result =
        runVerify(QStringList{folder.path(), QStringLiteral("--fault"), QStringLiteral("6:silent")} + kFast);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.contains(QStringLiteral("RTU slave 6 did not answer (row 2, time-out)")))
        << result.out.toStdString();
    EXPECT_EQ(result.out.count(QStringLiteral("Not checked: RTU slave 6 did not answer")), 2);
    EXPECT_FALSE(result.out.contains(QStringLiteral("No RTU slave answered")));
}

TEST(VerifyCommand, WhenEverySlaveIsSilentTheLikelyCausesArePrinted) {
    ConfigFolder folder;
    writeClean(folder);
    const VerifyResult result =
        runVerify(QStringList{folder.path(), QStringLiteral("--fault"), QStringLiteral("5:silent"),
                              QStringLiteral("--fault"), QStringLiteral("6:silent")} +
                  kFast);
    // With both slaves silent, the output ends in the list of likely causes and the status is 1.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.contains(QStringLiteral("No RTU slave answered. Likely causes:")));
}

TEST(VerifyCommand, DeviceVerdictsComeFromTheAnswersAlone) {
    // A device that answers every read normally, also outside the table.
    FakeModbusDevice device(
        [](int, const QByteArray& pdu) -> std::optional<QByteArray> { return zeroReadAnswer(pdu); });
    // Answering every read, even outside the table, lets row 1 pass but fails every edge probe.
    // The status is 1 although nothing is wrong with the configuration, so against --device the
    // verdicts come from the answers alone.
    ConfigFolder folder;
    writeClean(folder);
    const VerifyResult result = runVerify(
        {folder.path(), QStringLiteral("--device"), QStringLiteral("127.0.0.1:%1").arg(device.port()),
         QStringLiteral("--json"), QStringLiteral("--margin"), QStringLiteral("50")});
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_EQ(result.row(1)[QStringLiteral("verdict")].toString(), QStringLiteral("pass"));
    for (const QJsonValue& edge : result.json()[QStringLiteral("edges")].toArray()) {
        EXPECT_EQ(edge[QStringLiteral("verdict")].toString(), QStringLiteral("fail"));
        EXPECT_EQ(edge[QStringLiteral("reason")].toString(),
                  QStringLiteral("The converter answers outside the table"));
    }
}

TEST(VerifyCommand, AnEngineStartedApartIsADevice) {
    ConfigFolder folder;
    writeClean(folder);
    // The engine runs inside this test process on the folder's image, and verify reaches it only
    // through --device.
    EngineUnderTest gateway(zz::image::imageOfBankFileOrConfiguration(folder.path()));
    const VerifyResult result =
        runVerify({folder.path(), QStringLiteral("--device"),
                   QStringLiteral("127.0.0.1:%1").arg(gateway.port()), QStringLiteral("--csv")});
    EXPECT_EQ(result.exitCode, 0) << result.out.toStdString();
    const QStringList lines = result.out.trimmed().split(QLatin1Char('\n'));
    // One header line, the two table rows and the three edge probes.
    ASSERT_EQ(lines.size(), 1 + 2 + 3);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("kind,row,data_type,function,tcp_unit,tcp_address")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("row,1,Holding Register,3,1,100,40101,10,5,1000,pass,")));
    // The engine recorded requests, so the check really went to it.
    EXPECT_FALSE(gateway.records.empty());
}

TEST(VerifyCommand, ReportIsWrittenAsHtmlOrPdf) {
    ConfigFolder folder;
    writeClean(folder);
    const QString html = folder.path(QStringLiteral("report.html"));
    const QString pdf = folder.path(QStringLiteral("report.pdf"));
    EXPECT_EQ(runVerify(QStringList{folder.path(), QStringLiteral("--report"), html} + kFast).exitCode, 0);
    // The HTML report must be self-contained: no script and no src reference to anything outside
    // the page.
    const QByteArray page = readFile(html);
    EXPECT_TRUE(page.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(page.contains("Commissioning report"));
    EXPECT_FALSE(page.contains("<script"));
    EXPECT_FALSE(page.contains("src="));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With the variable removed, the PDF can only be produced if the command picks the offscreen
    // platform on its own.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM")); // the command chooses offscreen itself
    process.setProcessEnvironment(environment);
    process.start(binDir() + QStringLiteral("/zevazerazu-cli"),
                  QStringList{QStringLiteral("verify"), folder.path(), QStringLiteral("--report"), pdf} +
                      kFast);
    // waitForFinished is enough here because nothing in this process has to keep serving while the
    // command runs.
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(readFile(pdf).startsWith("%PDF-"));
}

// One refused argument list, and a fragment standard error must contain.
struct RefusedCase {
    const char* name;
    QStringList args; // after the configuration folder
    const char* says;
};

class VerifyRefuses : public testing::TestWithParam<RefusedCase> {};

// Each list must end with status 2.
TEST_P(VerifyRefuses, WithStatus2) {
    ConfigFolder folder;
    writeClean(folder);
    const VerifyResult result = runVerify(QStringList{folder.path()} + GetParam().args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.contains(QString::fromUtf8(GetParam().says))) << result.err.toStdString();
}

// The refused lists are: no target, both targets, JSON together with CSV, a report with an unknown
// extension and a fault without the simulator. They also include a --read range with one field
// fewer than the ranges used later, a write test without confirmation, and a device port nothing
// listens on.
INSTANTIATE_TEST_SUITE_P(
    Cases, VerifyRefuses,
    testing::Values(RefusedCase{"NoTarget", {}, "usage:"},
                    RefusedCase{"BothTargets", {"--simulate", "--device", "127.0.0.1"}, "usage:"},
                    RefusedCase{"JsonAndCsv", {"--simulate", "--json", "--csv"}, "usage:"},
                    RefusedCase{"ReportOfAnotherKind", {"--simulate", "--report", "r.txt"}, "usage:"},
                    RefusedCase{
                        "FaultsNeedTheSimulator", {"--device", "127.0.0.1", "--fault", "5:silent"}, "usage:"},
                    RefusedCase{"BadRange", {"--simulate", "--read", "5:holding:0"}, "usage:"},
                    RefusedCase{"WriteTestUnconfirmed",
                                {"--device", "127.0.0.1:1", "--write-test"},
                                "Add --confirm-plant-writes"},
                    RefusedCase{"NothingListens", {"--device", "127.0.0.1:1"}, "127.0.0.1:1"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST(VerifyCommand, InputItCannotReadAndRoutingWithoutRangesEndWithStatus2) {
    // A bank file that does not exist gives status 2.
    EXPECT_EQ(runVerify({QStringLiteral("/nonexistent/bank_k.bin"), QStringLiteral("--simulate")}).exitCode,
              2);
    ConfigFolder routing;
    // MODE 0 without --read ranges is refused with status 2, and the error points to --read.
    routing.writeParGen("<MODE>0</MODE><TIME_OUT>100</TIME_OUT>");
    const VerifyResult refused = runVerify({routing.path(), QStringLiteral("--simulate")});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--read")));
    // With two --read ranges the check runs, one checked row per range.
    const VerifyResult ranges = runVerify(
        QStringList{routing.path(), QStringLiteral("--read"), QStringLiteral("5:holding:100:10"),
                    QStringLiteral("--read"), QStringLiteral("6:coil:0:8"), QStringLiteral("--json")} +
        kFast);
    EXPECT_EQ(ranges.exitCode, 0) << ranges.out.toStdString();
    EXPECT_EQ(ranges.json()[QStringLiteral("rows")].toArray().size(), 2);
}

TEST(VerifyCommand, PollListIsReplayedAndItsMistakesExplained) {
    ConfigFolder folder;
    writeClean(folder);
    const QString csv = folder.path(QStringLiteral("poll.csv"));
    // The first poll matches row 1 exactly and passes. The second reads 101 to 110, one past row
    // 1's end, so the reason suggests shifting by -1. The third asks for 126 registers from
    // address 100, far beyond row 1's 10, and is answered with exception 3.
    writeFile(csv, "unit,function,start,count\n1,3,100,10\n1,3,101,10\n1,3,100,126\n");
    const VerifyResult result = runVerify(
        QStringList{folder.path(), QStringLiteral("--poll-list"), csv, QStringLiteral("--json")} + kFast);
    EXPECT_EQ(result.exitCode, 1);
    const QJsonArray polls = result.json()[QStringLiteral("polls")].toArray();
    ASSERT_EQ(polls.size(), 3);
    EXPECT_EQ(polls[0][QStringLiteral("verdict")].toString(), QStringLiteral("pass"));
    EXPECT_TRUE(polls[1][QStringLiteral("reason")].toString().contains(
        QStringLiteral("shifted by -1 it would fit row 1")));
    EXPECT_EQ(polls[2][QStringLiteral("exception")].toInt(), 3);
}
