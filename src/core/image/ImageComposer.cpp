/*
 * Builds the device image from up to three configuration files. Compose_Image resets the header to
 * its initial values and zeroes the table, then lets each loader override what its file holds,
 * then writes the header and the table as little-endian bytes into one buffer. Each loader returns
 * early when its file is missing, which is why both resets must run first: a missing ParGen.xml
 * leaves the initial values in place, and a missing var.xml leaves the table zero. The header
 * checksum is taken only after every header field has been written. The free functions map a
 * folder to its three files, or read a bank file instead.
 */
#include "core/image/ImageComposer.h"

#include "core/common/Errors.h"
#include "core/common/FileIo.h"
#include "core/common/Paths.h"
#include "core/common/TextRules.h"
#include "core/device/DeviceConstants.h"
#include "core/device/ImageLayout.h"
#include "core/image/ImageDecoder.h"
#include "core/params/ParGenFile.h"
#include "core/tables/EnabledFunctions.h"
#include "core/tables/TableDocument.h"
#include "core/tables/TranslateTableFile.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace zz::image {

namespace {

// Reads one key of General_Parameter as a whole number; a missing element counts as not a number.
std::int32_t keyNumber(const ParGenKeys& keys, const char* key, std::int32_t fallback) {
    const std::optional<QString> value = keys.text(key);
    return value ? wholeNumberOr(*value, fallback) : fallback;
}

// Only the exact text "1" counts; "01", " 1", "true" or a missing key all give false.
bool keyIsOne(const ParGenKeys& keys, const char* key) {
    const std::optional<QString> value = keys.text(key);
    return value && *value == QStringLiteral("1");
}

// Each octet falls back on its own, so an address can mix file values and defaults. The result is
// cut to 8 bits, so 300 becomes 44.
void readAddress(const ParGenKeys& keys, const std::array<const char*, 4>& names,
                 const std::array<std::uint8_t, 4>& defaults, std::array<std::uint8_t, 4>& target) {
    for (std::size_t i = 0; i < 4; ++i)
        target[i] = static_cast<std::uint8_t>(keyNumber(keys, names[i], defaults[i]));
}

// An attribute of a var.xml row: absent leaves 0, present but not a number takes the default.
std::int32_t rowAttribute(const TableFileNode& row, int column, std::int32_t fallback) {
    if (!row.isElement)
        return 0;
    // Column numbers are one-based, while attributes is indexed from zero.
    const std::optional<QString>& value = row.attributes[column - 1];
    return value ? wholeNumberOr(*value, fallback) : 0;
}

// Nothing here grows the buffer; it must already reach position + count, which Serialise_Header
// ensures by resizing first.
void putBytes(QByteArray& buffer, int position, const std::uint8_t* bytes, std::size_t count) {
    std::copy(bytes, bytes + count, buffer.begin() + position);
}

template <std::size_t N>
void putBytes(QByteArray& buffer, int position, const std::array<std::uint8_t, N>& bytes) {
    putBytes(buffer, position, bytes.data(), N);
}

} // namespace

ImageComposer::ImageComposer(ImageSources sources)
    : m_sources(std::move(sources)) {}

// The order matters: both resets run before the loaders, and Disabled_Functions, Table_Address and
// Table_Row_Count are set before Serialise_Header, because the checksum covers them.
QByteArray ImageComposer::Compose_Image() {
    Init_Header();
    Clear_Table();
    Load_General_Parameter();
    m_header.Disabled_Functions = Load_Disabled_Functions();
    m_header.Table_Address = kTableAddress;
    m_header.Table_Row_Count = Load_Translate_Table();

    QByteArray buffer;
    buffer.reserve(kImageSize);
    int position = 0;
    position = Serialise_Header(buffer, position);
    position = Serialise_Table(buffer, position);
    // The buffer starts empty and is grown by each serialiser, so it ends exactly at the position
    // after the table.
    buffer.truncate(position);
    return buffer;
}

// Sets the values an image keeps when ParGen.xml is missing. Fixed_Port stays 0 and Update_Port is
// 10000; ImageConsistency uses exactly this pair to recognise such an image. Serial_Time_Out stays
// 0 here, unlike the default of 1000 used when the file is read.
void ImageComposer::Init_Header() {
    m_header = Image_Header{};
    m_header.Fixed_Rate = kFixedRate;
    m_header.Serial_Baud_Rate = 9600;
    m_header.Serial_Data_Bits = 8;
    m_header.IP_Address = {192, 168, 2, 205};
    m_header.Subnet_Mask = {255, 255, 255, 0};
    m_header.Gateway = {255, 255, 255, 255};
    m_header.Update_Port = 10000;
    m_header.TCP_Port = 10001;
    m_header.TCP_Port_Copy = 10001;
    m_header.Baud_Rate_Copy = 9600;
    m_header.Data_Bits_Copy = 8;
}

// Zeroing every entry means the rows past Table_Row_Count are zero, as checkTable requires.
void ImageComposer::Clear_Table() {
    m_table.fill(Image_Entry{});
}

void ImageComposer::Load_General_Parameter() {
    // With no document the header keeps the values from Init_Header, including the ports that mark
    // an image composed without ParGen.xml.
    const std::optional<ParGenDocument> document = readParGenDocument(m_sources.parGenFile);
    if (!document)
        return;
    // Found by name: a declaration or comment before it does not hide it. A missing root makes
    // every key missing, so every default applies.
    const ParGenKeys& root = document->byName;
    Image_Header& h = m_header;

    readAddress(root, pargen::TCP_IP, {192, 168, 2, 205}, h.IP_Address);
    readAddress(root, pargen::TCP_SUB, {255, 255, 255, 0}, h.Subnet_Mask);
    readAddress(root, pargen::TCP_GAT, {192, 168, 2, 1}, h.Gateway);
    // 255.255.255.255 tells the device there is no gateway.
    if (keyNumber(root, pargen::EN_Gateway, -1) != 1)
        h.Gateway = {255, 255, 255, 255};

    h.TCP_Port = static_cast<std::uint16_t>(keyNumber(root, pargen::TCP_PORT, 502));
    h.TCP_Port_Copy = h.TCP_Port;

    // These two values are what composedWithParGen looks for, so they must be set whenever the
    // file was read.
    h.Update_Port = kUpdatePortWithParGen;
    h.Fixed_Port = kFixedPortWithParGen;

    // The value is cut to 8 bits before the range check: -1 becomes 255, which is out of the table
    // and gives kFallbackSerialSpeed, and 263 becomes 7.
    const auto baudIndex = static_cast<std::uint8_t>(keyNumber(root, pargen::BAUD, 7));
    h.Serial_Baud_Rate = baudIndex < kSerialSpeeds.size() ? kSerialSpeeds[baudIndex] : kFallbackSerialSpeed;
    h.Baud_Rate_Copy = h.Serial_Baud_Rate;

    // The file codes odd parity as 3; the device wants 1.
    switch (static_cast<std::uint8_t>(keyNumber(root, pargen::PARITY, 0))) {
    case 2:
        h.Serial_Parity = 2;
        break;
    case 3:
        h.Serial_Parity = 1;
        break;
    // Every other value, including 1 and text that is not a number (fallback 0), gives no parity.
    default:
        h.Serial_Parity = 0;
        break;
    }
    h.Parity_Copy = h.Serial_Parity;

    // Only DATABITS 1 selects 7 data bits; anything else, a missing key included, gives 8.
    h.Serial_Data_Bits = static_cast<std::uint8_t>(keyNumber(root, pargen::DATABITS, 0)) == 1 ? 7 : 8;
    h.Data_Bits_Copy = h.Serial_Data_Bits;

    // Traced: StopBit_RS485 1 becomes 2; with parity 2 and 8 data bits, the next step sets it to
    // 0. Values other than 1 pass unchanged unless that rule applies.
    std::int32_t stopBits = keyNumber(root, pargen::StopBit_RS485, 0);
    if (stopBits == 1)
        stopBits = 2;
    // Eight data bits with parity keep one stop bit.
    if (h.Serial_Parity != 0 && h.Serial_Data_Bits == 8 && stopBits != 0)
        stopBits = 0;
    h.Serial_Stop_Bits = static_cast<std::uint32_t>(stopBits);
    h.Stop_Bits_Copy = h.Serial_Stop_Bits;

    h.Reserved_24 = 0;
    h.Reserved_28 = 0;

    // A missing key or text that is not a number gives 1000.
    h.Serial_Time_Out = static_cast<std::uint32_t>(keyNumber(root, pargen::TIME_OUT, 1000));
    h.Serial_Time_Between_Byte = static_cast<std::uint32_t>(keyNumber(root, pargen::Time_Between_Byte, 0));

    // Files written before the enable flag existed carry only the delay itself.
    const std::optional<QString> delayEnabled = root.text(pargen::Enable_Delay_From_Last_Byte);
    // The delay is used when the enable flag is absent or exactly "1"; any other flag value writes
    // 0.
    h.Serial_Delay_From_Last_Byte =
        !delayEnabled || *delayEnabled == QStringLiteral("1")
            ? static_cast<std::uint32_t>(keyNumber(root, pargen::Delay_From_Last_Byte, 0))
            : 0;

    // Both flag words are rebuilt from zero, so nothing of Init_Header or of an earlier run
    // survives.
    h.Option_Flags = 0;
    h.Serial_Options = 0;
    if (keyIsOne(root, pargen::Modbus_Filter))
        h.Serial_Options |= kSerialOptionModbusFilter;
    if (keyIsOne(root, pargen::SEL_SER))
        h.Serial_Options |= kSerialOptionRs232;
    if (keyIsOne(root, pargen::MODE))
        h.Option_Flags |= kOptionNatMode;
    if (keyIsOne(root, pargen::UDP_Port))
        h.Option_Flags |= kOptionUdpPort;
    if (keyIsOne(root, pargen::Enable_AA55))
        h.Option_Flags |= kOptionEnableAA55;
    if (keyIsOne(root, pargen::Cancel_AA55))
        h.Option_Flags |= kOptionCancelAA55;
    // This bit is on by default and cleared only when NoFrame_RTU_Timeout is exactly "1".
    h.Option_Flags |= kOptionFrameOnRtuTimeout;
    if (keyIsOne(root, pargen::NoFrame_RTU_Timeout))
        h.Option_Flags &= static_cast<std::uint16_t>(~kOptionFrameOnRtuTimeout);
}

std::uint32_t ImageComposer::Load_Disabled_Functions() {
    const QString& path = m_sources.enableFunctionsFile;
    // With no file the mask is 0, so no function is disabled.
    const std::optional<TableDocument> document = readEnabledFunctionsDocument(path);
    if (!document)
        return 0;

    std::uint32_t mask = 0;
    for (const TableFileNode& row : document->nodes) {
        // Comments and layout between the rows carry no setting.
        if (!row.isElement)
            continue;
        const std::optional<QString>& funNum = row.attributes[0];
        const std::optional<QString>& enabled = row.attributes[1];
        // When both attributes are missing, the message names FunNum.
        if (!funNum || !enabled) {
            const QString problem = QStringLiteral("the row at line %1 has no attribute %2")
                                        .arg(row.line)
                                        .arg(QString::fromLatin1(funNum ? enabled_functions::Enabled
                                                                        : enabled_functions::FunNum));
            throw FileError(path, problem);
        }
        // A FunNum that is not a number becomes 0. Only an Enabled of exactly "N" disables a
        // function, and only when the code is known; "n" or "Y" leaves it enabled.
        const std::int32_t code = wholeNumberOr(*funNum, 0);
        if (*enabled == QStringLiteral("N") && isKnownFunctionCode(code))
            mask |= disabledFunctionBit(code);
    }
    return mask;
}

std::uint32_t ImageComposer::Load_Translate_Table() {
    const std::optional<TableDocument> document =
        readTableDocument(m_sources.translateTableFile, kTranslateTableAttributes, kMaxTableRows);
    if (!document)
        return 0;

    int count = 0;
    for (const TableFileNode& row : document->nodes) {
        // The cap is applied again here, so m_table is never indexed past its end whatever the
        // reader returns.
        if (count == kMaxTableRows)
            break;
        // A node that is not an element has no attributes and leaves its entry zero.
        Image_Entry& entry = m_table[static_cast<std::size_t>(count++)];
        // The fallbacks (3, 0, 1, 1, 0, 0) apply only to text that is not a number; an absent
        // attribute gives 0. Values are cut to the field width, so 256 becomes 0 in a byte field.
        entry.DATA_TYPE = static_cast<std::uint8_t>(rowAttribute(row, ColDataType, 3));
        entry.TCP_ADD_DEV = static_cast<std::uint8_t>(rowAttribute(row, ColSlaveIdTcp, 0));
        entry.RTU_ADD_DEV = static_cast<std::uint8_t>(rowAttribute(row, ColSlaveId, 1));
        entry.N_POINT = static_cast<std::uint8_t>(rowAttribute(row, ColNPoint, 1));
        entry.TCP_ADDRESS = static_cast<std::uint16_t>(rowAttribute(row, ColAddressTcp, 0));
        entry.RTU_ADDRESS = static_cast<std::uint16_t>(rowAttribute(row, ColAddress, 0));
    }
    return static_cast<std::uint32_t>(count);
}

int ImageComposer::Serialise_Header(QByteArray& buffer, int position) const {
    if (buffer.size() < position + kHeaderSize)
        buffer.resize(position + kHeaderSize);
    const Image_Header& h = m_header;
    const auto put = [&](int offset, int size, std::uint32_t value) {
        writeLittleEndian(buffer, position + offset, size, value);
    };
    // The whole header area is zeroed first, so the gap and any byte no field covers are zero even
    // in a reused buffer.
    std::fill(buffer.begin() + position, buffer.begin() + position + kHeaderSize, '\0');

    put(offset::Fixed_Rate, 4, h.Fixed_Rate);
    putBytes(buffer, position + offset::Reserved_4, h.Reserved_4);
    put(offset::Serial_Baud_Rate, 4, h.Serial_Baud_Rate);
    put(offset::Serial_Data_Bits, 2, h.Serial_Data_Bits);
    put(offset::Serial_Parity, 2, h.Serial_Parity);
    put(offset::Serial_Stop_Bits, 4, h.Serial_Stop_Bits);
    put(offset::Reserved_24, 4, h.Reserved_24);
    put(offset::Reserved_28, 4, h.Reserved_28);
    put(offset::Serial_Time_Out, 4, h.Serial_Time_Out);
    put(offset::Serial_Delay_From_Last_Byte, 4, h.Serial_Delay_From_Last_Byte);
    putBytes(buffer, position + offset::IP_Address, h.IP_Address);
    putBytes(buffer, position + offset::Subnet_Mask, h.Subnet_Mask);
    putBytes(buffer, position + offset::Gateway, h.Gateway);
    put(offset::Update_Port, 2, h.Update_Port);
    put(offset::TCP_Port, 2, h.TCP_Port);
    put(offset::TCP_Port_Copy, 2, h.TCP_Port_Copy);
    put(offset::Option_Flags, 2, h.Option_Flags);
    put(offset::Baud_Rate_Copy, 4, h.Baud_Rate_Copy);
    put(offset::Data_Bits_Copy, 2, h.Data_Bits_Copy);
    put(offset::Parity_Copy, 2, h.Parity_Copy);
    put(offset::Stop_Bits_Copy, 4, h.Stop_Bits_Copy);
    putBytes(buffer, position + offset::Reserved_72, h.Reserved_72);
    put(offset::Serial_Options, 1, h.Serial_Options);
    putBytes(buffer, position + offset::Reserved_98, h.Reserved_98);
    put(offset::Fixed_Port, 2, h.Fixed_Port);
    putBytes(buffer, position + offset::Reserved_106, h.Reserved_106);
    put(offset::Table_Row_Count, 4, h.Table_Row_Count);
    put(offset::Table_Address, 4, h.Table_Address);
    putBytes(buffer, position + offset::Reserved_572, h.Reserved_572);
    put(offset::Disabled_Functions, 4, h.Disabled_Functions);
    put(offset::Serial_Time_Between_Byte, 4, h.Serial_Time_Between_Byte);
    // offset::HeldFieldsEnd up to Reserved_Tail is the gap, left zero above.
    putBytes(buffer, position + offset::Reserved_Tail, h.Reserved_Tail);
    put(offset::Reserved_2040, 4, h.Reserved_2040);

    // The sum is taken over the bytes as written, so it must stay the last write; any field
    // written after it would not be covered.
    const auto* header = reinterpret_cast<const unsigned char*>(buffer.constData()) + position;
    put(offset::Header_Checksum, 4, headerByteSum(header));
    return position + kHeaderSize;
}

int ImageComposer::Serialise_Table(QByteArray& buffer, int position) const {
    if (buffer.size() < position + kTableSize)
        buffer.resize(position + kTableSize);
    // Every entry is written, the zero ones too, so the whole table area is set.
    for (std::size_t i = 0; i < m_table.size(); ++i) {
        const Image_Entry& e = m_table[i];
        const int at = position + static_cast<int>(i) * kTableEntrySize;
        writeLittleEndian(buffer, at + entry_offset::DATA_TYPE, 1, e.DATA_TYPE);
        writeLittleEndian(buffer, at + entry_offset::TCP_ADD_DEV, 1, e.TCP_ADD_DEV);
        writeLittleEndian(buffer, at + entry_offset::RTU_ADD_DEV, 1, e.RTU_ADD_DEV);
        writeLittleEndian(buffer, at + entry_offset::N_POINT, 1, e.N_POINT);
        writeLittleEndian(buffer, at + entry_offset::TCP_ADDRESS, 2, e.TCP_ADDRESS);
        writeLittleEndian(buffer, at + entry_offset::RTU_ADDRESS, 2, e.RTU_ADDRESS);
    }
    return position + kTableSize;
}

// A fresh composer per call, so no state is shared between images.
QByteArray Compose_Image(const ImageSources& sources) {
    return ImageComposer(sources).Compose_Image();
}

ImageSources sourcesOfConfiguration(const QString& configDir) {
    return {joinPath(configDir, kParGenFileName), joinPath(configDir, kEnabledFunctionsFileName),
            joinPath(configDir, kTranslateTableFileName)};
}

// A folder is composed in memory and nothing is written; any other path is read as a bank file.
QByteArray imageOfBankFileOrConfiguration(const QString& path) {
    if (QFileInfo(path).isDir())
        return Compose_Image(sourcesOfConfiguration(path));
    return readBankFile(path);
}

} // namespace zz::image
