#pragma once

#include "core/tables/TableLoadReport.h"
#include "core/tables/TranslateTable.h"

#include <QString>
#include <QVector>
#include <array>

namespace zz {

inline const QString kTranslateTableFileName = QStringLiteral("var.xml");

// The attributes of a var.xml row, in the order of grid columns 1 to 7 and of the file.
inline constexpr std::array<const char*, kTranslateFieldCount> kTranslateTableAttributes = {
    "DATA_TYPE", "TCP_ADD_DEV", "TCP_ADDRESS", "RTU_ADD_DEV", "RTU_ADDRESS", "N_POINT", "MNEMONIC",
};

struct TranslateTableLoad {
    QVector<TranslateRow> rows; // at most 2000
    TableLoadReport report;
};

// Reads var.xml: the first top-level node is the root and each of its child elements is a
// row. A missing file gives no rows. A row lacking an attribute other than TCP_ADD_DEV ends
// the loading there (the rows before it stay, the report names it). Throws FileError when the
// file cannot be read and XmlParseError when it is not well-formed.
TranslateTableLoad readTranslateTableFile(const QString& path);

// The bytes of var.xml holding the table proper. Throws FileError naming `path` when they
// cannot be written (a character XML cannot carry, or larger than a reader accepts).
QByteArray translateTableFileBytes(const TranslateTable& table, const QString& path);

// Writes the table proper to var.xml, atomically. Throws FileError when it cannot be written.
void writeTranslateTableFile(const TranslateTable& table, const QString& path);

} // namespace zz
