/*
 * Builds the address and port choices offered for the commissioning check, and turns the texts the
 * user typed into a checked endpoint. The address is checked before the port, so when both are
 * wrong the user is told about the address.
 */
#include "core/workspace/DeviceEndpoint.h"

#include "core/common/Errors.h"
#include "core/common/TextRules.h"
#include "core/lang/AddedTexts.h"
#include "core/params/ParGenFile.h"
#include "core/update/ValidIp.h"

namespace zz {

namespace {

inline constexpr char kModbusTcpPort[] = "502";

} // namespace

DeviceEndpointChoices deviceEndpointChoices(const QString& parGenFile, const QString& lastIpAddress) {
    DeviceEndpointChoices choices;
    choices.port = QString::fromLatin1(kModbusTcpPort);
    try {
        const GeneralParameters parameters = readParGen(parGenFile);
        const auto& [a, b, c, d] = parameters.ipAddress;
        // The four parts are joined with dots as stored, with no check here; readDeviceEndpoint
        // checks whatever the user finally sends.
        choices.addresses.append(QStringList{a, b, c, d}.join(u'.'));
        choices.port = trimBlanks(parameters.port);
    } catch (const Error&) {
        // The Set Communication dialog tells what is wrong with the file; the user types here.
    }
    const QString remembered = trimBlanks(lastIpAddress);
    if (!remembered.isEmpty() && !choices.addresses.contains(remembered))
        choices.addresses.append(remembered);
    return choices;
}

DeviceEndpointReading readDeviceEndpoint(const QString& address, const QString& port) {
    const std::optional<std::uint32_t> ipv4 = ipv4FromText(trimBlanks(address));
    if (!ipv4)
        return {std::nullopt, added::TargetAddressInvalid};
    if (!isWholeNumberIn(port, 1, 65535))
        return {std::nullopt, added::TargetPortInvalid};
    // The host is rebuilt by dottedDecimal from the parsed number, not taken as typed; the 1 to
    // 65535 check above is what keeps the cast within 16 bits. A failureText of 0 means success.
    return {DeviceEndpoint{dottedDecimal(*ipv4), static_cast<std::uint16_t>(*toWholeNumber(port))}, 0};
}

} // namespace zz
