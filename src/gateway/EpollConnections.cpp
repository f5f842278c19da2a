/*
 * Gives each accepted TCP socket a ConnectionIo backed by one shared epoll descriptor, which a
 * single QSocketNotifier watches. adopt() makes the descriptor non-blocking and registers an
 * EpollSocketIo under a fresh key, both in m_connections and in the epoll set. dispatch() takes up
 * to 64 ready events a pass and routes each by key to onEvents(), which flushes queued output and
 * calls at most one handler. Each EpollSocketIo keeps its interest mask in step with whether it
 * reads and whether output is waiting, and leaves the set when stopped or destroyed. Off Linux
 * every call does nothing and reports failure.
 */
#include "gateway/EpollConnections.h"

#include <QHostAddress>
#include <QSocketNotifier>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace zz::gateway {

#ifdef Q_OS_LINUX

// Bytes the kernel has not yet taken wait in m_out; the reading flag and the output flag together
// decide the epoll interest mask.
class EpollSocketIo : public ConnectionIo {
public:
    EpollSocketIo(EpollConnections* set, int fd, std::uint64_t key, QString peer)
        : m_set(set)
        , m_fd(fd)
        , m_key(key)
        , m_peer(std::move(peer)) {}

    // stop() first removes the key and the epoll registration, so a later dispatch cannot reach a
    // destroyed object and the descriptor is not closed while still in the set.
    ~EpollSocketIo() override {
        stop();
        ::close(m_fd);
    }

    // Registers with EPOLL_CTL_ADD and the starting mask EPOLLIN | EPOLLRDHUP, since m_reading
    // starts true and no output is waiting yet.
    bool start() { return m_set->watch(m_key, m_fd, interest(), true); }

    QByteArray read(qint64 max) override {
        // While reading is off or the end was seen, the socket is not touched, so a readable
        // handler gets an empty buffer.
        if (!m_reading || m_atEnd)
            return {};
        QByteArray bytes(max, Qt::Uninitialized);
        const ssize_t n = ::recv(m_fd, bytes.data(), static_cast<size_t>(max), 0);
        if (n > 0) {
            bytes.truncate(n);
            return bytes;
        }
        // A return of 0 is an orderly close by the peer; any error other than would-block or
        // interrupt also ends the stream, so atEnd() turns true and the front end can close.
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            m_atEnd = true;
        return {};
    }

    bool atEnd() const override { return m_atEnd; }

    void write(const QByteArray& bytes) override {
        // Appended behind whatever is still queued, so earlier answers leave before this one and
        // the order holds.
        m_out.append(bytes);
        flush();
    }

    void setReading(bool on) override {
        // No epoll_ctl when nothing changes, and none after stop(), since the descriptor is then
        // out of the set and a MOD would fail.
        if (on == m_reading || m_stopped)
            return;
        m_reading = on;
        m_set->watch(m_key, m_fd, interest(), false);
    }

    QString peer() const override { return m_peer; }

    void stop() override {
        if (m_stopped)
            return;
        m_stopped = true;
        m_set->forget(m_key, m_fd);
    }

    // One call of a handler at most, and the last thing done: it may destroy this object.
    void onEvents(std::uint32_t events) {
        // Output goes first because the handler called below may destroy this object.
        if (events & EPOLLOUT)
            flush();
        if (events & EPOLLERR) {
            if (m_failed)
                m_failed();
            return;
        }
        // A peer that has gone entirely while this connection does not read would wake the loop
        // for ever: it is done with.
        if ((events & EPOLLHUP) && !m_reading) {
            if (m_failed)
                m_failed();
            return;
        }
        if ((events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP)) && m_readable)
            m_readable();
    }

private:
    std::uint32_t interest() const {
        return (m_reading ? EPOLLIN | EPOLLRDHUP : 0U) | (m_watchingOut ? std::uint32_t{EPOLLOUT} : 0U);
    }

    // Sends until the kernel refuses; the remainder keeps EPOLLOUT in the mask so the next
    // writable event resumes here. Example: 300 bytes queued, send takes 200, so 100 remain and
    // m_watchingOut becomes true; the next EPOLLOUT sends those 100 and the mask drops EPOLLOUT
    // again.
    void flush() {
        while (!m_out.isEmpty()) {
            const ssize_t n =
                ::send(m_fd, m_out.constData(), static_cast<size_t>(m_out.size()), MSG_NOSIGNAL);
            if (n <= 0)
                break; // full (EPOLLOUT tells when it takes more) or broken (EPOLLERR tells)
            m_out.remove(0, n);
        }
        const bool wantOut = !m_out.isEmpty();
        // The registration changes only when the wish for EPOLLOUT flips, and never after stop().
        if (wantOut != m_watchingOut && !m_stopped) {
            m_watchingOut = wantOut;
            m_set->watch(m_key, m_fd, interest(), false);
        }
    }

    EpollConnections* m_set;
    int m_fd;
    std::uint64_t m_key;
    QString m_peer;
    QByteArray m_out;
    bool m_reading = true;
    bool m_watchingOut = false;
    bool m_atEnd = false;
    bool m_stopped = false;
};

namespace {

// Reads the port from the IPv6 or the IPv4 address layout according to the family; "?" when
// getpeername fails.
QString peerOf(int fd) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return QStringLiteral("?");
    const QHostAddress host(reinterpret_cast<const sockaddr*>(&address));
    const quint16 port = address.ss_family == AF_INET6
                             ? ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port)
                             : ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
    return peerText(host, port);
}

} // namespace

EpollConnections::EpollConnections(QObject* parent)
    : QObject(parent)
    , m_epoll(::epoll_create1(EPOLL_CLOEXEC)) {
    // Without an epoll descriptor no notifier is made and isValid() reports false.
    if (m_epoll < 0)
        return;
    m_notifier = new QSocketNotifier(m_epoll, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EpollConnections::dispatch);
}

EpollConnections::~EpollConnections() {
    delete m_notifier;
    if (m_epoll >= 0)
        ::close(m_epoll);
}

std::unique_ptr<ConnectionIo> EpollConnections::adopt(qintptr descriptor) {
    const int fd = static_cast<int>(descriptor);
    const int flags = ::fcntl(fd, F_GETFL);
    const int one = 1;
    // A descriptor that cannot be made non-blocking is closed and refused: recv and send here run
    // on the event loop and must not block it.
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const std::uint64_t key = m_nextKey++;
    auto io = std::make_unique<EpollSocketIo>(this, fd, key, peerOf(fd));
    // Entered in the map before start(); if start() fails, the unique_ptr going out of scope runs
    // the destructor, whose stop() erases the entry again.
    m_connections.emplace(key, io.get());
    if (!io->start())
        return nullptr; // its destructor closes the descriptor
    return io;
}

// data.u64 carries the key rather than a pointer, so dispatch() can look it up and skip a
// connection that has gone.
bool EpollConnections::watch(std::uint64_t key, int fd, std::uint32_t events, bool add) {
    epoll_event event{};
    event.events = events;
    event.data.u64 = key;
    return ::epoll_ctl(m_epoll, add ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, fd, &event) == 0;
}

void EpollConnections::forget(std::uint64_t key, int fd) {
    m_connections.erase(key);
    ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, nullptr);
}

// One batch a pass: with more waiting, the notifier fires again after the rest of the loop's work.
void EpollConnections::dispatch() {
    constexpr int kBatch = 64;
    epoll_event events[kBatch];
    // Zero timeout: the notifier has already said events are ready, and the loop must not wait
    // here.
    const int count = ::epoll_wait(m_epoll, events, kBatch, 0);
    for (int i = 0; i < count; ++i) {
        // A handler may have closed this connection, or another of the batch.
        const auto found = m_connections.find(events[i].data.u64);
        if (found != m_connections.end())
            found->second->onEvents(events[i].events);
    }
}

#else

// m_epoll stays -1 here, so isValid() is false and the front end falls back to Qt's sockets.
EpollConnections::EpollConnections(QObject* parent)
    : QObject(parent) {}

EpollConnections::~EpollConnections() = default;

std::unique_ptr<ConnectionIo> EpollConnections::adopt(qintptr) {
    return nullptr;
}

void EpollConnections::dispatch() {}
bool EpollConnections::watch(std::uint64_t, int, std::uint32_t, bool) {
    return false;
}
void EpollConnections::forget(std::uint64_t, int) {}

#endif

} // namespace zz::gateway
