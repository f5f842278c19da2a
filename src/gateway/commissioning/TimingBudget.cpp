/*
 * Estimates serial bus time for Modbus RTU reads. readCycleUs prices one request and its answer
 * with the silences around them. estimateBudget adds that up over a plan's block reads.
 * requestTimeoutMs adds a frame's bus time to the model's time-out.
 */
#include "gateway/commissioning/TimingBudget.h"

#include "gateway/ModbusFrames.h"

#include <algorithm>

namespace zz::commissioning {

namespace {

// Address, function, start, quantity and CRC.
constexpr int kReadRequestBytes = 8;

// Address, function, byte count, the data and CRC.
int readAnswerBytes(int function, int count) {
    // Functions 1 and 2 pack eight bits a byte, and the others take two bytes a register: 10 coils
    // answer in 5 + 2 = 7 bytes, 10 holding registers in 5 + 20 = 25.
    const int data = function <= 2 ? (count + 7) / 8 : 2 * count;
    return 5 + data;
}

std::int64_t microsecondsOfMs(std::int64_t ms) {
    return ms * 1000;
}

} // namespace

std::int64_t readCycleUs(const gateway::SerialFormat& format, int function, int count,
                         std::int64_t slaveTurnaroundUs, std::int64_t delayFromLastByteUs) {
    const std::int64_t silence = gateway::frameSilenceUs(format);
    // Each gap is the longer of the frame silence and, before the request, the configured delay
    // or, before the answer, the slave's turnaround.
    return std::max(silence, delayFromLastByteUs) + gateway::wireTimeUs(format, kReadRequestBytes) +
           std::max(silence, slaveTurnaroundUs) +
           gateway::wireTimeUs(format, readAnswerBytes(function, count));
}

Budget estimateBudget(const gateway::GatewayModel& model, const CheckPlan& plan,
                      std::int64_t slaveTurnaroundUs) {
    Budget budget;
    budget.format = model.format;
    std::int64_t totalUs = 0;
    for (const RowPlan& row : plan.rows) {
        for (const PlannedRequest& read : row.blockReads) {
            totalUs += readCycleUs(model.format, read.function, read.count, slaveTurnaroundUs,
                                   microsecondsOfMs(model.delayFromLastByteMs));
            ++budget.requests;
        }
    }
    budget.estimatedMs = static_cast<double>(totalUs) / 1000.0;
    return budget;
}

int requestTimeoutMs(const gateway::GatewayModel& model, const PlannedRequest& request,
                     std::int64_t queueMarginMs) {
    const QByteArray frame = gateway::encodeRtuFrame(static_cast<std::uint8_t>(request.unit), request.pdu());
    const std::int64_t silence = gateway::frameSilenceUs(model.format);
    const std::int64_t busUs = std::max(silence, microsecondsOfMs(model.delayFromLastByteMs)) +
                               gateway::wireTimeUs(model.format, static_cast<int>(frame.size())) +
                               gateway::wireTimeUs(model.format, gateway::longestAnswerLength(frame)) +
                               silence;
    // Bus time is rounded up to whole milliseconds, so 1001 µs counts as 2 ms, and the sum is held
    // between 50 ms and 10 minutes.
    const std::int64_t ms = model.timeoutMs + (busUs + 999) / 1000 + queueMarginMs;
    return static_cast<int>(std::clamp<std::int64_t>(ms, 50, 600'000));
}

} // namespace zz::commissioning
