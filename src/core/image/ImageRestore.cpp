/*
 * Rebuilds the configuration files an image was composed from and writes them. analyseForRestore
 * first takes imageInconsistencies and, if any exist, returns them as refusals. Otherwise it
 * rebuilds the general parameters only when composedWithParGen holds, the function list only when
 * a function bit is set, and the table rows up to the stored row count, noting each default taken.
 * refusedValues then names the values the dialogs' checks reject, and writeRestoredConfiguration
 * writes or removes all three files through one FileSet commit.
 */
#include "core/image/ImageRestore.h"

#include "core/common/Errors.h"
#include "core/common/FileSet.h"
#include "core/device/DeviceConstants.h"
#include "core/device/ImageLayout.h"
#include "core/image/ImageConsistency.h"
#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"
#include "core/params/ParGenFile.h"
#include "core/params/ParameterChecks.h"
#include "core/tables/TranslateTableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace zz::image {

namespace {

QString number(std::uint32_t value) {
    return QString::number(value);
}

// Time values are read back as signed 32-bit whole numbers.
QString signedNumber(std::uint32_t value) {
    return QString::number(static_cast<std::int32_t>(value));
}

// Read unsigned, so a byte of 200 gives "200" rather than a negative number.
QString byteText(const QByteArray& image, int at) {
    return QString::number(static_cast<unsigned char>(image[at]));
}

// The values of a header composed from ParGen.xml, as the dialog reads the file that gives them.
GeneralParameters parametersOf(const QByteArray& image, ParGenElementTexts& asHeld, QStringList& defaults) {
    GeneralParameters p;
    const auto read = [&image](int at, int size) {
        return readLittleEndian(image, at, size);
    };
    // Every boolean below is one bit of these two fields: Option_Flags is read as 2 bytes and
    // Serial_Options as 1.
    const std::uint32_t flags = read(offset::Option_Flags, 2);
    const std::uint32_t serialOptions = read(offset::Serial_Options, 1);

    p.operationMode = (flags & kOptionNatMode) ? kNatMode : kRoutingMode;
    for (int i = 0; i < 4; ++i) {
        p.ipAddress[static_cast<size_t>(i)] = byteText(image, offset::IP_Address + i);
        p.subnetMask[static_cast<size_t>(i)] = byteText(image, offset::Subnet_Mask + i);
    }
    // 255.255.255.255 is how the image says that no gateway is in use; the address is then lost.
    if (read(offset::Gateway, 4) == 0xFFFFFFFFu) {
        p.gatewayEnabled = false;
        // The address bytes are not read back, so p.gateway keeps its default, which this line
        // reports.
        defaults.append(QStringLiteral("ParGen.xml: TCP_GAT1 to TCP_GAT4 = %1 (no gateway in use)")
                            .arg(QStringList(p.gateway.begin(), p.gateway.end()).join(QLatin1Char('.'))));
    } else {
        p.gatewayEnabled = true;
        for (int i = 0; i < 4; ++i)
            p.gateway[static_cast<size_t>(i)] = byteText(image, offset::Gateway + i);
    }
    p.port = number(read(offset::TCP_Port, 2));
    p.udpPort = (flags & kOptionUdpPort) != 0;
    p.specialCommand = (flags & kOptionEnableAA55) != 0;
    p.cancelFirstTwoBytes = (flags & kOptionCancelAA55) != 0;
    // Inverted: a set bit means a frame is sent, so the parameter is true when the bit is clear.
    p.noTcpFrameOnTimeout = (flags & kOptionFrameOnRtuTimeout) == 0;
    p.serialInterface = (serialOptions & kSerialOptionRs232) ? kSerialRs232 : kSerialRs485;
    p.modbusFilter = (serialOptions & kSerialOptionModbusFilter) != 0;

    const std::span<const std::uint32_t> speeds = kSerialSpeeds;
    // The position of the stored speed in kSerialSpeeds becomes baudRate; a speed found third
    // gives 2.
    const auto speed = std::find(speeds.begin(), speeds.end(), read(offset::Serial_Baud_Rate, 4));
    p.baudRate = static_cast<int>(speed - speeds.begin());
    const std::uint32_t parity = read(offset::Serial_Parity, 2);
    // A stored 1 gives odd parity and 2 gives even; any other value gives none. A stored 7 gives
    // seven data bits, and anything else eight.
    p.parity = parity == 1 ? kParityOdd : parity == 2 ? kParityEven : kParityNone;
    p.dataBits = read(offset::Serial_Data_Bits, 2) == 7 ? kSevenDataBits : kEightDataBits;

    // The dialog writes a stop-bit position: 0 (one), 1 (two, composed as 2) or none (-1). Any
    // other value is composed as it stands, and read back as a position outside the list.
    const std::uint32_t stopBits = read(offset::Serial_Stop_Bits, 4);
    if (stopBits == 0)
        p.stopBits = kOneStopBit;
    else if (stopBits == 2)
        p.stopBits = kTwoStopBits;
    else
        p.stopBits = static_cast<std::int32_t>(stopBits);
    // A value outside the list is also kept as text under StopBit_RS485, so that parGenBytes can
    // write it and refusedValues can report it. For example, a stored 5 is kept as "5".
    if (p.stopBits != kNoSelection && (p.stopBits < 0 || p.stopBits >= kStopBitItems.size()))
        asHeld.append({QStringLiteral("StopBit_RS485"), QString::number(p.stopBits)});

    // signedNumber makes a stored 0xFFFFFFFF read back as -1 instead of 4294967295.
    p.timeOut = signedNumber(read(offset::Serial_Time_Out, 4));
    p.timeBetweenBytes = signedNumber(read(offset::Serial_Time_Between_Byte, 4));
    // The dialog switches the idle time on exactly when it is above 0; a negative one needs the
    // switch on all the same.
    const auto idle = static_cast<std::int32_t>(read(offset::Serial_Delay_From_Last_Byte, 4));
    p.idleTime = QString::number(idle);
    if (idle < 0)
        asHeld.append({QStringLiteral("Enable_Delay_From_Last_Byte"), QStringLiteral("1")});

    // These values are not in the image, so p keeps its defaults; the SSID and protection type
    // lines show those defaults.
    defaults.append(QStringLiteral("ParGen.xml: Fast_Boot = 0"));
    defaults.append(QStringLiteral("ParGen.xml: SSID = %1").arg(p.ssid));
    defaults.append(QStringLiteral("ParGen.xml: Password = (empty)"));
    defaults.append(QStringLiteral("ParGen.xml: Protection_Type = %1").arg(p.protectionType));
    return p;
}

QVector<TranslateRow> rowsOf(const QByteArray& image) {
    // The stored count is capped at kMaxTableRows, which bounds the loop.
    const std::uint32_t count =
        std::min<std::uint32_t>(readLittleEndian(image, offset::Table_Row_Count, 4), kMaxTableRows);
    QVector<TranslateRow> rows;
    rows.reserve(static_cast<qsizetype>(count));
    for (int i = 0; i < static_cast<int>(count); ++i) {
        const int at = kHeaderSize + i * kTableEntrySize;
        // A code outside 1 to 4 stays a number, which var.xml takes as it is.
        const std::uint32_t dataType = readLittleEndian(image, at + entry_offset::DATA_TYPE, 1);
        // A code dataTypeTextOfCode does not name comes back empty, so the cell gets the number;
        // code 7 gives "7".
        const QString typeText = dataTypeTextOfCode(static_cast<int>(dataType));
        TranslateRow row;
        row.cell(ColDataType) = typeText.isEmpty() ? number(dataType) : typeText;
        row.cell(ColSlaveIdTcp) = number(readLittleEndian(image, at + entry_offset::TCP_ADD_DEV, 1));
        row.cell(ColAddressTcp) = number(readLittleEndian(image, at + entry_offset::TCP_ADDRESS, 2));
        row.cell(ColSlaveId) = number(readLittleEndian(image, at + entry_offset::RTU_ADD_DEV, 1));
        row.cell(ColAddress) = number(readLittleEndian(image, at + entry_offset::RTU_ADDRESS, 2));
        row.cell(ColNPoint) = number(readLittleEndian(image, at + entry_offset::N_POINT, 1));
        rows.append(row);
    }
    return rows;
}

// Returns nullopt when no bit of Disabled_Functions is set, and the function file is then removed
// on writing. Otherwise every position whose code's bit is set gets "N". A set bit whose code
// codeAt gives for no position leaves no mark.
std::optional<EnabledFunctionList> functionsOf(const QByteArray& image) {
    const std::uint32_t disabled = readLittleEndian(image, offset::Disabled_Functions, 4);
    if (disabled == 0)
        return std::nullopt;
    EnabledFunctionList list;
    for (int position = 0; position < kFunctionCount; ++position) {
        if (disabled & (std::uint32_t{1} << EnabledFunctionList::codeAt(position)))
            list.at(position).enabled = QStringLiteral("N");
    }
    return list;
}

} // namespace

RestoreAnalysis analyseForRestore(const QByteArray& image) {
    RestoreAnalysis analysis;
    // The function returns with refusals set and configuration empty, so the two are never both
    // filled.
    analysis.refusals = imageInconsistencies(image);
    if (!analysis.refusals.isEmpty())
        return analysis;

    RestoredConfiguration configuration;
    if (composedWithParGen(image))
        configuration.parameters =
            parametersOf(image, configuration.parGenAsHeld, configuration.defaultsTaken);
    configuration.functions = functionsOf(image);
    if (configuration.functions)
        configuration.defaultsTaken.append(
            QStringLiteral("EnableFunctions.xml: Mnemonic of every row = (empty)"));
    // Rows are always set, even when empty; the MNEMONIC default is reported only when at least
    // one row exists.
    configuration.rows = rowsOf(image);
    if (!configuration.rows.isEmpty())
        configuration.defaultsTaken.append(QStringLiteral("var.xml: MNEMONIC of every row = (empty)"));
    analysis.configuration = std::move(configuration);
    return analysis;
}

// Each failing check of the parameters becomes a line prefixed by kParGenFileName with its text
// from `texts`. Then comes the held StopBit_RS485 value, if any. Rows are loaded into a
// TranslateTable so its per-row failure messages can be listed.
QStringList refusedValues(const RestoredConfiguration& configuration, const TextTable& texts) {
    QStringList lines;
    if (const std::optional<GeneralParameters>& p = configuration.parameters) {
        for (const int index : failingChecks(*p))
            lines.append(kParGenFileName + QStringLiteral(": ") + texts[index]);
        const auto stopBits =
            std::find_if(configuration.parGenAsHeld.begin(), configuration.parGenAsHeld.end(),
                         [](const auto& e) { return e.first == QStringLiteral("StopBit_RS485"); });
        if (stopBits != configuration.parGenAsHeld.end())
            lines.append(kParGenFileName + QStringLiteral(": ") +
                         texts[added::RestoredStopBitsOutsideList].arg(stopBits->second));
    }
    TranslateTable table;
    table.assign(configuration.rows);
    for (const RowFailure& failure : table.allFailures())
        lines.append(kTranslateTableFileName + QStringLiteral(": ") + failure.message(texts));
    return lines;
}

QStringList restoredFileNames() {
    return {kParGenFileName, kEnabledFunctionsFileName, kTranslateTableFileName};
}

QStringList existingRestoredFiles(const QString& configDir) {
    QStringList existing;
    for (const QString& name : restoredFileNames()) {
        const QFileInfo info(QDir(configDir).filePath(name));
        // isSymLink is also tested because exists() is false for a link whose target is missing,
        // and such a name is still in the way.
        if (info.exists() || info.isSymLink())
            existing.append(name);
    }
    return existing;
}

void writeRestoredConfiguration(const RestoredConfiguration& configuration, const QString& configDir) {
    if (!QDir().mkpath(configDir))
        throw FileError(configDir, QStringLiteral("the configuration folder cannot be created"));
    const QDir dir(configDir);
    const QString parGen = dir.filePath(kParGenFileName);
    const QString functions = dir.filePath(kEnabledFunctionsFileName);
    const QString varXml = dir.filePath(kTranslateTableFileName);
    // All three change together or none does: a folder of old and new files would compose
    // another image than either.
    FileSet files(configDir);
    // ParGen.xml and EnableFunctions.xml are removed when the image shows they were not read.
    // var.xml is always written, holding no rows when the count is 0.
    if (configuration.parameters)
        files.write(parGen, parGenBytes(*configuration.parameters, configuration.parGenAsHeld));
    else
        files.remove(parGen);
    if (configuration.functions)
        files.write(functions, enabledFunctionsFileBytes(*configuration.functions, functions));
    else
        files.remove(functions);
    TranslateTable table;
    table.assign(configuration.rows);
    files.write(varXml, translateTableFileBytes(table, varXml));
    files.commit();
}

} // namespace zz::image
