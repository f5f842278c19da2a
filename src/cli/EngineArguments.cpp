/*
 * Parses the command-line values that the simulate and verify commands share: a listen address, a
 * per-slave fault and a count with a lower bound. The address parser and the count parser write
 * their output even when they then return false.
 */
#include "cli/EngineArguments.h"

#include "gateway/ModbusCodes.h"

namespace zz::cli {

bool parseListenAddress(const QString& text, QHostAddress* address, int* port) {
    // The last colon splits host from port, so "[::1]:502" gives host "::1" and port 502. A
    // leading colon or no colon at all fails.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    QString host = text.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    bool ok = false;
    *port = text.mid(colon + 1).toInt(&ok);
    return ok && *port >= 0 && *port <= 65535 && address->setAddress(host);
}

bool parseCount(const QString& text, int low, int* value) {
    bool ok = false;
    *value = text.toInt(&ok);
    return ok && *value >= low;
}

bool parseFault(const QString& text, std::map<int, gateway::SlaveFault>* faults) {
    // Only the first colon splits, so "3:late:200" gives slave 3 and the kind text "late:200".
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    bool ok = false;
    const int slave = text.left(colon).toInt(&ok);
    if (colon <= 0 || !ok || slave < gateway::kFirstSlaveAddress || slave > gateway::kLastSlaveAddress)
        return false;
    const std::optional<gateway::SlaveFault> fault = gateway::faultFromText(text.mid(colon + 1));
    if (!fault)
        return false;
    (*faults)[slave] = *fault;
    return true;
}

} // namespace zz::cli
