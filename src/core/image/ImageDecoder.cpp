/*
 * Decodes a configuration image of kImageSize bytes into its named header fields, the non-zero
 * bytes of its reserved ranges, a stored and a recomputed checksum and its non-zero table entries.
 * decodeImage walks headerFields() in order and hands each layout to decodeField, which formats
 * the value by its kind and, for bit-flag fields, asks flagMeanings for one line per set bit.
 * flagMeanings picks namedBits or disabledFunctionBits by field name. readBankFile checks a file's
 * length before and after reading it, and decodeBankFile passes its bytes to decodeImage.
 */
#include "core/image/ImageDecoder.h"

#include "core/common/Errors.h"
#include "core/common/FileIo.h"
#include "core/device/DeviceConstants.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace zz::image {

namespace {

// namedBits compares `bit` with a single-bit mask, so it must hold the mask itself, not a bit
// position.
struct BitMeaning {
    std::uint32_t bit;
    const char* meaning;
};

constexpr BitMeaning kOptionFlagBits[] = {
    {kOptionNatMode, "NAT mode (MODE)"},
    {kOptionFrameOnRtuTimeout, "TCP frame on RTU time-out (NoFrame_RTU_Timeout off)"},
    {kOptionUdpPort, "UDP port enabled (UDP_Port)"},
    {kOptionEnableAA55, "special command enabled (Enable_AA55)"},
    {kOptionCancelAA55, "first two bytes cancelled (Cancel_AA55)"},
};

constexpr BitMeaning kSerialOptionBits[] = {
    {kSerialOptionRs232, "RS232 serial interface (SEL_SER)"},
    {kSerialOptionModbusFilter, "Modbus filter (Modbus_Filter)"},
};

// Gives one line per set bit of `value`, lowest first: the mask in hexadecimal padded to `width`
// digits, then the known meaning or "undefined". Example: value 0x0005 with width 4 gives a line
// for 0x0001 and one for 0x0004. The inner loop does not stop at a match, so if two entries shared
// a mask the later one would win.
QStringList namedBits(std::span<const BitMeaning> known, std::uint32_t value, int width) {
    QStringList out;
    for (int bit = 0; bit < 32; ++bit) {
        const std::uint32_t mask = std::uint32_t{1} << bit;
        if (!(value & mask))
            continue;
        // Starts as undefined and is replaced only when an entry of `known` has this mask.
        QString meaning = QStringLiteral("0x%1 undefined").arg(mask, width, 16, QLatin1Char('0'));
        for (const BitMeaning& b : known) {
            if (b.bit == mask)
                meaning = QStringLiteral("0x%1 %2")
                              .arg(mask, width, 16, QLatin1Char('0'))
                              .arg(QLatin1String(b.meaning));
        }
        out.append(meaning);
    }
    return out;
}

// Here the bit's position is itself the function code. Example: value 0x8 sets bit 3, giving
// "function 3 disabled" when isKnownFunctionCode(3) holds and the undefined-bit line otherwise.
QStringList disabledFunctionBits(std::uint32_t value) {
    QStringList out;
    for (int bit = 0; bit < 32; ++bit) {
        if (!(value & (std::uint32_t{1} << bit)))
            continue;
        const bool known = isKnownFunctionCode(bit);
        out.append(
            known ? QStringLiteral("function %1 disabled").arg(bit)
                  : QStringLiteral("bit %1 undefined (not a function code the device can disable)").arg(bit));
    }
    return out;
}

DecodedField decodeField(const QByteArray& bytes, const HeaderField& layout) {
    DecodedField field{layout, 0, {}, {}};
    if (layout.kind == FieldKind::IPv4) {
        QStringList parts;
        for (int i = 0; i < 4; ++i) {
            // The unsigned cast keeps a byte above 127 from being sign-extended into the shifted
            // value.
            const auto byte = static_cast<unsigned char>(bytes[layout.offset + i]);
            field.value = (field.value << 8) | byte;
            parts.append(QString::number(byte));
        }
        field.text = parts.join(QLatin1Char('.'));
        return field;
    }
    field.value = readLittleEndian(bytes, layout.offset, layout.size);
    if (layout.kind == FieldKind::BitFlags) {
        field.text = QStringLiteral("0x%1").arg(field.value, layout.size * 2, 16, QLatin1Char('0'));
        field.meanings = flagMeanings(QString::fromLatin1(layout.name), field.value);
    } else if (layout.kind == FieldKind::DeviceAddress) {
        field.text = QStringLiteral("0x%1").arg(field.value, layout.size * 2, 16, QLatin1Char('0'));
    } else {
        field.text = QString::number(field.value);
    }
    return field;
}

} // namespace

// Searches linearly, comparing names exactly. It returns the first match or nullptr, and the
// pointer is valid only until `header` changes.
const DecodedField* DecodedImage::field(const char* name) const {
    for (const DecodedField& f : header) {
        if (std::strcmp(f.layout.name, name) == 0)
            return &f;
    }
    return nullptr;
}

// Any other field name yields an empty list.
QStringList flagMeanings(const QString& fieldName, std::uint32_t value) {
    if (fieldName == QLatin1String("Option_Flags"))
        return namedBits(kOptionFlagBits, value, 4);
    if (fieldName == QLatin1String("Serial_Options"))
        return namedBits(kSerialOptionBits, value, 2);
    if (fieldName == QLatin1String("Disabled_Functions"))
        return disabledFunctionBits(value);
    return {};
}

// The length is checked first because every later read uses fixed offsets into `bytes`.
DecodedImage decodeImage(const QByteArray& bytes) {
    if (bytes.size() != kImageSize)
        throw Error(
            QStringLiteral("%1 bytes long; an image is exactly %2 bytes").arg(bytes.size()).arg(kImageSize));

    DecodedImage image;
    for (const HeaderField& layout : headerFields())
        image.header.push_back(decodeField(bytes, layout));

    for (const ByteRange& range : reservedRanges()) {
        for (int at = range.offset; at < range.offset + range.size; ++at) {
            const auto byte = static_cast<std::uint8_t>(bytes[at]);
            if (byte != 0)
                image.reservedNonZero.push_back({at, byte});
        }
    }

    image.storedChecksum = readLittleEndian(bytes, offset::Header_Checksum, 4);
    // The sum is recomputed over the raw bytes, so checksumMatches() compares it with the
    // little-endian word stored at Header_Checksum.
    image.computedChecksum = headerByteSum(reinterpret_cast<const unsigned char*>(bytes.constData()));

    // Entry i starts at kHeaderSize + i * kTableEntrySize. It is kept only when its first eight
    // bytes, tested as two 4-byte words, are not all zero, and `index` keeps its original
    // position.
    for (int i = 0; i < kTableEntryCount; ++i) {
        const int at = kHeaderSize + i * kTableEntrySize;
        DecodedEntry entry;
        entry.index = i;
        entry.DATA_TYPE = static_cast<std::uint8_t>(readLittleEndian(bytes, at + entry_offset::DATA_TYPE, 1));
        entry.TCP_ADD_DEV =
            static_cast<std::uint8_t>(readLittleEndian(bytes, at + entry_offset::TCP_ADD_DEV, 1));
        entry.RTU_ADD_DEV =
            static_cast<std::uint8_t>(readLittleEndian(bytes, at + entry_offset::RTU_ADD_DEV, 1));
        entry.N_POINT = static_cast<std::uint8_t>(readLittleEndian(bytes, at + entry_offset::N_POINT, 1));
        entry.TCP_ADDRESS =
            static_cast<std::uint16_t>(readLittleEndian(bytes, at + entry_offset::TCP_ADDRESS, 2));
        entry.RTU_ADDRESS =
            static_cast<std::uint16_t>(readLittleEndian(bytes, at + entry_offset::RTU_ADDRESS, 2));
        if (readLittleEndian(bytes, at, 4) != 0 || readLittleEndian(bytes, at + 4, 4) != 0)
            image.table.push_back(entry);
    }
    return image;
}

QByteArray readBankFile(const QString& path) {
    // The length is checked before reading, so a huge file or a device never fills the memory.
    const QFileInfo info(path);
    // A directory or other non-regular path is refused here, but a missing path passes both checks
    // and is left to readWholeFile.
    if (info.exists() && !info.isFile())
        throw FileError(path, QStringLiteral("not a bank file: it is not a regular file"));
    if (info.isFile() && info.size() != kImageSize)
        throw FileError(
            path, QStringLiteral("not a bank file: it is %1 bytes long, and a bank file is exactly %2 bytes")
                      .arg(info.size())
                      .arg(kImageSize));
    const QByteArray bytes = readWholeFile(path);
    // Checked again because the file may have changed after QFileInfo looked, or may not have
    // existed then.
    if (bytes.size() != kImageSize)
        throw FileError(
            path, QStringLiteral("not a bank file: it is %1 bytes long, and a bank file is exactly %2 bytes")
                      .arg(bytes.size())
                      .arg(kImageSize));
    return bytes;
}

DecodedImage decodeBankFile(const QString& path) {
    return decodeImage(readBankFile(path));
}

} // namespace zz::image
