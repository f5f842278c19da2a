#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace zz {

// Where the commissioning check finds the converter, as the window offers it: the address of the
// configuration's ParGen.xml first, then the last address that answered a ping when it differs;
// the port of ParGen.xml. A parameter file that cannot be read offers only the remembered address
// and the Modbus port 502.
struct DeviceEndpointChoices {
    QStringList addresses;
    QString port;
};

DeviceEndpointChoices deviceEndpointChoices(const QString& parGenFile, const QString& lastIpAddress);

struct DeviceEndpoint {
    QString host; // dotted decimal
    std::uint16_t port = 0;

    bool operator==(const DeviceEndpoint&) const = default;
};

// The endpoint of the texts the user typed, or the text index of what is wrong: the address must be
// four decimal numbers from 0 to 255 (the platform's strict reading, as the ping takes it), the
// port a whole number from 1 to 65535.
struct DeviceEndpointReading {
    std::optional<DeviceEndpoint> endpoint;
    int failureText = 0;
};

DeviceEndpointReading readDeviceEndpoint(const QString& address, const QString& port);

} // namespace zz
