// Peak memory of the readers at the size bound of their files: a 63 MiB CSV import of each shape,
// and a 63 MiB var.xml read as `check` and the Translate Table dialog read it. The peak is the
// process's, so run one case per process:
//   zz_file_memory_bench --benchmark_filter='Csv/newlines$'
// and read the counters peak_rss_MB (the process's peak) and file_MB.
#include "core/lang/TextTable.h"
#include "core/tables/TableCsv.h"
#include "core/tables/TranslateTableModel.h"
#include "core/workspace/ConfigurationReview.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <sys/resource.h>

namespace {

using namespace zz;

// The size bound every shape is written to: 66060288 bytes, which file_MB reports in decimal
// megabytes as about 66.06.
constexpr qint64 kFileBytes = 63 * 1024 * 1024;

// Reads the process's highest resident size so far; turning KiB into bytes and dividing by 1e6
// gives decimal megabytes, so 65536 KiB reads as about 67.1.
double peakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0 / 1e6; // ru_maxrss is in KiB
}

// Writes `path` from repeated pieces until it is about kFileBytes long, without holding it whole;
// the last piece is cut to fit, or with `whole` left out.
void writeShape(const QString& path, const QByteArray& head, const std::function<QByteArray(int)>& piece,
                const QByteArray& tail, bool whole = false) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(head);
    qint64 written = head.size();
    // Pieces are appended while the file plus its tail is still short of kFileBytes, and written
    // adds what file.write reports. For the CSV rows_2000 shape each piece is 22 + 32990 + 2 =
    // 33014 bytes; after 2000 of them 32288 bytes remain, so the 2001st piece is cut to that
    // length and loses its line ending.
    for (int i = 0; written + tail.size() < kFileBytes; ++i) {
        QByteArray part = piece(i);
        if (written + part.size() + tail.size() > kFileBytes) {
            if (whole)
                break;
            part.truncate(kFileBytes - written - tail.size());
        }
        written += file.write(part);
    }
    file.write(tail);
}

QByteArray repeated(char c, qint64 count) {
    return QByteArray(static_cast<qsizetype>(count), c);
}

const QByteArray kCsvRow = "Coil Status,1,0,1,0,1,";

// One CSV shape per name: only newlines, rows of empty fields, one row whose last field fills the
// file, about 2000 rows with long last fields, or many short rows. An unknown name writes nothing.
void csvShape(const QString& path, const QString& shape) {
    if (shape == QStringLiteral("newlines"))
        writeShape(path, {}, [](int) { return repeated('\n', 1 << 20); }, {});
    else if (shape == QStringLiteral("commas"))
        writeShape(path, {}, [](int) { return QByteArray(",,,,,,\n").repeated(1 << 16); }, {});
    else if (shape == QStringLiteral("one_field"))
        writeShape(
            path, kCsvRow, [](int) { return repeated('a', 1 << 20); }, "\r\n");
    else if (shape == QStringLiteral("rows_2000"))
        writeShape(path, {}, [](int) { return kCsvRow + repeated('m', kFileBytes / 2000 - 40) + "\r\n"; },
                   {});
    else if (shape == QStringLiteral("short_rows"))
        writeShape(path, {}, [](int) { return (kCsvRow + "x\n").repeated(1 << 12); }, {});
}

// The file is written before the loop, so the peak also covers writing it, which holds one piece
// of at most 1 MiB at a time.
void BM_CsvImportPeakMemory(benchmark::State& state, const QString& shape) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.csv"));
    csvShape(path, shape);
    for (auto _ : state) {
        const CsvImport imported = readTranslateTableCsvFile(path, englishTexts());
        benchmark::DoNotOptimize(imported.rows.size());
    }
    state.counters["peak_rss_MB"] = peakRssMegabytes();
    state.counters["file_MB"] = static_cast<double>(QFile(path).size()) / 1e6;
}

// This row start is 105 bytes up to the opening quote of MNEMONIC. With 32890 'm's and the closing
// quote, slash, bracket and newline, a rows_2000 row is 32999 bytes, so about 2000 rows fill the
// file.
const QByteArray kVarRowStart = "<row DATA_TYPE=\"1\" TCP_ADD_DEV=\"1\" TCP_ADDRESS=\"0\" RTU_ADD_DEV=\"1\" "
                                "RTU_ADDRESS=\"0\" N_POINT=\"1\" MNEMONIC=\"";

// A 63 MiB var.xml: its rows' mnemonics fill it ("rows_2000"), or tiny rows and comments past
// the 2000 the table holds fill it ("many_rows").
void varShape(const QString& folder, const QString& shape) {
    const QString path = folder + QStringLiteral("/var.xml");
    // Both shapes pass whole, so writing stops before a row would overshoot and the closing tag
    // still ends the file. A many_rows piece is 4096 copies of a 14-byte empty row followed by an
    // empty comment.
    if (shape == QStringLiteral("rows_2000"))
        writeShape(
            path, "<TCP_TO_RTU>",
            [](int) { return kVarRowStart + repeated('m', kFileBytes / 2000 - 140) + "\"/>\n"; },
            "</TCP_TO_RTU>", true);
    else
        writeShape(
            path, "<TCP_TO_RTU>", [](int) { return QByteArray("<row/><!---->\n").repeated(1 << 12); },
            "</TCP_TO_RTU>", true);
}

void BM_CheckPeakMemory(benchmark::State& state, const QString& shape) {
    QTemporaryDir dir;
    varShape(dir.path(), shape);
    for (auto _ : state) {
        // With a single iteration, these counters come from that one review: failures and warnings
        // summed as findings, unreadable entries counted apart.
        const ConfigurationReview review = reviewConfiguration(dir.path(), englishTexts());
        benchmark::DoNotOptimize(review.failures.size());
        state.counters["findings"] = static_cast<double>(review.failures.size() + review.warnings.size());
        state.counters["unreadable"] = static_cast<double>(review.unreadable.size());
    }
    state.counters["peak_rss_MB"] = peakRssMegabytes();
    state.counters["file_MB"] =
        static_cast<double>(QFile(dir.path() + QStringLiteral("/var.xml")).size()) / 1e6;
}

void BM_DialogLoadPeakMemory(benchmark::State& state, const QString& shape) {
    QTemporaryDir dir;
    varShape(dir.path(), shape);
    for (auto _ : state) {
        TranslateTableModel model;
        // Any exception from loadFile is caught, so the peak and the file size are still reported
        // for a load that throws.
        try {
            model.loadFile(dir.path() + QStringLiteral("/var.xml"));
        } catch (...) {
        }
        benchmark::DoNotOptimize(model.table().length());
    }
    state.counters["peak_rss_MB"] = peakRssMegabytes();
    state.counters["file_MB"] =
        static_cast<double>(QFile(dir.path() + QStringLiteral("/var.xml")).size()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Each shape gets its own named case, such as Csv/newlines or Check/many_rows, with the shape
    // as the extra argument, so a filter can pick the one case a process runs.
    for (const char* shape : {"newlines", "commas", "one_field", "rows_2000", "short_rows"})
        benchmark::RegisterBenchmark((std::string("Csv/") + shape).c_str(), BM_CsvImportPeakMemory,
                                     QString::fromLatin1(shape))
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    for (const char* shape : {"rows_2000", "many_rows"}) {
        benchmark::RegisterBenchmark((std::string("Check/") + shape).c_str(), BM_CheckPeakMemory,
                                     QString::fromLatin1(shape))
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Dialog/") + shape).c_str(), BM_DialogLoadPeakMemory,
                                     QString::fromLatin1(shape))
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
