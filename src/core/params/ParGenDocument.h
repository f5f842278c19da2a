#pragma once

#include <QHash>
#include <QString>
#include <array>
#include <optional>
#include <pugixml.hpp>

namespace zz {

// The element names of ParGen.xml, spelled once for the reader, the writer and the composer.
namespace pargen {
inline constexpr const char* General_Parameter = "General_Parameter"; // the root
inline constexpr const char* MODE = "MODE";
inline constexpr std::array<const char*, 4> TCP_IP = {"TCP_IP1", "TCP_IP2", "TCP_IP3", "TCP_IP4"};
inline constexpr std::array<const char*, 4> TCP_SUB = {"TCP_SUB1", "TCP_SUB2", "TCP_SUB3", "TCP_SUB4"};
inline constexpr std::array<const char*, 4> TCP_GAT = {"TCP_GAT1", "TCP_GAT2", "TCP_GAT3", "TCP_GAT4"};
inline constexpr const char* TCP_PORT = "TCP_PORT";
inline constexpr const char* EN_Gateway = "EN_Gateway";
inline constexpr const char* UDP_Port = "UDP_Port";
inline constexpr const char* Enable_AA55 = "Enable_AA55";
inline constexpr const char* Cancel_AA55 = "Cancel_AA55";
inline constexpr const char* NoFrame_RTU_Timeout = "NoFrame_RTU_Timeout";
inline constexpr const char* Fast_Boot = "Fast_Boot";
inline constexpr const char* SSID = "SSID";
inline constexpr const char* Password = "Password";
inline constexpr const char* Protection_Type = "Protection_Type";
inline constexpr const char* SEL_SER = "SEL_SER";
inline constexpr const char* BAUD = "BAUD";
inline constexpr const char* PARITY = "PARITY";
inline constexpr const char* DATABITS = "DATABITS";
inline constexpr const char* TIME_OUT = "TIME_OUT";
inline constexpr const char* StopBit_RS485 = "StopBit_RS485";
inline constexpr const char* Delay_From_Last_Byte = "Delay_From_Last_Byte";
inline constexpr const char* Enable_Delay_From_Last_Byte = "Enable_Delay_From_Last_Byte";
inline constexpr const char* Time_Between_Byte = "Time_Between_Byte";
inline constexpr const char* Modbus_Filter = "Modbus_Filter";
} // namespace pargen

// The texts of one parameter element's children: for each name, the text of the first child
// element of that name.
class ParGenKeys {
public:
    // Nothing when the element has no child of that name.
    std::optional<QString> text(const char* name) const;
    // Keeps the first text given for a name.
    void add(const QString& name, const QString& text);

private:
    QHash<QString, QString> m_texts;
};

// ParGen.xml as parsed, in the two readings the program makes of it.
struct ParGenDocument {
    // Under the document's first top-level node, whatever it is: what the dialog and the
    // Translate Table flag read.
    ParGenKeys firstNode;
    // Under the first top-level element named General_Parameter: what the image is composed from.
    ParGenKeys byName;
    // A declaration or comment stands before the element, so the two readings differ.
    bool beginsWithoutItsElement = false;
};

ParGenDocument parGenDocument(const pugi::xml_document& doc);

// Reads ParGen.xml; nothing when the file does not exist. Throws FileError when it cannot be
// read and XmlParseError when it is not well-formed.
std::optional<ParGenDocument> readParGenDocument(const QString& path);

} // namespace zz
