/*
 * Supplies the gateway benchmarks with a one-row engine image, a QThread that builds a
 * GatewayEngine and runs it on its own event loop, and blocking loopback socket helpers that speak
 * Modbus TCP. A benchmark constructs EngineThread, calls begin() for the listening port, connects
 * with connectLoopback, then pairs sendAll(readRequest(...)) with receiveFrame. When the thread's
 * loop quits, the engine is stopped and its statistics are copied out.
 */
#pragma once

#include "core/device/ImageLayout.h"
#include "gateway/EngineOptions.h"
#include "gateway/GatewayEngine.h"
#include "gateway/ModbusFrames.h"

#include <QByteArray>
#include <QThread>
#include <arpa/inet.h>
#include <cstdint>
#include <fstream>
#include <functional>
#include <future>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

// What the gateway benchmarks share: an image, the engine on a thread of its own, and plain
// blocking loopback sockets as clients (the client side costs as little as it can).
namespace zz::bench {

// NAT mode, 115200 8N1, a 1000 ms time-out; unit 1 reads holding registers 0..126 of slave 5 at 1000.
inline QByteArray benchImage() {
    QByteArray bytes(image::kImageSize, '\0');
    image::writeLittleEndian(bytes, image::offset::Serial_Baud_Rate, 4, 115200);
    image::writeLittleEndian(bytes, image::offset::Serial_Data_Bits, 2, 8);
    image::writeLittleEndian(bytes, image::offset::Serial_Time_Out, 4, 1000);
    image::writeLittleEndian(bytes, image::offset::Option_Flags, 2, 0x0006);
    // The only table entry starts right after the header, and a Table_Row_Count of 1 makes it the
    // only row.
    const int base = image::kHeaderSize;
    namespace eo = image::entry_offset;
    image::writeLittleEndian(bytes, base + eo::DATA_TYPE, 1, 3);
    image::writeLittleEndian(bytes, base + eo::TCP_ADD_DEV, 1, 1);
    image::writeLittleEndian(bytes, base + eo::RTU_ADD_DEV, 1, 5);
    image::writeLittleEndian(bytes, base + eo::N_POINT, 1, 127);
    image::writeLittleEndian(bytes, base + eo::TCP_ADDRESS, 2, 0);
    image::writeLittleEndian(bytes, base + eo::RTU_ADDRESS, 2, 1000);
    image::writeLittleEndian(bytes, image::offset::Table_Row_Count, 4, 1);
    return bytes;
}

// The engine running the event loop of its own thread.
class EngineThread : public QThread {
public:
    using Setup = std::function<void(gateway::GatewayEngine&)>;

    EngineThread(QByteArray image, gateway::EngineOptions options, Setup setup = {})
        : m_image(std::move(image))
        , m_options(std::move(options))
        , m_setup(std::move(setup)) {}
    // Quitting and joining the thread first keeps run() from touching members that are being
    // destroyed.
    ~EngineThread() override { stop(); }

    // Starts the engine and returns its port once it listens.
    quint16 begin() {
        // A promise's future can be taken only once, so begin() serves a single start. get()
        // blocks until run() has started the engine; a port of 0 means the start failed.
        std::future<quint16> port = m_port.get_future();
        start();
        return port.get();
    }
    void stop() {
        if (isRunning()) {
            quit();
            wait();
        }
    }
    const gateway::Statistics& statistics() const { return m_statistics; }

protected:
    // The engine is built inside run(), so it lives on this thread and its event loop drives it.
    // setup runs before start(), so planted faults are in place before the first request.
    void run() override {
        gateway::GatewayEngine engine(m_image, m_options);
        if (m_setup)
            m_setup(engine);
        const gateway::StartResult started = engine.start();
        m_port.set_value(started.ok ? started.port : 0);
        exec();
        // The engine stops once quit() ends exec(), so statistics() holds the copied figures only
        // after stop().
        engine.stop();
        m_statistics = engine.statistics();
    }

private:
    QByteArray m_image;
    gateway::EngineOptions m_options;
    Setup m_setup;
    std::promise<quint16> m_port;
    gateway::Statistics m_statistics;
};

// A blocking loopback connection; -1 when it cannot be made.
inline int connectLoopback(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    // TCP_NODELAY sends each small frame at once instead of holding it back to coalesce with later
    // data.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

inline bool sendAll(int fd, const QByteArray& bytes) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // With MSG_NOSIGNAL, sending to a closed peer fails instead of raising SIGPIPE. Partial
        // sends loop until every byte is out.
        const ssize_t n =
            ::send(fd, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

inline bool receiveExactly(int fd, char* into, int size) {
    int got = 0;
    while (got < size) {
        const ssize_t n = ::recv(fd, into + got, static_cast<size_t>(size - got), 0);
        // recv returns 0 when the peer closes; that ends the read as a failure, like an error.
        if (n <= 0)
            return false;
        got += static_cast<int>(n);
    }
    return true;
}

// One whole Modbus TCP frame, blocking.
inline bool receiveFrame(int fd, QByteArray* frame) {
    frame->resize(gateway::kMbapHeaderSize);
    if (!receiveExactly(fd, frame->data(), gateway::kMbapHeaderSize))
        return false;
    // The MBAP length counts the unit id, already read as the header's last byte, plus the PDU. A
    // 10-register answer has length 23, leaving 22 bytes to read. PDU sizes outside 1 to 253 are
    // refused.
    const int rest = gateway::wordAt(*frame, 4) - 1;
    if (rest < 1 || rest > 253)
        return false;
    frame->resize(gateway::kMbapHeaderSize + rest);
    return receiveExactly(fd, frame->data() + gateway::kMbapHeaderSize, rest);
}

inline QByteArray readRequest(std::uint16_t transactionId, int address, int quantity) {
    QByteArray pdu(5, '\0');
    // Function 3 with start address and quantity, sent to unit 1, the unit benchImage maps.
    pdu[0] = 3;
    gateway::putWord(pdu, 1, address);
    gateway::putWord(pdu, 3, quantity);
    return gateway::encodeTcpFrame(transactionId, 1, pdu);
}

// Resident memory of this process in MiB.
inline double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    // statm's second field is the resident page count, which the page size scales to MiB.
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

} // namespace zz::bench
