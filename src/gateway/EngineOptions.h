#pragma once

#include <QHostAddress>
#include <QString>
#include <cstdint>

namespace zz::gateway {

class Clock;

// How the engine runs: everything that is not in the image.
struct EngineOptions {
    QHostAddress listenAddress = QHostAddress(QHostAddress::LocalHost);
    int listenPort = -1;  // -1: the image's TCP_Port; 0: a free port
    QString serialDevice; // empty: the simulated bus

    // The simulated bus.
    bool wireTime = true;
    std::int64_t slaveTurnaroundUs = 1000;

    // The TCP side.
    int maxConnections = 32;
    std::int64_t idleTimeoutMs = 60'000;
    std::int64_t incompleteFrameMs = 5'000;
    int maxInFlightPerConnection = 16;
    // Qt's sockets for the connections even where one epoll set could carry them all (Linux):
    // the portable path, for tests.
    bool portableSockets = false;

    // The queue before the bus and the bus itself.
    int maxQueued = 64;
    int retries = 0;
    bool replyBroadcast = false;
    std::int64_t broadcastTurnaroundMs = 100;

    // Shifts every RTU address by this many points, so that a check can prove it notices an
    // engine whose address arithmetic is off. Never set outside tests.
    int addressSkewForTests = 0;

    // The engine's time; the system clock when null. Not owned.
    Clock* clock = nullptr;
};

} // namespace zz::gateway
