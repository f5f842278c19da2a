/*
 * Converts between ParGen.xml and GeneralParameters. parametersFromKeys maps the element texts
 * that ParGenDocument reads onto the dialog's fields, and parGenBytes writes those fields as a
 * fresh document. When reading, a missing or unusable element keeps the field's default and list
 * positions are taken as they stand. When writing, a position outside its list becomes -1.
 * readParGenForDialog turns read errors and a misplaced root into a failure text and a request to
 * keep the broken file, which writeParGen passes to replaceKeepingBrokenFile.
 */
#include "core/params/ParGenFile.h"

#include "core/common/BrokenFileKeeper.h"
#include "core/common/Errors.h"
#include "core/common/FileIo.h"
#include "core/common/TextRules.h"
#include "core/common/Xml.h"
#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace zz {

namespace {

// Appended after the root element, so each saved file starts with General_Parameter and reads back
// with beginsWithoutItsElement false.
const QString kVersionComment = QStringLiteral("SW_VERSION = 1.002");

// Reads the keys of one parameter element; each one missing or unusable keeps its default.
class ElementReader {
public:
    explicit ElementReader(const ParGenKeys& keys)
        : m_keys(keys) {}

    // A present element replaces the field even when its text is empty; only an absent element
    // keeps the default.
    void text(const char* name, QString& field) const {
        if (const std::optional<QString> value = m_keys.text(name))
            field = *value;
    }

    // Nothing when the element is missing or its text is not a whole number.
    std::optional<std::int32_t> number(const char* name) const {
        const std::optional<QString> value = m_keys.text(name);
        if (!value)
            return std::nullopt;
        return toWholeNumber(*value);
    }

    // Only exactly 1 checks the box; 0, 2, a missing element or a non-number all clear it.
    void checkBox(const char* name, bool& field) const { field = number(name) == 1; }

    // A missing or non-numeric element gives the fallback; any number, even -5 or 40, is kept as
    // it stands.
    void position(const char* name, int& field, int fallback) const {
        field = number(name).value_or(fallback);
    }

private:
    const ParGenKeys& m_keys;
};

// The file's codes differ from list positions: code 2 is EVEN (position 2) and code 3 is ODD
// (position 1). Any other code, or none, gives NONE.
int parityFromCode(std::optional<std::int32_t> code) {
    if (code == 2)
        return kParityEven;
    if (code == 3)
        return kParityOdd;
    return kParityNone;
}

QString parityCode(int position) {
    switch (position) {
    case kParityOdd:
        return QStringLiteral("3");
    case kParityEven:
        return QStringLiteral("2");
    default:
        return QStringLiteral("0");
    }
}

// A position outside its list is no selection, as the dialog's list would show it.
QString positionText(int position, qsizetype listSize) {
    // For example, stop-bits position 2 checked against the two-item list is written as "-1".
    if (position < 0 || position >= listSize)
        return QString::number(kNoSelection);
    return QString::number(position);
}

QString flagText(bool checked) {
    return checked ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

GeneralParameters parametersFromKeys(const ParGenKeys& keys) {
    GeneralParameters values;
    const ElementReader read(keys);

    // Only MODE 1 gives NAT, and any other value or a missing element gives routing, so MODE,
    // unlike the other positions, is not kept as it stands.
    values.operationMode = read.number(pargen::MODE) == 1 ? kNatMode : kRoutingMode;
    for (int i = 0; i < 4; ++i)
        read.text(pargen::TCP_IP[i], values.ipAddress[i]);
    for (int i = 0; i < 4; ++i)
        read.text(pargen::TCP_SUB[i], values.subnetMask[i]);
    for (int i = 0; i < 4; ++i)
        read.text(pargen::TCP_GAT[i], values.gateway[i]);
    read.text(pargen::TCP_PORT, values.port);
    read.checkBox(pargen::EN_Gateway, values.gatewayEnabled);
    read.checkBox(pargen::UDP_Port, values.udpPort);
    read.checkBox(pargen::Enable_AA55, values.specialCommand);
    read.checkBox(pargen::Cancel_AA55, values.cancelFirstTwoBytes);
    read.checkBox(pargen::NoFrame_RTU_Timeout, values.noTcpFrameOnTimeout);
    read.checkBox(pargen::Fast_Boot, values.fastStartUp);
    read.text(pargen::SSID, values.ssid);
    read.text(pargen::Password, values.password);
    read.position(pargen::Protection_Type, values.protectionType, 0);
    // A file value of 0 means RS485 and any other number means RS232; a missing or non-numeric
    // element leaves the default, RS485.
    if (const std::optional<std::int32_t> serial = read.number(pargen::SEL_SER))
        values.serialInterface = *serial == 0 ? kSerialRs485 : kSerialRs232;
    read.position(pargen::BAUD, values.baudRate, kBaud115200);
    values.parity = parityFromCode(read.number(pargen::PARITY));
    read.position(pargen::DATABITS, values.dataBits, kEightDataBits);
    read.text(pargen::TIME_OUT, values.timeOut);
    read.position(pargen::StopBit_RS485, values.stopBits, kOneStopBit);
    read.text(pargen::Delay_From_Last_Byte, values.idleTime);
    // A switched-off idle time shows as "0" whatever the time element holds.
    if (read.number(pargen::Enable_Delay_From_Last_Byte) == 0)
        values.idleTime = QStringLiteral("0");
    read.text(pargen::Time_Between_Byte, values.timeBetweenBytes);
    read.checkBox(pargen::Modbus_Filter, values.modbusFilter);
    return values;
}

// A missing file gives the defaults, while the FileError and XmlParseError thrown by
// readParGenDocument pass on to the caller.
GeneralParameters readParGen(const QString& path) {
    const std::optional<ParGenDocument> document = readParGenDocument(path);
    return document ? parametersFromKeys(document->firstNode) : GeneralParameters{};
}

bool readTranslateTableFlag(const QString& parGenFile) {
    // A directory or missing path gives false here without any read; readParGenDocument itself
    // rules out only a missing path.
    if (!QFileInfo(parGenFile).isFile())
        return false;
    const std::optional<ParGenDocument> document = readParGenDocument(parGenFile);
    const std::optional<QString> mode = document ? document->firstNode.text(pargen::MODE) : std::nullopt;
    return mode && wholeNumberOr(*mode, -1) == 1;
}

ParGenReading readParGenForDialog(const QString& path) {
    ParGenReading reading;
    // Errors are caught rather than passed on, so the caller still receives default values, with
    // the message in failure.
    try {
        const std::optional<ParGenDocument> document = readParGenDocument(path);
        if (!document)
            return reading;
        reading.values = parametersFromKeys(document->firstNode);
        // The values are still taken from the first node, but the path becomes the failure text,
        // and rootNotFirst picks the root-position message in readFailureText.
        if (document->beginsWithoutItsElement) {
            reading.failure = QDir::toNativeSeparators(path);
            reading.keepBrokenFile = true;
            reading.rootNotFirst = true;
        }
    } catch (const Error& e) {
        // Broken, too large or unreadable: whatever it holds is kept before it is replaced.
        reading.failure = e.message();
        reading.keepBrokenFile = true;
    }
    return reading;
}

QString readFailureText(const TextTable& texts, const ParGenReading& reading) {
    const int index = reading.rootNotFirst ? added::ParGenRootNotFirst : added::ParGenNotWellFormed;
    return texts[index] + reading.failure;
}

QString saveFailureText(const TextTable& texts, const QString& errorMessage) {
    return texts[added::ParGenNotSaved] + errorMessage;
}

// Builds a new document from the fields alone; any element of the replaced file that is not
// written below is not carried over.
QByteArray parGenBytes(const GeneralParameters& values, const ParGenElementTexts& asHeld) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(pargen::General_Parameter);
    xml::appendComment(doc, kVersionComment);

    // An element named in asHeld is written with the held text instead of the field's value, and
    // the first matching pair wins.
    const auto add = [&root, &asHeld](const char* name, const QString& value) {
        const auto held = std::find_if(asHeld.begin(), asHeld.end(), [name](const auto& element) {
            return element.first == QLatin1String(name);
        });
        xml::appendTextElement(root, name, held == asHeld.end() ? value : held->second);
    };
    add(pargen::MODE, positionText(values.operationMode, kOperationModeTextIndices.size()));
    for (int i = 0; i < 4; ++i)
        add(pargen::TCP_IP[i], values.ipAddress[i]);
    for (int i = 0; i < 4; ++i)
        add(pargen::TCP_SUB[i], values.subnetMask[i]);
    for (int i = 0; i < 4; ++i)
        add(pargen::TCP_GAT[i], values.gateway[i]);
    add(pargen::TCP_PORT, values.port);
    add(pargen::EN_Gateway, flagText(values.gatewayEnabled));
    add(pargen::UDP_Port, flagText(values.udpPort));
    add(pargen::Enable_AA55, flagText(values.specialCommand));
    add(pargen::Cancel_AA55, flagText(values.cancelFirstTwoBytes));
    add(pargen::NoFrame_RTU_Timeout, flagText(values.noTcpFrameOnTimeout));
    add(pargen::Fast_Boot, flagText(values.fastStartUp));
    add(pargen::SSID, values.ssid);
    add(pargen::Password, values.password);
    add(pargen::Protection_Type, positionText(values.protectionType, kProtectionTypeTextIndices.size()));
    // Any serial position other than RS485, including -1, is written as 1, which the reader takes
    // as RS232.
    add(pargen::SEL_SER, values.serialInterface == kSerialRs485 ? QStringLiteral("0") : QStringLiteral("1"));
    add(pargen::BAUD, positionText(values.baudRate, kBaudRateItems.size()));
    add(pargen::PARITY, parityCode(values.parity));
    add(pargen::DATABITS, positionText(values.dataBits, kDataBitItems.size()));
    add(pargen::TIME_OUT, values.timeOut);
    add(pargen::StopBit_RS485, positionText(values.stopBits, kStopBitItems.size()));
    add(pargen::Delay_From_Last_Byte, values.idleTime);
    // The switch is derived: it is on only when idleTime is a whole number above 0. "250" gives 1,
    // while "0" or "abc" gives 0, which the reader then shows as idle time "0".
    add(pargen::Enable_Delay_From_Last_Byte, flagText(wholeNumberOr(values.idleTime, -1) > 0));
    add(pargen::Time_Between_Byte, values.timeBetweenBytes);
    add(pargen::Modbus_Filter, flagText(values.modbusFilter));
    return xml::toBytes(doc);
}

void writeParGen(const GeneralParameters& values, const QString& path, bool keepBrokenFileFirst) {
    replaceKeepingBrokenFile(path, parGenBytes(values), keepBrokenFileFirst);
}

} // namespace zz
