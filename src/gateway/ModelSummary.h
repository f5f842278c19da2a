#pragma once

#include "gateway/EngineOptions.h"
#include "gateway/GatewayModel.h"

#include <QStringList>

namespace zz::gateway {

// How the engine will run `model`, a line each: the operation mode, the table, the functions
// switched off, the bus and its timings, what happens on a time-out, the notes on values read
// another way and what the engine does not simulate. Printed when it starts.
QStringList modelSummary(const GatewayModel& model, const EngineOptions& options);

// Warnings for the way the engine is asked to run: with a real serial port, a
// Serial_Time_Between_Byte shorter than the gaps USB adapters leave inside a frame.
QStringList modelWarnings(const GatewayModel& model, const EngineOptions& options);

} // namespace zz::gateway
