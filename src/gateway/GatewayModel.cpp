/*
 * Reads the fixed-size configuration image into a GatewayModel. modelFromImage checks the length
 * first, then reads the flags, TCP port and disabled-function mask directly. Helpers read the
 * serial format, the millisecond fields and the table rows. Where a value is out of range, they
 * replace it with a usable one and append a note to model.notes saying what was assumed. Options
 * the engine reads but does not act on are collected separately as notSimulated. functionEnabled
 * and busSlaves answer queries on the finished model.
 */
#include "gateway/GatewayModel.h"

#include "core/common/Errors.h"
#include "core/device/DeviceConstants.h"
#include "core/device/ImageLayout.h"
#include "gateway/ModbusCodes.h"

#include <algorithm>
#include <set>

namespace zz::gateway {

namespace {

// Every image field goes through this one reader. `size` is the field width in bytes, and callers
// here use 1, 2 or 4.
std::uint32_t field(const QByteArray& image, int offset, int size) {
    return image::readLittleEndian(image, offset, size);
}

QString onOff(bool on) {
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

// No serial field makes the read fail. Each falls back to a value that runs, with a note. For
// example, Serial_Parity 5 becomes 0 (none), and the summary shows the note.
SerialFormat formatOf(const QByteArray& bytes, QStringList& notes) {
    namespace off = image::offset;
    SerialFormat format;
    format.baudRate = field(bytes, off::Serial_Baud_Rate, 4);
    // A rate of 0 cannot be a line speed, so the fallback speed stands in and the note records
    // which speed was assumed.
    if (format.baudRate == 0) {
        format.baudRate = image::kFallbackSerialSpeed;
        notes.append(
            QStringLiteral("Serial_Baud_Rate 0 is no speed: taken as %1 bit/s").arg(format.baudRate));
    }
    // The field is read as 2 bytes. Any value but 7 yields 8, so 0 or 9 both become 8 data bits,
    // each with a note.
    const auto dataBits = static_cast<int>(field(bytes, off::Serial_Data_Bits, 2));
    format.dataBits = dataBits == 7 ? 7 : 8;
    if (dataBits != 7 && dataBits != 8)
        notes.append(QStringLiteral("Serial_Data_Bits %1 is neither 7 nor 8: taken as 8").arg(dataBits));
    const auto parity = static_cast<int>(field(bytes, off::Serial_Parity, 2));
    // Parity codes 0 to 2 pass through unchanged; anything higher becomes 0, which the note calls
    // none.
    format.parity = parity <= 2 ? parity : 0;
    if (parity > 2)
        notes.append(QStringLiteral("Serial_Parity %1 is no parity code: taken as none").arg(parity));
    // In this field 0 means one stop bit and 2 means two. Only 2 gives two stop bits. A value such
    // as 1 still gives one stop bit, but it adds a note because it is neither 0 nor 2.
    const std::uint32_t stopBits = field(bytes, off::Serial_Stop_Bits, 4);
    format.stopBits = stopBits == 2 ? 2 : 1;
    if (stopBits != 0 && stopBits != 2)
        notes.append(
            QStringLiteral("Serial_Stop_Bits %1 is neither 0 (one) nor 2 (two): taken as one").arg(stopBits));
    return format;
}

// A millisecond field read as the signed number the composer stored; a negative one is taken as 0.
std::int64_t millisecondsOf(const QByteArray& bytes, int offset, const char* name, QStringList& notes) {
    // The 4-byte field is reinterpreted as signed, so the raw value 0xFFFFFFFF reads as -1 and is
    // clamped to 0. Read unsigned, it would be roughly 4.29 billion milliseconds.
    const auto value = static_cast<std::int32_t>(field(bytes, offset, 4));
    if (value < 0) {
        notes.append(QStringLiteral("%1 %2 is negative: taken as 0").arg(QLatin1String(name)).arg(value));
        return 0;
    }
    return value;
}

std::vector<GatewayEntry> entriesOf(const QByteArray& bytes, QStringList& notes) {
    std::uint32_t count = field(bytes, image::offset::Table_Row_Count, 4);
    // The count is capped so the loop never reads past the table. A larger count keeps only the
    // first kMaxTableRows rows, and the note says so.
    if (count > static_cast<std::uint32_t>(image::kMaxTableRows)) {
        notes.append(
            QStringLiteral("Table_Row_Count %1 is more than the %2 rows a table has: the first %2 are used")
                .arg(count)
                .arg(image::kMaxTableRows));
        count = image::kMaxTableRows;
    }
    std::vector<GatewayEntry> entries;
    entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Rows lie back to back after the header, so row i starts at kHeaderSize + i *
        // kTableEntrySize.
        const int base = image::kHeaderSize + static_cast<int>(i) * image::kTableEntrySize;
        namespace eo = image::entry_offset;
        GatewayEntry entry;
        // row is 1-based to match the grid, while the position in `entries` stays 0-based.
        entry.row = static_cast<int>(i) + 1;
        entry.dataType = static_cast<int>(field(bytes, base + eo::DATA_TYPE, 1));
        entry.tcpUnit = static_cast<int>(field(bytes, base + eo::TCP_ADD_DEV, 1));
        entry.rtuSlave = static_cast<int>(field(bytes, base + eo::RTU_ADD_DEV, 1));
        entry.points = static_cast<int>(field(bytes, base + eo::N_POINT, 1));
        entry.tcpAddress = static_cast<int>(field(bytes, base + eo::TCP_ADDRESS, 2));
        entry.rtuAddress = static_cast<int>(field(bytes, base + eo::RTU_ADDRESS, 2));
        entries.push_back(entry);
    }
    return entries;
}

// Reports only the on/off state of options the engine leaves unmodelled. The last item is fixed
// text that depends on no field.
QStringList notSimulatedOf(const QByteArray& bytes) {
    const auto flags = field(bytes, image::offset::Option_Flags, 2);
    const auto serialOptions = field(bytes, image::offset::Serial_Options, 1);
    return {
        QStringLiteral("Enable_AA55 (Option_Flags 0x0010, special command): %1")
            .arg(onOff(flags & image::kOptionEnableAA55)),
        QStringLiteral("Cancel_AA55 (Option_Flags 0x0020, first two bytes cancelled): %1")
            .arg(onOff(flags & image::kOptionCancelAA55)),
        QStringLiteral("Modbus_Filter (Serial_Options 0x10): %1")
            .arg(onOff(serialOptions & image::kSerialOptionModbusFilter)),
        QStringLiteral("the serial interface (Serial_Options 0x01): %1")
            .arg((serialOptions & image::kSerialOptionRs232) ? QStringLiteral("RS232")
                                                             : QStringLiteral("RS485")),
        QStringLiteral(
            "Fast_Boot and the device's own address, mask and gateway (the engine listens where it is "
            "told)"),
    };
}

} // namespace

// A code counts as enabled only when the device knows it and its bit in disabledFunctions is
// clear. An unknown code is always reported as not enabled.
bool GatewayModel::functionEnabled(int code) const {
    return image::isKnownFunctionCode(code) && (disabledFunctions & image::disabledFunctionBit(code)) == 0;
}

std::vector<int> GatewayModel::busSlaves() const {
    std::vector<int> slaves;
    // In Routing mode the table is ignored and every address from 1 to 247 answers.
    if (!natMode) {
        for (int slave = kFirstSlaveAddress; slave <= kLastSlaveAddress; ++slave)
            slaves.push_back(slave);
        return slaves;
    }
    // The std::set drops slaves that several rows name and returns them in ascending order.
    // Addresses outside 1 to 247, such as 0, are skipped.
    std::set<int> named;
    for (const GatewayEntry& entry : entries) {
        if (entry.rtuSlave >= kFirstSlaveAddress && entry.rtuSlave <= kLastSlaveAddress)
            named.insert(entry.rtuSlave);
    }
    return {named.begin(), named.end()};
}

GatewayModel modelFromImage(const QByteArray& bytes) {
    // The length check comes before any field read, since every offset assumes the whole image is
    // present.
    if (bytes.size() != image::kImageSize)
        throw Error(
            QStringLiteral("an image is %1 bytes long, not %2").arg(image::kImageSize).arg(bytes.size()));
    namespace off = image::offset;
    GatewayModel model;
    const auto flags = field(bytes, off::Option_Flags, 2);
    model.natMode = flags & image::kOptionNatMode;
    model.exceptionOnTimeout = flags & image::kOptionFrameOnRtuTimeout;
    model.udp = flags & image::kOptionUdpPort;
    model.tcpPort = static_cast<std::uint16_t>(field(bytes, off::TCP_Port, 2));
    model.disabledFunctions = field(bytes, off::Disabled_Functions, 4);
    model.format = formatOf(bytes, model.notes);
    model.timeoutMs = millisecondsOf(bytes, off::Serial_Time_Out, "Serial_Time_Out", model.notes);
    // A 0 time-out, whether stored as 0 or clamped up from a negative value, becomes
    // kDefaultTimeoutMs. It is flagged so the summary can explain where the value came from.
    if (model.timeoutMs == 0) {
        model.timeoutMs = kDefaultTimeoutMs;
        model.timeoutTakenAsDefault = true;
    }
    model.delayFromLastByteMs =
        millisecondsOf(bytes, off::Serial_Delay_From_Last_Byte, "Serial_Delay_From_Last_Byte", model.notes);
    model.timeBetweenBytesMs =
        millisecondsOf(bytes, off::Serial_Time_Between_Byte, "Serial_Time_Between_Byte", model.notes);
    model.entries = entriesOf(bytes, model.notes);
    model.notSimulated = notSimulatedOf(bytes);
    return model;
}

} // namespace zz::gateway
