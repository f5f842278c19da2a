#pragma once

#include "gateway/SimulatedSlaves.h"

#include <QHostAddress>
#include <QString>
#include <map>

// Arguments the commands that start the gateway engine share.
namespace zz::cli {

// "ADDR:PORT", "[ADDR]:PORT" for IPv6.
bool parseListenAddress(const QString& text, QHostAddress* address, int* port);

// "SLAVE:KIND[:ARG]" into `faults` (one per slave, the last given wins).
bool parseFault(const QString& text, std::map<int, gateway::SlaveFault>* faults);

// A whole number of at least `low`.
bool parseCount(const QString& text, int low, int* value);

} // namespace zz::cli
