/*
 * Reads and writes the translate table's XML file: loading turns each row element into a grid row
 * and fills a load report, and saving writes the rows of the table proper back as attributes. Data
 * types are codes 1 to 4 in the file and names in the grid, so both directions convert them.
 */
#include "core/tables/TranslateTableFile.h"

#include "core/common/FileIo.h"
#include "core/common/TextRules.h"
#include "core/common/Xml.h"
#include "core/tables/TableDocument.h"

namespace zz {

namespace {

constexpr const char* kRootName = "TCP_TO_RTU";
constexpr const char* kRowName = "row";
constexpr const char* kVersionComment = "SW_VERSION = 1.002";

constexpr const auto& kAttributes = kTranslateTableAttributes;

// Fills `row` from one element; returns the first attribute it lacks, or nothing.
std::optional<QString> parseRow(const TableFileNode& element, TranslateRow& row) {
    for (int column = ColDataType; column <= ColMnemonic; ++column) {
        const char* name = kAttributes[static_cast<size_t>(column - 1)];
        std::optional<QString> value = element.attributes[column - 1];
        if (!value) {
            // A missing Slave ID TCP is taken as "1"; any other missing attribute ends the row and
            // is returned by name.
            if (column != ColSlaveIdTcp)
                return QString::fromLatin1(name);
            value = QStringLiteral("1");
        }
        // A code that is unreadable (giving -1) or outside 1 to 4 leaves the Data Type cell empty.
        row.cell(column) = column == ColDataType ? dataTypeTextOfCode(wholeNumberOr(*value, -1)) : *value;
    }
    return std::nullopt;
}

} // namespace

TranslateTableLoad readTranslateTableFile(const QString& path) {
    TranslateTableLoad load;
    load.report.file = path;
    // Set before reading, so a failed read still returns the path and limit, with no rows.
    load.report.rowLimit = kTranslateRowCount;
    const std::optional<TableDocument> document = readTableDocument(path, kAttributes, kTranslateRowCount);
    if (!document)
        return load;

    load.report.rootNotFirst = document->rootNotFirst;
    load.report.rowsInFile = document->elementCount;
    load.rows.reserve(kTranslateRowCount);
    int number = 0;
    for (const TableFileNode& element : document->nodes) {
        // Only elements count as rows, so `number` matches the report's row count from 1.
        if (!element.isElement)
            continue;
        ++number;
        TranslateRow row;
        if (std::optional<QString> missing = parseRow(element, row)) {
            load.report.missing = MissingAttribute{number, *missing};
            // Rows after the first incomplete one are not loaded; the report's missing entry names
            // where loading stopped.
            break;
        }
        load.rows.append(std::move(row));
    }
    return load;
}

QByteArray translateTableFileBytes(const TranslateTable& table, const QString& path) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(kRootName);
    xml::appendComment(doc, QString::fromLatin1(kVersionComment));
    const int length = table.length();
    // Only the table proper is written; rows from the one that ends it on are dropped.
    for (int number = 1; number <= length; ++number) {
        const TranslateRow& row = table.row(number);
        pugi::xml_node element = root.append_child(kRowName);
        // The dialog saves only after its checks, so the type is one of the four; a restored
        // image may hold another code, which is written as it is.
        const QString& type = row.cell(ColDataType);
        const std::optional<int> code = dataTypeCodeOfCell(type);
        // A known type is written as its code, another whole number as it stands, anything else as
        // an empty attribute.
        xml::appendAttribute(element, kAttributes[0],
                             code                  ? QString::number(*code)
                             : toWholeNumber(type) ? type
                                                   : QString());
        for (int column = ColSlaveIdTcp; column <= ColMnemonic; ++column)
            xml::appendAttribute(element, kAttributes[static_cast<size_t>(column - 1)], row.cell(column));
    }
    return xml::bytesToSave(doc, path);
}

void writeTranslateTableFile(const TranslateTable& table, const QString& path) {
    writeFileAtomically(path, translateTableFileBytes(table, path));
}

} // namespace zz
