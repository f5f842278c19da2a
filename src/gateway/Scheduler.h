#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>

namespace zz::gateway {

// One queue for the requests of every connection before the serial bus: round robin between
// connections, in order within one, so a client that floods cannot starve the others. Past
// `capacity` waiting in all, a request is refused (the engine answers 0x06 at once).
template <class Job> class Scheduler {
public:
    explicit Scheduler(std::size_t capacity)
        : m_capacity(capacity) {}

    std::size_t waiting() const { return m_waiting; }
    std::size_t capacity() const { return m_capacity; }

    // False, and nothing queued, when the queue is full.
    bool enqueue(std::uint64_t connection, Job job) {
        if (m_waiting >= m_capacity)
            return false;
        std::deque<Job>& queue = m_queues[connection];
        if (queue.empty())
            m_turns.push_back(connection);
        queue.push_back(std::move(job));
        ++m_waiting;
        return true;
    }

    // The next request: the oldest of the connection whose turn it is.
    std::optional<Job> takeNext() {
        while (!m_turns.empty()) {
            const std::uint64_t connection = m_turns.front();
            m_turns.pop_front();
            const auto found = m_queues.find(connection);
            if (found == m_queues.end() || found->second.empty())
                continue;
            Job job = std::move(found->second.front());
            found->second.pop_front();
            --m_waiting;
            if (found->second.empty())
                m_queues.erase(found);
            else
                m_turns.push_back(connection);
            return job;
        }
        return std::nullopt;
    }

    // Drops every request of a connection that closed; returns how many.
    std::size_t dropConnection(std::uint64_t connection) {
        const auto found = m_queues.find(connection);
        if (found == m_queues.end())
            return 0;
        const std::size_t dropped = found->second.size();
        m_waiting -= dropped;
        m_queues.erase(found);
        std::erase(m_turns, connection);
        return dropped;
    }

    void clear() {
        m_queues.clear();
        m_turns.clear();
        m_waiting = 0;
    }

private:
    std::size_t m_capacity;
    std::size_t m_waiting = 0;
    std::unordered_map<std::uint64_t, std::deque<Job>> m_queues;
    std::deque<std::uint64_t> m_turns; // connections with requests waiting, in turn order
};

} // namespace zz::gateway
