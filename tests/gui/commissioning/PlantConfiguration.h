#pragma once

#include "support/TestFiles.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace zz::test {

// One row of a translate table written for a test.
struct PlantRow {
    int dataType;
    int unit;
    int tcpAddress;
    int slave;
    int rtuAddress;
    int points;
};

// var.xml with `rows`, as the Translate Table dialog writes it.
inline QByteArray plantTableXml(const std::vector<PlantRow>& rows) {
    QByteArray xml = "<TCP_TO_RTU>";
    for (const PlantRow& r : rows)
        xml += test::varRow(r.dataType, r.unit, r.tcpAddress, r.slave, r.rtuAddress, r.points);
    return xml + "</TCP_TO_RTU><!--SW_VERSION = 1.002-->";
}

// The 50 rows of the plant the window is tested on, with the mistakes the check must find:
//   rows 1-40   holding registers of unit 1 on slaves 1 to 4, ten each: pass
//   rows 41-45  input status of unit 2 on slave 1, read with function 2, which is switched off: fail
//   rows 46-48  coils of unit 3 on slave 2: pass
//   row 49      input registers of unit 4 on slave 9, which is planted silent: not checked
//   row 50      holding registers of unit 1 inside row 10's block: row 10 answers for it, so it fails
inline std::vector<PlantRow> plantRows() {
    std::vector<PlantRow> rows;
    for (int i = 0; i < 40; ++i)
        rows.push_back({3, 1, i * 10, 1 + i % 4, 1000 + i * 10, 10});
    for (int i = 0; i < 5; ++i)
        rows.push_back({2, 2, i * 16, 1, 200 + i * 16, 16});
    for (int i = 0; i < 3; ++i)
        rows.push_back({1, 3, i * 8, 2, 300 + i * 8, 8});
    rows.push_back({4, 4, 0, 9, 0, 6});
    rows.push_back({3, 1, 92, 3, 5000, 4});
    return rows;
}

inline constexpr int kSilentSlave = 9;
inline constexpr int kRowOfSilentSlave = 49;
inline constexpr int kShadowedRow = 50;
inline constexpr int kShadowingRow = 10;
inline constexpr int kFirstSwitchedOffRow = 41;
inline constexpr int kLastSwitchedOffRow = 45;

// `rows` rows of ten holding registers each, spread over four slaves: the size a check must take
// without the window stalling.
inline std::vector<PlantRow> largePlantRows(int rows) {
    std::vector<PlantRow> table;
    for (int i = 0; i < rows; ++i)
        table.push_back({3, 1 + i / 500, (i % 500) * 10, 1 + i % 4, (i / 4) * 10, 10});
    return table;
}

// Writes the three files of a configuration: NAT mode at 115200 bit/s 8N1 with the serial
// time-out `timeoutMs`, function 2 switched off when `switchOffInputStatus`, and `rows`.
inline void writePlantConfiguration(const QString& folder, const std::vector<PlantRow>& rows, int timeoutMs,
                                    bool switchOffInputStatus) {
    writeFile(
        folder + QStringLiteral("/ParGen.xml"),
        "<General_Parameter><MODE>1</MODE><TCP_IP1>127</TCP_IP1><TCP_IP2>0</TCP_IP2><TCP_IP3>0</TCP_IP3>"
        "<TCP_IP4>1</TCP_IP4><TCP_PORT>1502</TCP_PORT><BAUD>7</BAUD><TIME_OUT>" +
            QByteArray::number(timeoutMs) + "</TIME_OUT></General_Parameter><!--SW_VERSION = 1.002-->");
    writeFile(folder + QStringLiteral("/EnableFunctions.xml"),
              QByteArray("<EnabledFunctions>") +
                  (switchOffInputStatus ? R"(<row FunNum="2" Enabled="N" Mnemonic=""/>)" : "") +
                  "</EnabledFunctions><!--SW_VERSION = 2.713-->");
    writeFile(folder + QStringLiteral("/var.xml"), plantTableXml(rows));
}

} // namespace zz::test
