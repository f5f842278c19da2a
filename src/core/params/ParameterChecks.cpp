/*
 * Checks the Set Communication values and reports failures as string-table message indices, not as
 * text. failingChecks runs each range and format check in a fixed order and collects every failing
 * index. Controllo_Dati keeps only the first of them. fieldTheFileCannotHold is separate: it scans
 * the text fields in dialog order for a character the XML file cannot carry and returns that
 * field's caption index.
 */
#include "core/params/ParameterChecks.h"

#include "core/common/TextRules.h"

#include <algorithm>

namespace zz {

namespace {

// Text that is not a whole number counts as -1, below every range.
bool inRange(const QString& text, std::int32_t high) {
    // A negative whole number fails the same way as text, since 0 is the low end of every range: a
    // port of "70000" fails high, "-3" fails low.
    const std::int32_t value = wholeNumberOr(text, -1);
    return value >= 0 && value <= high;
}

// Each failing byte adds its own index, firstText plus its position: a bad third IP byte adds 128
// + 2 = 130.
void checkBytes(const std::array<QString, 4>& bytes, int firstText, QList<int>& failures) {
    for (int i = 0; i < 4; ++i) {
        if (!inRange(bytes[i], 255))
            failures.append(firstText + i);
    }
}

// A non-negative position from firstCharacterXmlCannotCarry means some character of the text
// cannot be written.
bool fileCannotHold(const QString& text) {
    return firstCharacterXmlCannotCarry(text) >= 0;
}

bool fileCannotHold(const std::array<QString, 4>& bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](const QString& b) { return fileCannotHold(b); });
}

// Only selected positions take part: a list without a selection matches neither rule.
std::optional<int> characterFormatFailure(const GeneralParameters& v) {
    // 8 data bits, 2 stop bits and odd or even parity gives 322; 7 data bits, 1 stop bit and no
    // parity gives 323; any other mix passes.
    const bool parityChosen = v.parity == kParityOdd || v.parity == kParityEven;
    if (v.dataBits == kEightDataBits && v.stopBits == kTwoStopBits && parityChosen)
        return kEightDataBitsTwoStopBitsText;
    if (v.dataBits == kSevenDataBits && v.stopBits == kOneStopBit && v.parity == kParityNone)
        return kSevenDataBitsOneStopBitText;
    return std::nullopt;
}

} // namespace

// The order of the checks below is the order of the returned list, so it decides which failure
// Controllo_Dati reports.
QList<int> failingChecks(const GeneralParameters& values) {
    QList<int> failures;
    checkBytes(values.ipAddress, kIpAddressByteText, failures);
    checkBytes(values.subnetMask, kSubnetMaskByteText, failures);
    // An unused gateway may hold anything.
    if (values.gatewayEnabled)
        checkBytes(values.gateway, kGatewayByteText, failures);
    if (!inRange(values.port, 65535))
        failures.append(kPortText);
    if (!inRange(values.timeOut, 100000000))
        failures.append(kTimeOutText);
    if (!inRange(values.idleTime, 60000))
        failures.append(kIdleTimeText);
    if (const std::optional<int> format = characterFormatFailure(values))
        failures.append(*format);
    if (!inRange(values.timeBetweenBytes, 100))
        failures.append(kTimeBetweenBytesText);
    return failures;
}

std::optional<int> Controllo_Dati(const GeneralParameters& values) {
    const QList<int> failures = failingChecks(values);
    if (failures.isEmpty())
        return std::nullopt;
    // The first check in order wins: a bad first subnet byte together with a bad port gives 132,
    // not 140.
    return failures.front();
}

std::optional<int> fieldTheFileCannotHold(const GeneralParameters& v) {
    // Kept in the dialog's field order, so the first field that cannot be written is the one
    // reported.
    const std::pair<bool, int> fields[] = {
        {fileCannotHold(v.ipAddress), kIpAddressCaption},
        {fileCannotHold(v.subnetMask), kSubnetMaskCaption},
        {fileCannotHold(v.gateway), kGatewayCaption},
        {fileCannotHold(v.port), kPortCaption},
        {fileCannotHold(v.ssid), kSsidCaption},
        {fileCannotHold(v.password), kPasswordCaption},
        {fileCannotHold(v.timeOut), kTimeOutCaption},
        {fileCannotHold(v.idleTime), kIdleTimeCaption},
        {fileCannotHold(v.timeBetweenBytes), kTimeBetweenBytesCaption},
    };
    for (const auto& [cannotHold, caption] : fields) {
        if (cannotHold)
            return caption;
    }
    return std::nullopt;
}

} // namespace zz
