/*
 * Checks a byte image against what the composer produces and returns one readable message per
 * discrepancy, or an empty list when there is none. The length is checked first and stops the run,
 * because every later read uses fixed offsets. Then come the checksum, the reserved ranges and
 * Fixed_Rate. The Update_Port and Fixed_Port pair decides whether ParGen.xml was read: an image
 * without it is compared with the initial values of Init_Header, and any other image with the
 * serial-line rules of Load_General_Parameter. The checks end with the copied fields, the
 * undefined flag bits, the table header fields and the zero entries past Table_Row_Count.
 */
#include "core/image/ImageConsistency.h"

#include "core/device/DeviceConstants.h"
#include "core/device/ImageLayout.h"

#include <algorithm>
#include <array>

namespace zz::image {

namespace {

// The union of the bits of all known function codes; any other bit in Disabled_Functions is
// reported.
std::uint32_t definedFunctionBits() {
    std::uint32_t mask = 0;
    for (const int code : kFunctionCodes)
        mask |= disabledFunctionBit(code);
    return mask;
}

// Pads with zeros to `digits`, so hex(48, 4) gives "0x0030".
QString hex(std::uint32_t value, int digits) {
    return QStringLiteral("0x%1").arg(value, digits, 16, QLatin1Char('0'));
}

QString dotted(const QByteArray& image, int at) {
    QStringList parts;
    for (int i = 0; i < 4; ++i)
        parts.append(QString::number(static_cast<unsigned char>(image[at + i])));
    return parts.join(QLatin1Char('.'));
}

// A header field that an image composed without ParGen.xml holds at its initial value.
struct InitialValue {
    const char* name;
    int offset;
    int size;
    std::uint32_t value;
};

constexpr InitialValue kInitialNumbers[] = {
    {"Serial_Baud_Rate", offset::Serial_Baud_Rate, 4, 9600},
    {"Serial_Data_Bits", offset::Serial_Data_Bits, 2, 8},
    {"Serial_Parity", offset::Serial_Parity, 2, 0},
    {"Serial_Stop_Bits", offset::Serial_Stop_Bits, 4, 0},
    {"Serial_Time_Out", offset::Serial_Time_Out, 4, 0},
    {"Serial_Delay_From_Last_Byte", offset::Serial_Delay_From_Last_Byte, 4, 0},
    {"TCP_Port", offset::TCP_Port, 2, 10001},
    {"Option_Flags", offset::Option_Flags, 2, 0},
    {"Serial_Options", offset::Serial_Options, 1, 0},
    {"Serial_Time_Between_Byte", offset::Serial_Time_Between_Byte, 4, 0},
};

struct InitialAddress {
    const char* name;
    int offset;
    const char* value;
};

constexpr InitialAddress kInitialAddresses[] = {
    {"IP_Address", offset::IP_Address, "192.168.2.205"},
    {"Subnet_Mask", offset::Subnet_Mask, "255.255.255.0"},
    {"Gateway", offset::Gateway, "255.255.255.255"},
};

struct CopyField {
    const char* copy;
    int copyOffset;
    const char* original;
    int originalOffset;
    int size;
};

// Load_General_Parameter sets each copy from its original, and Init_Header sets both to the same
// value, so any difference is reported.
constexpr CopyField kCopies[] = {
    {"TCP_Port_Copy", offset::TCP_Port_Copy, "TCP_Port", offset::TCP_Port, 2},
    {"Baud_Rate_Copy", offset::Baud_Rate_Copy, "Serial_Baud_Rate", offset::Serial_Baud_Rate, 4},
    {"Data_Bits_Copy", offset::Data_Bits_Copy, "Serial_Data_Bits", offset::Serial_Data_Bits, 2},
    {"Parity_Copy", offset::Parity_Copy, "Serial_Parity", offset::Serial_Parity, 2},
    {"Stop_Bits_Copy", offset::Stop_Bits_Copy, "Serial_Stop_Bits", offset::Serial_Stop_Bits, 4},
};

// One message per range, not per byte. For example, a range from 72 to 96 with the bytes at 80 and
// 90 set reports "2 set, the first at offset 80".
void checkReserved(const QByteArray& image, QStringList& out) {
    for (const ByteRange& range : reservedRanges()) {
        int set = 0;
        int first = -1;
        for (int at = range.offset; at < range.offset + range.size; ++at) {
            if (image[at] != 0) {
                ++set;
                if (first < 0)
                    first = at;
            }
        }
        if (set > 0)
            out.append(QStringLiteral("reserved bytes %1 to %2 are not zero (%3 set, the first at offset %4)")
                           .arg(range.offset)
                           .arg(range.offset + range.size - 1)
                           .arg(set)
                           .arg(first));
    }
}

void checkUndefinedBits(const char* name, std::uint32_t value, std::uint32_t defined, int digits,
                        QStringList& out) {
    const std::uint32_t undefined = value & ~defined;
    if (undefined != 0)
        out.append(QStringLiteral("%1 %2 sets the undefined bits %3")
                       .arg(QLatin1String(name), hex(value, digits), hex(undefined, digits)));
}

// Follows the composer's conversions: a StopBit_RS485 of 1 is written as 2, and any nonzero stop
// value with parity and 8 data bits is written as 0, so an image holding either is reported.
void checkSerialLine(const QByteArray& image, QStringList& out) {
    const std::uint32_t baud = readLittleEndian(image, offset::Serial_Baud_Rate, 4);
    if (std::find(kSerialSpeeds.begin(), kSerialSpeeds.end(), baud) == kSerialSpeeds.end())
        out.append(QStringLiteral("Serial_Baud_Rate %1 is not a speed of the baud table").arg(baud));
    const std::uint32_t dataBits = readLittleEndian(image, offset::Serial_Data_Bits, 2);
    if (dataBits != 7 && dataBits != 8)
        out.append(QStringLiteral("Serial_Data_Bits %1 is neither 7 nor 8").arg(dataBits));
    const std::uint32_t parity = readLittleEndian(image, offset::Serial_Parity, 2);
    if (parity > 2)
        out.append(QStringLiteral("Serial_Parity %1 is not 0, 1 or 2").arg(parity));
    const std::uint32_t stopBits = readLittleEndian(image, offset::Serial_Stop_Bits, 4);
    if (stopBits == 1)
        out.append(QStringLiteral("Serial_Stop_Bits 1 is never composed (StopBit_RS485 1 gives 2)"));
    else if (stopBits != 0 && parity != 0 && dataBits == 8)
        out.append(
            QStringLiteral("Serial_Stop_Bits %1 with parity and 8 data bits is composed as 0").arg(stopBits));
}

// Without ParGen.xml every general parameter keeps its initial value.
void checkInitialValues(const QByteArray& image, QStringList& out) {
    for (const InitialValue& field : kInitialNumbers) {
        const std::uint32_t value = readLittleEndian(image, field.offset, field.size);
        if (value != field.value)
            out.append(QStringLiteral("%1 is %2, but an image composed without ParGen.xml holds %3")
                           .arg(QLatin1String(field.name))
                           .arg(value)
                           .arg(field.value));
    }
    for (const InitialAddress& field : kInitialAddresses) {
        const QString value = dotted(image, field.offset);
        if (value != QLatin1String(field.value))
            out.append(QStringLiteral("%1 is %2, but an image composed without ParGen.xml holds %3")
                           .arg(QLatin1String(field.name), value, QLatin1String(field.value)));
    }
}

// Entries from min(rowCount, kMaxTableRows) onward must be zero, and each run of nonzero entries
// is reported as one message. For example, with a rowCount of 3 and entries 5 to 7 nonzero and 8
// zero, the message reads "entries 5 to 7".
void checkTable(const QByteArray& image, std::uint32_t rowCount, QStringList& out) {
    const int firstUnused = static_cast<int>(std::min<std::uint32_t>(rowCount, kMaxTableRows));
    int runStart = -1;
    const auto closeRun = [&](int end) {
        if (runStart < 0)
            return;
        out.append(runStart == end - 1
                       ? QStringLiteral("entry %1 lies beyond Table_Row_Count %2 but is not zero")
                             .arg(runStart)
                             .arg(rowCount)
                       : QStringLiteral("entries %1 to %2 lie beyond Table_Row_Count %3 but are not zero")
                             .arg(runStart)
                             .arg(end - 1)
                             .arg(rowCount));
        runStart = -1;
    };
    for (int i = firstUnused; i < kTableEntryCount; ++i) {
        const int at = kHeaderSize + i * kTableEntrySize;
        // An entry counts as zero only when both of its first two 4-byte words are zero.
        const bool zero = readLittleEndian(image, at, 4) == 0 && readLittleEndian(image, at + 4, 4) == 0;
        if (!zero && runStart < 0)
            runStart = i;
        if (zero)
            closeRun(i);
    }
    // This closes a run that reaches the last entry, which no zero entry would close.
    closeRun(kTableEntryCount);
}

} // namespace

// Both ports must match; Load_General_Parameter sets the two together.
bool composedWithParGen(const QByteArray& image) {
    return readLittleEndian(image, offset::Update_Port, 2) == kUpdatePortWithParGen &&
           readLittleEndian(image, offset::Fixed_Port, 2) == kFixedPortWithParGen;
}

QStringList imageInconsistencies(const QByteArray& image) {
    QStringList out;
    if (image.size() != kImageSize) {
        out.append(
            QStringLiteral("the image is %1 bytes long instead of %2").arg(image.size()).arg(kImageSize));
        return out;
    }
    const std::uint32_t stored = readLittleEndian(image, offset::Header_Checksum, 4);
    // The sum is recomputed over the header bytes in the same way Serialise_Header computes it.
    const std::uint32_t sum = headerByteSum(reinterpret_cast<const unsigned char*>(image.constData()));
    if (stored != sum)
        out.append(
            QStringLiteral("Header_Checksum is %1, but the header bytes sum to %2").arg(stored).arg(sum));
    checkReserved(image, out);

    const std::uint32_t fixedRate = readLittleEndian(image, offset::Fixed_Rate, 4);
    if (fixedRate != kFixedRate)
        out.append(QStringLiteral("Fixed_Rate is %1 instead of %2").arg(fixedRate).arg(kFixedRate));

    const std::uint32_t updatePort = readLittleEndian(image, offset::Update_Port, 2);
    const std::uint32_t fixedPort = readLittleEndian(image, offset::Fixed_Port, 2);
    const bool withParGen = composedWithParGen(image);
    // The pair Init_Header leaves when ParGen.xml is missing: Update_Port 10000 with Fixed_Port 0.
    const bool withoutParGen = updatePort == kUpdatePortWithoutParGen && fixedPort == 0;
    if (!withParGen && !withoutParGen)
        out.append(QStringLiteral("Update_Port %1 with Fixed_Port %2: an image holds 2007 with 64223 when "
                                  "ParGen.xml was read, else 10000 with 0")
                       .arg(updatePort)
                       .arg(fixedPort));
    // An image that matches neither pair is already reported above and still gets the serial-line
    // checks.
    if (withoutParGen)
        checkInitialValues(image, out);
    else
        checkSerialLine(image, out);

    for (const CopyField& field : kCopies) {
        const std::uint32_t copy = readLittleEndian(image, field.copyOffset, field.size);
        const std::uint32_t original = readLittleEndian(image, field.originalOffset, field.size);
        if (copy != original)
            out.append(QStringLiteral("%1 is %2 but %3 is %4")
                           .arg(QLatin1String(field.copy))
                           .arg(copy)
                           .arg(QLatin1String(field.original))
                           .arg(original));
    }

    checkUndefinedBits("Option_Flags", readLittleEndian(image, offset::Option_Flags, 2), kDefinedOptionFlags,
                       4, out);
    checkUndefinedBits("Serial_Options", readLittleEndian(image, offset::Serial_Options, 1),
                       kDefinedSerialOptions, 2, out);

    const std::uint32_t rowCount = readLittleEndian(image, offset::Table_Row_Count, 4);
    // A count above the maximum is reported, and checkTable then clamps it, so the table scan
    // stays within the entries.
    if (rowCount > kMaxTableRows)
        out.append(QStringLiteral("Table_Row_Count %1 is above %2").arg(rowCount).arg(kMaxTableRows));
    const std::uint32_t tableAddress = readLittleEndian(image, offset::Table_Address, 4);
    if (tableAddress != kTableAddress)
        out.append(QStringLiteral("Table_Address is %1 instead of %2")
                       .arg(hex(tableAddress, 8), hex(kTableAddress, 8)));
    checkUndefinedBits("Disabled_Functions", readLittleEndian(image, offset::Disabled_Functions, 4),
                       definedFunctionBits(), 8, out);

    checkTable(image, rowCount, out);
    return out;
}

} // namespace zz::image
