#pragma once

#include "gateway/GatewayModel.h"
#include "gateway/commissioning/CheckPlan.h"

#include <cstdint>

namespace zz::commissioning {

// The bus time of one read request of `count` points with `function` (1 to 4), in microseconds:
// the silence before it (3.5 characters, or the image's delay after the last answer when that
// is longer), the request's 8 bytes, the slave's turnaround (or the silence that ends the
// request, when that is longer) and the answer's bytes.
std::int64_t readCycleUs(const gateway::SerialFormat& format, int function, int count,
                         std::int64_t slaveTurnaroundUs, std::int64_t delayFromLastByteUs = 0);

// The bus time to read every row of `plan` once, as a SCADA polling the rows would: one request
// per block read (two for a row of 126 or more registers). `measuredMs` stays 0.
Budget estimateBudget(const gateway::GatewayModel& model, const CheckPlan& plan,
                      std::int64_t slaveTurnaroundUs);

// How long the check waits for the answer to `request`: the image's Serial_Time_Out, both
// frames' wire time, the silences and the slave's turnaround, and `queueMarginMs`.
int requestTimeoutMs(const gateway::GatewayModel& model, const PlannedRequest& request,
                     std::int64_t queueMarginMs);

} // namespace zz::commissioning
