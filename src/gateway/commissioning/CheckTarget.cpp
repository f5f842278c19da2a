#include "gateway/commissioning/CheckTarget.h"

#include <QHostAddress>

namespace zz::commissioning {

QString CheckTarget::endpoint() const {
    const QHostAddress address(host);
    if (address.protocol() == QAbstractSocket::IPv6Protocol)
        return QStringLiteral("[%1]:%2").arg(host).arg(port);
    return QStringLiteral("%1:%2").arg(host).arg(port);
}

QString plantRiskText() {
    return QStringLiteral(
        "The write test writes to the plant. For each writable row it reads one point, writes the same "
        "value back and reads it again. A value that changes between the read and the write (a set point "
        "being adjusted, a counter, a command) is overwritten with the old one, and a slave may act on "
        "any write it gets. Run it only where the plant is in a safe state.");
}

} // namespace zz::commissioning
