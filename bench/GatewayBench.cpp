// Figures for the gateway engine's speed goals (reported, never asserted):
// - with wire time at 115200 8N1, one client reading 10 registers: the share of what the wire allows;
// - without wire time, 16 connections: transactions per second, latency percentiles, memory over
//   1 000 000 transactions;
// - 256 clients x 1000 requests with 300 connections allowed: every answer its request's, or 0x06;
// - 250 idle connections and 40 clients sending a byte a second: how much a normal client slows.
#include "GatewayBenchSupport.h"
#include "gateway/ModbusCodes.h"
#include "gateway/SerialTiming.h"
#include "gateway/SimulatedBus.h"
#include "gateway/SimulatedPattern.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <poll.h>
#include <thread>
#include <vector>

namespace {

using namespace zz;
using namespace zz::bench;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Checks a read answer after its MBAP header: function 3, a byte count, then 2 bytes per register,
// so 10 registers need 22 bytes. Each register is compared with the simulated pattern at 1000 plus
// the requested address, because benchImage starts unit 1's addresses at RTU address 1000 on slave
// 5. Address 37 is therefore checked from 1037 on.
bool answersRead(const QByteArray& frame, int address, int quantity) {
    const QByteArray pdu = frame.mid(gateway::kMbapHeaderSize);
    if (pdu.size() != 2 + 2 * quantity || pdu[0] != 3)
        return false;
    for (int i = 0; i < quantity; ++i) {
        if (gateway::wordAt(pdu, 2 + 2 * i) != gateway::simulatedRegister(3, 5, 1000 + address + i))
            return false;
    }
    return true;
}

// A busy answer is the 7-byte header plus two bytes: function 3 with its high bit set (0x83) and
// the exception code, which must be ServerDeviceBusy, the 0x06 the counters name.
bool isBusy(const QByteArray& frame) {
    return frame.size() == gateway::kMbapHeaderSize + 2 && static_cast<std::uint8_t>(frame[7]) == 0x83 &&
           frame[8] == gateway::exception::ServerDeviceBusy;
}

gateway::EngineOptions engineOptions(bool wireTime) {
    gateway::EngineOptions options;
    options.listenPort = 0;
    options.wireTime = wireTime;
    return options;
}

// One client reading 10 registers in a loop on a bus with wire time.
void BM_WireTimeOneClient(benchmark::State& state) {
    EngineThread engine(benchImage(), engineOptions(true));
    const int fd = connectLoopback(engine.begin());
    const gateway::SerialFormat format{115200, 8, 0, 1};
    // Request 8 bytes, answer 25, each preceded by the frame silence (the slave's 1 ms turnaround
    // is shorter than the silence).
    const double cycleUs =
        static_cast<double>(gateway::frameSilenceUs(format) + gateway::wireTimeUs(format, 8) +
                            gateway::frameSilenceUs(format) + gateway::wireTimeUs(format, 25));
    std::uint16_t tid = 0;
    std::int64_t wrong = 0;
    QByteArray frame;
    // Reach the steady state before measuring.
    sendAll(fd, readRequest(++tid, 0, 10));
    receiveFrame(fd, &frame);
    // The clock starts only after the first answer, so connecting and the first exchange stay out
    // of the rate. The rate divides every measured transaction over the 600 iterations by this one
    // span.
    const auto start = Clock::now();
    std::int64_t done = 0;
    for (auto _ : state) {
        if (!sendAll(fd, readRequest(++tid, 0, 10)) || !receiveFrame(fd, &frame)) {
            state.SkipWithError("the engine stopped answering");
            break;
        }
        // A wrong value does not stop the run; it is only counted.
        wrong += answersRead(frame, 0, 10) ? 0 : 1;
        ++done;
    }
    const double rate = static_cast<double>(done) / secondsSince(start);
    // The wire allows one transaction per cycle, so 1e6 µs divided by the cycle time is the
    // ceiling that percent_of_wire compares against.
    const double allowed = 1e6 / cycleUs;
    state.counters["tx_per_s"] = rate;
    state.counters["wire_allows_per_s"] = allowed;
    state.counters["percent_of_wire"] = 100.0 * rate / allowed;
    state.counters["wrong_values"] = static_cast<double>(wrong);
    ::close(fd);
}
BENCHMARK(BM_WireTimeOneClient)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

// 16 connections, one request in flight on each, no wire time.
void BM_NoWireTime16Connections(benchmark::State& state) {
    // The argument is the total number of transactions across all 16 connections together.
    const auto total = static_cast<std::int64_t>(state.range(0));
    constexpr int kConnections = 16;
    EngineThread engine(benchImage(), engineOptions(false));
    const quint16 port = engine.begin();
    std::vector<pollfd> fds;
    for (int i = 0; i < kConnections; ++i)
        fds.push_back({connectLoopback(port), POLLIN, 0});
    // Touched in full before the run, so the client's own memory does not grow under the figures.
    std::vector<std::uint32_t> latencies(static_cast<size_t>(total), 0);
    size_t measured = 0;
    // Per connection, these hold when its one outstanding request left and that request's id, so
    // each answer is timed and matched to its own request.
    std::vector<Clock::time_point> sentAt(kConnections);
    std::vector<std::uint16_t> tids(kConnections, 0);
    double memoryEarly = 0;
    double memoryEnd = 0;
    std::int64_t wrong = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        std::int64_t sent = 0;
        std::int64_t answered = 0;
        // Each connection is primed with one request. After that, every answer triggers the next
        // request on the same connection until total requests have been sent.
        for (int i = 0; i < kConnections; ++i) {
            sentAt[static_cast<size_t>(i)] = Clock::now();
            sendAll(fds[static_cast<size_t>(i)].fd, readRequest(++tids[static_cast<size_t>(i)], i, 10));
            ++sent;
        }
        QByteArray frame;
        while (answered < total) {
            // poll waits up to 5 s for any connection to become readable; a timeout or an error
            // ends the run.
            if (::poll(fds.data(), fds.size(), 5000) <= 0) {
                state.SkipWithError("no answer within 5 s");
                break;
            }
            for (size_t i = 0; i < fds.size(); ++i) {
                if (!(fds[i].revents & POLLIN))
                    continue;
                if (!receiveFrame(fds[i].fd, &frame)) {
                    state.SkipWithError("a connection closed");
                    // A closed connection ends the whole benchmark at once, and no counters are
                    // written.
                    return;
                }
                const auto now = Clock::now();
                latencies[measured++] = static_cast<std::uint32_t>(
                    std::chrono::duration_cast<std::chrono::microseconds>(now - sentAt[i]).count());
                // The frame's first word is the transaction id. An answer is right only if that id
                // matches the connection's latest one and the values belong to address i, the
                // address this connection always reads.
                wrong += (gateway::wordAt(frame, 0) == tids[i] && answersRead(frame, static_cast<int>(i), 10))
                             ? 0
                             : 1;
                ++answered;
                // Memory is sampled once at 100000 answers and again at the end, so growth between
                // the two samples shows memory kept per transaction.
                if (answered == 100'000)
                    memoryEarly = residentMiB();
                if (sent < total) {
                    sentAt[i] = now;
                    sendAll(fds[i].fd, readRequest(++tids[i], static_cast<int>(i), 10));
                    ++sent;
                }
            }
        }
        seconds = secondsSince(start);
        memoryEnd = residentMiB();
    }
    // Only the filled latencies are kept, in case the run stopped early.
    latencies.resize(measured);
    std::sort(latencies.begin(), latencies.end());
    // Percentiles are taken by truncating p times (n - 1): with 1000000 samples, p99 is index
    // 989999. Dividing microseconds by 1000 gives milliseconds, and p = 1.0 picks the maximum.
    const auto percentile = [&](double p) {
        return latencies.empty()
                   ? 0.0
                   : static_cast<double>(
                         latencies[static_cast<size_t>(p * static_cast<double>(latencies.size() - 1))]) /
                         1000.0;
    };
    state.counters["tx_per_s"] = static_cast<double>(latencies.size()) / seconds;
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p99_ms"] = percentile(0.99);
    state.counters["max_ms"] = percentile(1.0);
    state.counters["rss_MiB_at_100k"] = memoryEarly;
    state.counters["rss_MiB_at_end"] = memoryEnd;
    state.counters["wrong"] = static_cast<double>(wrong);
    for (const pollfd& p : fds)
        ::close(p.fd);
}
BENCHMARK(BM_NoWireTime16Connections)
    ->Arg(1'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// 256 clients x 1000 requests, up to 4 in flight on each; every answer must carry its request's
// transaction id and the right values, or 0x06. Without wire time the bus answers at once and the
// queue never fills; with the slave 1 ms late each transaction takes that long, more requests
// come than the queue holds, and some get 0x06.
void BM_ManyClients(benchmark::State& state) {
    constexpr int kClients = 256;
    constexpr int kRequests = 1000;
    constexpr int kDepth = 4;
    // The argument is the delay in ms planted on slave 5; 0 plants nothing, so the bus answers at
    // once.
    const int slaveLateMs = static_cast<int>(state.range(0));
    gateway::EngineOptions options = engineOptions(false);
    // 300 leaves room for the 256 client connections.
    options.maxConnections = 300;
    EngineThread engine(benchImage(), options, [slaveLateMs](gateway::GatewayEngine& e) {
        if (slaveLateMs > 0)
            e.simulatedBus()->slaves().plantFault(5, {gateway::FaultKind::Late, slaveLateMs});
    });
    const quint16 port = engine.begin();
    std::vector<pollfd> fds;
    for (int i = 0; i < kClients; ++i)
        fds.push_back({connectLoopback(port), POLLIN, 0});
    // nextTid is the last id sent, and expectedTid is the id the next answer must carry, because
    // answers on one connection are checked in send order. sent and answered count toward
    // kRequests.
    struct Client {
        std::uint16_t nextTid = 0;
        std::uint16_t expectedTid = 1;
        int sent = 0;
        int answered = 0;
    };
    std::vector<Client> clients(kClients);
    std::int64_t ok = 0, busy = 0, wrong = 0, lost = 0;
    // A request's address follows from its id, so an answer can be checked from the id alone: id
    // 237 reads addresses 37 to 46.
    const auto addressOf = [](std::uint16_t tid) {
        return tid % 100;
    };
    for (auto _ : state) {
        for (int i = 0; i < kClients; ++i) {
            Client& c = clients[static_cast<size_t>(i)];
            // Every client starts with kDepth requests in flight, which leaves c.sent at 4.
            for (; c.sent < kDepth; ++c.sent) {
                ++c.nextTid;
                sendAll(fds[static_cast<size_t>(i)].fd, readRequest(c.nextTid, addressOf(c.nextTid), 10));
            }
        }
        std::int64_t remaining = std::int64_t{kClients} * kRequests;
        QByteArray frame;
        while (remaining > 0) {
            if (::poll(fds.data(), fds.size(), 5000) <= 0) {
                // After 5 s of silence, every answer still owed counts as lost and waiting stops.
                lost = remaining;
                break;
            }
            for (size_t i = 0; i < fds.size(); ++i) {
                if (!(fds[i].revents & POLLIN))
                    continue;
                Client& c = clients[i];
                if (!receiveFrame(fds[i].fd, &frame)) {
                    // A closed connection loses the rest of this client's requests. Setting the fd
                    // negative makes poll ignore that entry from then on.
                    lost += kRequests - c.answered;
                    remaining -= kRequests - c.answered;
                    fds[i].fd = -1;
                    continue;
                }
                const std::uint16_t tid = static_cast<std::uint16_t>(gateway::wordAt(frame, 0));
                // A mismatched id is wrong whatever the frame holds. With a matching id, a busy
                // answer counts as 0x06, and only a read with the right values counts as ok.
                if (tid != c.expectedTid)
                    ++wrong;
                else if (isBusy(frame))
                    ++busy;
                else if (answersRead(frame, addressOf(tid), 10))
                    ++ok;
                else
                    ++wrong;
                ++c.expectedTid;
                ++c.answered;
                --remaining;
                // Each answer frees a slot, which is refilled while the client has sent fewer than
                // kRequests; this keeps kDepth requests in flight until the tail.
                if (c.sent < kRequests) {
                    ++c.sent;
                    ++c.nextTid;
                    sendAll(fds[i].fd, readRequest(c.nextTid, addressOf(c.nextTid), 10));
                }
            }
        }
    }
    state.counters["answers_ok"] = static_cast<double>(ok);
    state.counters["answers_0x06"] = static_cast<double>(busy);
    state.counters["wrong"] = static_cast<double>(wrong);
    state.counters["lost"] = static_cast<double>(lost);
    for (const pollfd& p : fds)
        if (p.fd >= 0)
            ::close(p.fd);
}
BENCHMARK(BM_ManyClients)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A normal client's transactions per second for `seconds`.
double normalClientRate(quint16 port, double seconds) {
    // Sends one request at a time for address 3 and waits for each answer. Any failure ends the
    // loop early, and the rate still divides by the time actually spent.
    const int fd = connectLoopback(port);
    QByteArray frame;
    std::uint16_t tid = 0;
    std::int64_t done = 0;
    const auto start = Clock::now();
    while (secondsSince(start) < seconds) {
        if (!sendAll(fd, readRequest(++tid, 3, 10)) || !receiveFrame(fd, &frame))
            break;
        ++done;
    }
    const double rate = static_cast<double>(done) / secondsSince(start);
    ::close(fd);
    return rate;
}

// 250 idle connections and 40 clients sending a frame a byte a second beside one normal client.
void BM_IdleAndSlowClients(benchmark::State& state) {
    // The argument turns wire time on (1) or off (0).
    const bool wireTime = state.range(0) != 0;
    gateway::EngineOptions options = engineOptions(wireTime);
    options.maxConnections = 300;
    EngineThread engine(benchImage(), options);
    const quint16 port = engine.begin();
    constexpr double kSeconds = 4.0;
    double baseline = 0;
    double loaded = 0;
    for (auto _ : state) {
        // The baseline is measured before any idle or slow connection exists.
        baseline = normalClientRate(port, kSeconds);
        std::vector<int> idle;
        // 250 idle, 40 slow and the normal client make 291 connections, within the 300 allowed.
        for (int i = 0; i < 250; ++i)
            idle.push_back(connectLoopback(port));
        std::atomic<bool> stop = false;
        // The slow clients run on their own thread, so their pauses never block the normal
        // client's loop.
        std::thread slow([&] {
            const QByteArray request = readRequest(1, 0, 10);
            std::vector<int> fds(40, -1);
            std::vector<int> position(40, 0);
            while (!stop) {
                for (size_t i = 0; i < fds.size(); ++i) {
                    if (fds[i] < 0) {
                        fds[i] = connectLoopback(port);
                        position[i] = 0;
                    }
                    // The engine closes a frame not whole within 5 s: start again on a new connection.
                    if (!sendAll(fds[i], request.mid(position[i]++ % request.size(), 1))) {
                        ::close(fds[i]);
                        // A failed send closes the connection, which then reconnects on the next
                        // round and starts again from the request's first byte.
                        fds[i] = -1;
                    }
                }
                // Rounds are about one second apart, in 100 ms steps, so stop is noticed within
                // about 100 ms.
                for (int tick = 0; tick < 10 && !stop; ++tick)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            for (const int fd : fds)
                if (fd >= 0)
                    ::close(fd);
        });
        loaded = normalClientRate(port, kSeconds);
        // stop is atomic because the slow thread reads it. Joining the thread closes its 40
        // connections before the idle ones are closed.
        stop = true;
        slow.join();
        for (const int fd : idle)
            ::close(fd);
    }
    state.counters["baseline_tx_per_s"] = baseline;
    state.counters["loaded_tx_per_s"] = loaded;
    // A baseline of 1000 and a loaded rate of 900 transactions per second give 10 percent.
    state.counters["slowdown_percent"] = 100.0 * (baseline - loaded) / baseline;
}
BENCHMARK(BM_IdleAndSlowClients)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Unknown command-line flags end the program with status 1 before any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
