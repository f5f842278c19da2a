/*
 * Sends one ICMP echo request by the first method this system grants. On non-Windows systems the
 * order is an unprivileged datagram socket, a raw socket, then the ping program; on Windows it is
 * the ICMP helper API. Each method returns an Attempt that is empty when the method is not
 * granted, so echo moves on to the next one. The first real result is returned, and its method is
 * stored in m_lastMethod. The host text is parsed before any method is tried, and a NoAnswer is
 * held back until the full time-out has passed.
 */
#include "core/update/SystemIcmpEcho.h"

#include "core/update/ValidIp.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <algorithm>
#include <cstring>
#include <thread>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <iphlpapi.h>
#include <icmpapi.h>
// clang-format on
#else
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace zz {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Nothing when this way of sending is not granted here, so the next one is tried.
using Attempt = std::optional<EchoResult>;

// sizeof counts the terminating null, which is not sent.
constexpr std::size_t kPayloadSize = sizeof(kEchoPayload) - 1;

#ifndef Q_OS_WIN

// ICMP type numbers: 8 is an echo request and 0 is an echo reply.
constexpr unsigned char kEchoRequest = 8;
constexpr unsigned char kEchoReply = 0;
constexpr std::size_t kIcmpHeaderSize = 8;

// Sums big-endian 16-bit words, pads an odd last byte with a zero low byte, folds the carries back
// in and complements the result. For example, a sum of 0x1FFFE folds to 0xFFFF and gives 0x0000.
std::uint16_t internetChecksum(const unsigned char* data, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    if (size % 2)
        sum += static_cast<std::uint32_t>(data[size - 1] << 8);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

// A fresh identifier per request, so that a late reply to an earlier attempt does not count.
std::uint16_t nextIdentifier() {
    // Static and atomic, so calls on different threads get different counter values. The pid
    // separates processes, and only the low 16 bits are kept.
    static std::atomic<unsigned> counter{0};
    return static_cast<std::uint16_t>((static_cast<unsigned>(::getpid()) << 4) ^ counter++);
}

// Closes the descriptor on every return path of echoBySocket.
class SocketHandle {
public:
    explicit SocketHandle(int fd)
        : m_fd(fd) {}
    ~SocketHandle() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// A raw socket hands over the IP header and every ICMP message of the host, its own request
// included; a datagram socket hands over only the replies to its own identifier, without header.
Attempt echoBySocket(bool raw, std::uint32_t target, milliseconds timeout) {
    int type = raw ? SOCK_RAW : SOCK_DGRAM;
#ifdef SOCK_CLOEXEC
    type |= SOCK_CLOEXEC;
#endif
    SocketHandle socket(::socket(AF_INET, type, IPPROTO_ICMP));
    // A socket that cannot be created means this method is not granted here, so the next method is
    // tried.
    if (socket.fd() < 0)
        return std::nullopt;

    const std::uint16_t identifier = nextIdentifier();
    unsigned char packet[kIcmpHeaderSize + kPayloadSize] = {};
    // Bytes 2–3 carry the checksum and bytes 4–5 the identifier, big-endian. Bytes 6–7, the
    // sequence number, stay zero from the initializer.
    packet[0] = kEchoRequest; // code 0, sequence number 0
    packet[4] = static_cast<unsigned char>(identifier >> 8);
    packet[5] = static_cast<unsigned char>(identifier & 0xFF);
    std::memcpy(packet + kIcmpHeaderSize, kEchoPayload, kPayloadSize);
    // The checksum is computed while its own two bytes are still zero, as ICMP requires, and is
    // stored afterwards.
    const std::uint16_t checksum = internetChecksum(packet, sizeof packet);
    packet[2] = static_cast<unsigned char>(checksum >> 8);
    packet[3] = static_cast<unsigned char>(checksum & 0xFF);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    // target is held in host order, so it is converted to network order here.
    to.sin_addr.s_addr = htonl(target);
    const ssize_t sent =
        ::sendto(socket.fd(), packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    // The socket exists but the send failed, so this is reported as Error rather than as a method
    // not granted.
    if (sent != static_cast<ssize_t>(sizeof packet))
        return EchoResult::Error;

    const auto deadline = Clock::now() + timeout;
    unsigned char buffer[1500];
    for (;;) {
        // Rounded up, so that 0.3 ms left becomes a 1 ms poll instead of a 0 ms poll that returns
        // at once.
        const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return EchoResult::NoAnswer;
        pollfd ready{socket.fd(), POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
        if (polled == 0)
            return EchoResult::NoAnswer;
        if (polled < 0) {
            if (errno == EINTR)
                continue;
            // Any other poll failure ends the attempt as unanswered; echo then sleeps out the rest
            // of the time-out.
            return EchoResult::NoAnswer;
        }
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        const ssize_t received =
            ::recvfrom(socket.fd(), buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (received < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return EchoResult::NoAnswer;
        }
        // Packets from other hosts are skipped, and waiting goes on until the deadline.
        if (from.sin_addr.s_addr != to.sin_addr.s_addr)
            continue;
        const auto size = static_cast<std::size_t>(received);
        // On a raw socket the low nibble of the first byte is the IP header length in 4-byte
        // words: 0x45 gives a 20-byte offset.
        const std::size_t offset = raw && size > 0 ? static_cast<std::size_t>(buffer[0] & 0x0F) * 4 : 0;
        if (size < offset + kIcmpHeaderSize)
            continue;
        const unsigned char* icmp = buffer + offset;
        // Only echo replies with sequence number 0 count. This also skips the raw socket's copy of
        // this program's own request, which has type 8.
        if (icmp[0] != kEchoReply || icmp[6] != 0 || icmp[7] != 0)
            continue;
        // The kernel sets and checks the identifier of a datagram socket itself.
        if (raw && (icmp[4] != packet[4] || icmp[5] != packet[5]))
            continue;
        // A reply carrying no data is ignored and the wait goes on.
        if (size > offset + kIcmpHeaderSize)
            return EchoResult::Answered;
    }
}

Attempt echoByPingProgram(const QString& program, std::uint32_t target, milliseconds timeout) {
    if (program.isEmpty())
        return std::nullopt;
    QProcess ping;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Forces untranslated messages, so that the English texts matched below can be found in
    // stderr.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C")); // messages we can read
    ping.setProcessEnvironment(environment);
    // Whole seconds: not every ping takes a fraction for its wait.
    const auto waitSeconds = std::max<long long>(1, std::chrono::ceil<std::chrono::seconds>(timeout).count());
    ping.start(program, {QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-W"),
                         QString::number(waitSeconds), dottedDecimal(target)});
    // A program that does not start counts as a method not granted.
    if (!ping.waitForStarted(5000))
        return std::nullopt;
    // Allows 4 s beyond ping's own wait, so a 1 s wait gives 5000 ms before the program is killed.
    if (!ping.waitForFinished(static_cast<int>(waitSeconds * 1000 + 4000))) {
        ping.kill();
        ping.waitForFinished(1000);
        return EchoResult::NoAnswer;
    }
    if (ping.exitStatus() != QProcess::NormalExit)
        return EchoResult::NoAnswer;
    // Exit code 0 means answered and 1 means not answered; any other code is examined through
    // stderr.
    switch (ping.exitCode()) {
    case 0:
        return EchoResult::Answered;
    case 1:
        return EchoResult::NoAnswer;
    default:
        break;
    }
    const QString problem = QString::fromLocal8Bit(ping.readAllStandardError());
    // A permission refusal means this method is not granted; any other failure is an Error.
    if (problem.contains(QLatin1String("not permitted"), Qt::CaseInsensitive) ||
        problem.contains(QLatin1String("permission denied"), Qt::CaseInsensitive))
        return std::nullopt;
    return EchoResult::Error;
}

QString findPingProgram() {
    // PATH is searched first, then the usual system folders, which PATH may leave out. An empty
    // result makes echoByPingProgram refuse.
    QString found = QStandardPaths::findExecutable(QStringLiteral("ping"));
    if (found.isEmpty()) {
        found = QStandardPaths::findExecutable(QStringLiteral("ping"),
                                               {QStringLiteral("/usr/bin"), QStringLiteral("/bin"),
                                                QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    }
    return found;
}

#else // Q_OS_WIN

Attempt echoByHelperApi(std::uint32_t target, milliseconds timeout) {
    // Without a handle this method is not granted, and as the only Windows method that leads to
    // NoWayToPing.
    const HANDLE icmp = IcmpCreateFile();
    if (icmp == INVALID_HANDLE_VALUE)
        return std::nullopt;
    char payload[kPayloadSize];
    std::memcpy(payload, kEchoPayload, kPayloadSize);
    // Room for one reply, its data and an ICMP error message.
    alignas(ICMP_ECHO_REPLY) unsigned char reply[sizeof(ICMP_ECHO_REPLY) + kPayloadSize + 8 + 64];
    const DWORD count = IcmpSendEcho(icmp, htonl(target), payload, static_cast<WORD>(kPayloadSize), nullptr,
                                     reply, sizeof reply, static_cast<DWORD>(timeout.count()));
    // Read at once, before IcmpCloseHandle can overwrite the last error.
    const DWORD problem = GetLastError();
    IcmpCloseHandle(icmp);
    if (count > 0) {
        const auto* echo = reinterpret_cast<const ICMP_ECHO_REPLY*>(reply);
        // A successful reply without data counts as NoAnswer, as on the socket path.
        return echo->Status == IP_SUCCESS && echo->DataSize > 0 ? EchoResult::Answered : EchoResult::NoAnswer;
    }
    // IP_* codes describe the network's answer (time-out, unreachable); others are local failures.
    return problem >= IP_STATUS_BASE ? EchoResult::NoAnswer : EchoResult::Error;
}

#endif

} // namespace

std::vector<SystemIcmpEcho::Method> SystemIcmpEcho::platformMethods() {
#ifdef Q_OS_WIN
    // The order of this list is the order in which echo tries the methods.
    return {Method::HelperApi};
#else
    return {Method::DatagramSocket, Method::RawSocket, Method::PingProgram};
#endif
}

SystemIcmpEcho::SystemIcmpEcho(std::vector<Method> methods, QString pingProgram)
    : m_methods(std::move(methods))
    , m_pingProgram(std::move(pingProgram)) {
#ifndef Q_OS_WIN
    // An empty program name is searched for once, at construction.
    if (m_pingProgram.isEmpty())
        m_pingProgram = findPingProgram();
#endif
}

EchoResult SystemIcmpEcho::echo(const QString& host, milliseconds timeout) {
    const auto started = Clock::now();
    const std::optional<std::uint32_t> target = ipv4FromText(host);
    // Text that is not an IPv4 address returns Error at once, before any method is tried and
    // without sleeping.
    if (!target)
        return EchoResult::Error;

    for (const Method method : m_methods) {
        Attempt result;
        switch (method) {
#ifdef Q_OS_WIN
        case Method::HelperApi:
            result = echoByHelperApi(*target, timeout);
            break;
#else
        case Method::DatagramSocket:
            result = echoBySocket(false, *target, timeout);
            break;
        case Method::RawSocket:
            result = echoBySocket(true, *target, timeout);
            break;
        case Method::PingProgram:
            result = echoByPingProgram(m_pingProgram, *target, timeout);
            break;
#endif
        // A method of the other platform leaves result empty and is skipped.
        default:
            break;
        }
        if (!result)
            continue;
        m_lastMethod = static_cast<int>(method);
        // An early refusal (an unreachable message, say) must not let the caller spin.
        if (*result == EchoResult::NoAnswer)
            std::this_thread::sleep_until(started + timeout);
        return *result;
    }
    // Reached when every method refused or the list is empty.
    return EchoResult::NoWayToPing;
}

std::optional<SystemIcmpEcho::Method> SystemIcmpEcho::lastMethod() const {
    const int method = m_lastMethod;
    // A negative value means no method has given a result yet.
    if (method < 0)
        return std::nullopt;
    return static_cast<Method>(method);
}

std::shared_ptr<IcmpEcho> makeSystemIcmpEcho() {
    // Built with SystemIcmpEcho's default arguments.
    return std::make_shared<SystemIcmpEcho>();
}

} // namespace zz
