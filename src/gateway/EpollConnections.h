#pragma once

#include "gateway/ConnectionIo.h"

#include <QObject>
#include <cstdint>
#include <memory>
#include <unordered_map>

class QSocketNotifier;

namespace zz::gateway {

class EpollSocketIo;

// Linux: every connection in one epoll set, watched by a single notifier, so each pass of the
// event loop costs the same however many connections are open (Qt's own loop polls every socket
// on every pass). Not valid elsewhere; the front end then uses Qt's sockets.
class EpollConnections : public QObject {
    Q_OBJECT
public:
    explicit EpollConnections(QObject* parent = nullptr);
    ~EpollConnections() override;

    bool isValid() const { return m_epoll >= 0; }
    // Takes over an accepted socket descriptor; null (and the descriptor closed) when it cannot.
    std::unique_ptr<ConnectionIo> adopt(qintptr descriptor);

private:
    friend class EpollSocketIo;

    void dispatch();
    bool watch(std::uint64_t key, int fd, std::uint32_t events, bool add);
    void forget(std::uint64_t key, int fd);

    int m_epoll = -1;
    QSocketNotifier* m_notifier = nullptr;
    std::unordered_map<std::uint64_t, EpollSocketIo*> m_connections;
    std::uint64_t m_nextKey = 1;
};

} // namespace zz::gateway
