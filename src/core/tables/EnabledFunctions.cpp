/*
 * Reads and writes the enabled-functions XML file as an EnabledFunctionList of fixed positions.
 * Loading parses the file into a TableDocument, takes each element's three attributes in
 * kAttributes order and hands them to Compile_Row, which maps the function code to a list
 * position. Saving rebuilds the whole document from the list in position order, so every known
 * code is written once, whatever the loaded file held.
 */
#include "core/tables/EnabledFunctions.h"

#include "core/common/FileIo.h"
#include "core/common/TextRules.h"
#include "core/common/Xml.h"
#include "core/tables/TableDocument.h"

#include <algorithm>

namespace zz {

namespace {

constexpr const char* kRootName = "EnabledFunctions";
constexpr const char* kRowName = "row";
constexpr const char* kVersionComment = "SW_VERSION = 2.713";
using enabled_functions::Enabled;
using enabled_functions::FunNum;
using enabled_functions::kAttributes;
using enabled_functions::Mnemonic;

} // namespace

// Linear search of kFunctionCodes. The index found is the entry's position in the list, and -1
// marks a code the table lacks.
int EnabledFunctionList::positionOfCode(int code) {
    const auto it = std::find(kFunctionCodes.begin(), kFunctionCodes.end(), code);
    return it == kFunctionCodes.end() ? -1 : static_cast<int>(it - kFunctionCodes.begin());
}

void EnabledFunctionList::Compile_Row(int FunNum, const QString& En, const QString& Mne) {
    const int position = positionOfCode(FunNum);
    if (position < 0)
        return;
    // Only an exact "Y" is kept; anything else, "y" or "yes" included, is stored as "N".
    at(position).enabled = En == QStringLiteral("Y") ? En : QStringLiteral("N");
    at(position).mnemonic = Mne;
}

std::optional<TableDocument> readEnabledFunctionsDocument(const QString& path) {
    return readTableDocument(path, kAttributes);
}

EnabledFunctionsLoad readEnabledFunctionsFile(const QString& path) {
    EnabledFunctionsLoad load;
    load.report.file = path;
    const std::optional<TableDocument> document = readEnabledFunctionsDocument(path);
    if (!document)
        return load;

    load.report.rootNotFirst = document->rootNotFirst;
    load.report.rowsInFile = document->elementCount;
    int number = 0;
    for (const TableFileNode& element : document->nodes) {
        if (!element.isElement)
            continue;
        // Counts element nodes only, from 1, so the report names the row as a user counting rows
        // would.
        ++number;
        const std::optional<QString>& funNum = element.attributes[0];
        const std::optional<QString>& enabled = element.attributes[1];
        const std::optional<QString>& mnemonic = element.attributes[2];
        // Reports the first attribute that is missing, checking FunNum, then Enabled, then
        // Mnemonic; the break keeps the entries taken before that row.
        const char* lacking = !funNum ? FunNum : !enabled ? Enabled : !mnemonic ? Mnemonic : nullptr;
        if (lacking) {
            load.report.missing = MissingAttribute{number, QString::fromLatin1(lacking)};
            break;
        }
        load.list.Compile_Row(wholeNumberOr(*funNum, 0), *enabled, *mnemonic);
    }
    return load;
}

QByteArray enabledFunctionsFileBytes(const EnabledFunctionList& list, const QString& path) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(kRootName);
    xml::appendComment(doc, QString::fromLatin1(kVersionComment));
    for (int position = 0; position < kFunctionCount; ++position) {
        const FunctionEntry& entry = list.at(position);
        pugi::xml_node element = root.append_child(kRowName);
        xml::appendAttribute(element, FunNum, QString::number(EnabledFunctionList::codeAt(position)));
        // Enabled is normalised on the way out: any text other than "Y" is written as "N".
        xml::appendAttribute(element, Enabled, entry.isEnabled() ? QStringLiteral("Y") : QStringLiteral("N"));
        xml::appendAttribute(element, Mnemonic, entry.mnemonic);
    }
    return xml::bytesToSave(doc, path);
}

void writeEnabledFunctionsFile(const EnabledFunctionList& list, const QString& path) {
    // The bytes are built before the write starts, so a failure while building them never reaches
    // the file on disk.
    writeFileAtomically(path, enabledFunctionsFileBytes(list, path));
}

} // namespace zz
