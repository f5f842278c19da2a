/*
 * Builds the start-up summary and the warning list from a GatewayModel and the engine options.
 * modelSummary writes one line per aspect in a fixed order: mode, switched-off functions, bus,
 * time-out, byte timing and the no-answer behaviour. Then come an optional UDP line and an
 * optional 7-data-bit line, followed by every model note and every not-simulated item.
 * modelWarnings adds lines only when a real serial port is set, since only there can the two
 * timing and data-bit checks apply.
 */
#include "gateway/ModelSummary.h"

#include "core/device/DeviceConstants.h"

namespace zz::gateway {

namespace {

// USB serial adapters hand bytes over in packets up to this far apart.
constexpr std::int64_t kUsbAdapterGapMs = 16;

// Walks every known function code and lists those not enabled. The plural is used only for more
// than one code: codes 5 and 6 give "switched off: functions 5, 6 (answered with exception 0x01)".
QString switchedOff(const GatewayModel& model) {
    QStringList codes;
    for (const int code : image::kFunctionCodes) {
        if (!model.functionEnabled(code))
            codes.append(QString::number(code));
    }
    if (codes.isEmpty())
        return QStringLiteral("switched off: none");
    return QStringLiteral("switched off: function%1 %2 (answered with exception 0x01)")
        .arg(codes.size() > 1 ? QStringLiteral("s") : QString(), codes.join(QStringLiteral(", ")));
}

// In NAT mode the slaves the table names are listed. If the table names none, the line reads
// "none".
QString slaveList(const GatewayModel& model) {
    if (!model.natMode)
        return QStringLiteral("every address from 1 to 247");
    QStringList slaves;
    for (const int slave : model.busSlaves())
        slaves.append(QString::number(slave));
    return slaves.isEmpty() ? QStringLiteral("none") : slaves.join(QStringLiteral(", "));
}

} // namespace

QStringList modelSummary(const GatewayModel& model, const EngineOptions& options) {
    QStringList lines;
    if (model.natMode)
        lines.append(QStringLiteral("mode: NAT (Option_Flags 0x0002): %1 table row%2, the first that holds a "
                                    "request's every point serves it")
                         .arg(model.entries.size())
                         .arg(model.entries.size() == 1 ? QString() : QStringLiteral("s")));
    else
        lines.append(QStringLiteral("mode: Routing (Option_Flags 0x0002 clear): the unit id is the RTU slave "
                                    "address; unit 0 broadcasts writes"));
    lines.append(switchedOff(model));
    const QString format = QStringLiteral("%1 (%2 bits a character)")
                               .arg(model.format.text())
                               .arg(model.format.bitsPerCharacter());
    // An empty serialDevice means the simulated bus. The wire-time remark and the slave list
    // belong only to that case.
    if (options.serialDevice.isEmpty())
        lines.append(QStringLiteral("bus: simulated, %1%2; slaves: %3")
                         .arg(format, options.wireTime ? QString() : QStringLiteral(", no wire time"),
                              slaveList(model)));
    else
        lines.append(QStringLiteral("bus: serial port %1, %2").arg(options.serialDevice, format));
    lines.append(QStringLiteral("time-out: %1 ms after the answer's own wire time%2")
                     .arg(model.timeoutMs)
                     .arg(model.timeoutTakenAsDefault
                              ? QStringLiteral(" (Serial_Time_Out is 0 in the image: taken as %1 ms)")
                                    .arg(kDefaultTimeoutMs)
                              : QString()));
    lines.append(QStringLiteral("delay from last byte: %1 ms; time between bytes: %2")
                     .arg(model.delayFromLastByteMs)
                     .arg(model.timeBetweenBytesMs > 0
                              ? QStringLiteral("%1 ms (a gap this long ends a frame early)")
                                    .arg(model.timeBetweenBytesMs)
                              : QStringLiteral("0 (frames end by their length)")));
    lines.append(
        model.exceptionOnTimeout
            ? QStringLiteral("no answer in time: exception 0x0B to the client (Option_Flags 0x0004)")
            : QStringLiteral("no answer in time: no answer to the client (Option_Flags 0x0004 clear)"));
    if (model.udp)
        lines.append(QStringLiteral("Modbus UDP: on the same port (Option_Flags 0x0008)"));
    // This line appears only on the simulated bus. With a real port, modelWarnings reports the
    // 7-data-bit problem instead.
    if (model.format.dataBits == 7 && options.serialDevice.isEmpty())
        lines.append(
            QStringLiteral("7 data bits: Modbus RTU needs 8; every byte loses its eighth bit, no frame "
                           "passes a slave's CRC check, so no slave answers"));
    for (const QString& note : model.notes)
        lines.append(QStringLiteral("note: ") + note);
    for (const QString& item : model.notSimulated)
        lines.append(QStringLiteral("not simulated: ") + item);
    return lines;
}

QStringList modelWarnings(const GatewayModel& model, const EngineOptions& options) {
    QStringList warnings;
    // Only a positive gap shorter than the adapter's packet gap is flagged. On a real port 10 ms
    // warns, while 0 (frames end by length) or 20 ms do not.
    if (!options.serialDevice.isEmpty() && model.timeBetweenBytesMs > 0 &&
        model.timeBetweenBytesMs < kUsbAdapterGapMs)
        warnings.append(
            QStringLiteral("Serial_Time_Between_Byte is %1 ms: USB serial adapters deliver the bytes "
                           "of one frame with gaps of up to %2 ms, so answers may be cut short and "
                           "counted as bad frames")
                .arg(model.timeBetweenBytesMs)
                .arg(kUsbAdapterGapMs));
    if (!options.serialDevice.isEmpty() && model.format.dataBits == 7)
        warnings.append(QStringLiteral("7 data bits: Modbus RTU needs 8, so no slave will answer"));
    return warnings;
}

} // namespace zz::gateway
