// var.xml: reading never crashes, the table proper is saved and read back unchanged, and a
// reading that keeps only the first rows (and only walks the rest) agrees with the whole tree.
#include "FuzzSupport.h"
#include "core/common/Errors.h"
#include "core/tables/TableDocument.h"
#include "core/tables/TranslateTableFile.h"

namespace {

// The first rows kept, few so that inputs reach the walk past them.
constexpr int kKept = 3;

void requireSameAsTheWholeTree(const QString& path) {
    using namespace zz;
    const std::optional<TableDocument> whole = readTableDocument(path, kTranslateTableAttributes);
    const std::optional<TableDocument> first = readTableDocument(path, kTranslateTableAttributes, kKept);
    fuzz::require(whole.has_value() && first.has_value(), "a file that reads once is missing the other time");
    fuzz::require(first->elementCount == whole->elementCount, "the walk counts other rows than the tree");
    fuzz::require(first->rootNotFirst == whole->rootNotFirst, "the walk finds another first node");
    int elements = 0;
    qsizetype expected = 0;
    for (const TableFileNode& node : whole->nodes) {
        if (elements == kKept)
            break;
        elements += node.isElement ? 1 : 0;
        ++expected;
    }
    fuzz::require(first->nodes.size() == expected, "the kept part holds other nodes");
    for (qsizetype i = 0; i < expected; ++i)
        fuzz::require(first->nodes[i].isElement == whole->nodes[i].isElement &&
                          first->nodes[i].line == whole->nodes[i].line &&
                          first->nodes[i].attributes == whole->nodes[i].attributes,
                      "a kept node differs from the tree's");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zz;
    const QString input = fuzz::writeInputFile(kTranslateTableFileName, fuzz::asBytes(data, size));
    TranslateTableLoad load;
    try {
        load = readTranslateTableFile(input);
    } catch (const Error&) {
        return 0;
    }
    requireSameAsTheWholeTree(input);
    fuzz::require(load.rows.size() <= kTranslateRowCount, "more rows than the table holds");
    TranslateTable table;
    table.assign(load.rows);
    const QString saved = fuzz::freshPath(QStringLiteral("saved-") + kTranslateTableFileName);
    try {
        writeTranslateTableFile(table, saved);
    } catch (const Error&) {
        return 0; // a value XML cannot carry is refused, never written
    }
    TranslateTable again;
    again.assign(readTranslateTableFile(saved).rows);
    fuzz::require(again.length() == table.length(), "the saved table reads back with another length");
    for (int number = 1; number <= table.length(); ++number)
        fuzz::require(again.row(number) == table.row(number), "a saved row reads back different");
    return 0;
}
