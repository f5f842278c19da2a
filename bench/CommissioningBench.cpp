// Figures for the commissioning check's speed goals (reported, never asserted):
// - a 2000-row check (10 registers a row) against the engine without wire time, the engine on the
//   check's thread (as verify --simulate runs it) or on a thread of its own: under 3 s;
// - with wire time at 115200 8N1: the block reads' measured time against the timing budget;
// - laying out the report of 2000 rows.
#include "GatewayBenchSupport.h"
#include "core/lang/TextTable.h"
#include "gateway/commissioning/CheckReport.h"
#include "gateway/commissioning/CommissioningCheck.h"
#include "report/ReportPdf.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace zz;

// NAT mode, 115200 8N1, a 1000 ms time-out; `rows` holding-register rows of 10 points, four units
// and eight slaves taking turns.
QByteArray checkImage(int rows) {
    QByteArray bytes(image::kImageSize, '\0');
    image::writeLittleEndian(bytes, image::offset::Serial_Baud_Rate, 4, 115200);
    image::writeLittleEndian(bytes, image::offset::Serial_Data_Bits, 2, 8);
    image::writeLittleEndian(bytes, image::offset::Serial_Time_Out, 4, 1000);
    image::writeLittleEndian(bytes, image::offset::Option_Flags, 2, 0x0006);
    namespace eo = image::entry_offset;
    for (int i = 0; i < rows; ++i) {
        const int base = image::kHeaderSize + i * image::kTableEntrySize;
        image::writeLittleEndian(bytes, base + eo::DATA_TYPE, 1, 3);
        image::writeLittleEndian(bytes, base + eo::TCP_ADD_DEV, 1, static_cast<std::uint32_t>(1 + i % 4));
        image::writeLittleEndian(bytes, base + eo::RTU_ADD_DEV, 1, static_cast<std::uint32_t>(1 + i % 8));
        image::writeLittleEndian(bytes, base + eo::N_POINT, 1, 10);
        image::writeLittleEndian(bytes, base + eo::TCP_ADDRESS, 2,
                                 static_cast<std::uint32_t>(10 * (i / 4) * 2));
        image::writeLittleEndian(bytes, base + eo::RTU_ADDRESS, 2, static_cast<std::uint32_t>(10 * i));
    }
    image::writeLittleEndian(bytes, image::offset::Table_Row_Count, 4, static_cast<std::uint32_t>(rows));
    return bytes;
}

gateway::EngineOptions engineOptions(bool wireTime) {
    gateway::EngineOptions options;
    options.listenPort = 0;
    options.wireTime = wireTime;
    return options;
}

struct Run {
    commissioning::CheckOutcome outcome;
    double seconds = 0;
    int requests = 0;
};

Run runCheck(const QByteArray& image, quint16 port) {
    commissioning::CheckTarget target;
    target.port = port;
    target.simulated = true;
    commissioning::CommissioningCheck check(image, target);
    Run run;
    QObject::connect(&check, &commissioning::CommissioningCheck::exchangeFinished, &check,
                     [&run](const commissioning::Exchange&) { ++run.requests; });
    QEventLoop loop;
    QObject::connect(&check, &commissioning::CommissioningCheck::finished, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    check.start();
    if (check.isRunning())
        loop.exec();
    run.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    run.outcome = check.outcome();
    return run;
}

void report(benchmark::State& state, const Run& run) {
    state.counters["seconds"] = run.seconds;
    state.counters["requests"] = run.requests;
    state.counters["requests_per_s"] = run.requests / run.seconds;
    state.counters["rows_passed"] = run.outcome.rowsWith(commissioning::Verdict::Passed);
    state.counters["estimated_ms"] = run.outcome.budget.estimatedMs;
    state.counters["measured_ms"] = run.outcome.budget.measuredMs;
    state.counters["measured_over_budget"] = run.outcome.budget.measuredMs / run.outcome.budget.estimatedMs;
}

// Arg: 0 the engine on the check's thread, 1 on a thread of its own.
void BM_Check2000RowsWithoutWireTime(benchmark::State& state) {
    const QByteArray image = checkImage(2000);
    const bool ownThread = state.range(0) == 1;
    for (auto _ : state) {
        Run run;
        if (ownThread) {
            bench::EngineThread engine(image, engineOptions(false));
            run = runCheck(image, engine.begin());
        } else {
            gateway::GatewayEngine engine(image, engineOptions(false));
            run = runCheck(image, engine.start().port);
        }
        report(state, run);
    }
}
BENCHMARK(BM_Check2000RowsWithoutWireTime)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Arg: rows. The budget counts the block reads; the check's own segment reads and edges add to
// the whole time.
void BM_CheckWithWireTime115200(benchmark::State& state) {
    const QByteArray image = checkImage(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        gateway::GatewayEngine engine(image, engineOptions(true));
        report(state, runCheck(image, engine.start().port));
    }
}
BENCHMARK(BM_CheckWithWireTime115200)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReportLayout(benchmark::State& state) {
    const QByteArray image = checkImage(static_cast<int>(state.range(0)));
    gateway::GatewayEngine engine(image, engineOptions(false));
    const commissioning::CheckReport checked = commissioning::makeCheckReport(
        image, QStringLiteral("bench"), runCheck(image, engine.start().port).outcome);
    int pages = 0;
    for (auto _ : state)
        pages = report::ReportDocument(checked, englishTexts(), report::PaperSize::A4).pageCount();
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ReportLayout)->Arg(200)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
