// The consistency analysis of a translate table: no finding names a row outside the table (the
// rows a save would cut off excepted, which lie past its end), and adding a row that has nothing
// to do with the others never takes a finding away. The input's
// first byte switches functions off, its second picks the operation mode, the rest is the table
// as pasted text.
#include "FuzzSupport.h"
#include "core/common/TextRules.h"
#include "core/lang/TextTable.h"
#include "core/tables/EnabledFunctions.h"
#include "core/tables/TableAnalysis.h"
#include "core/tables/TableCsv.h"
#include "core/tables/TranslateTable.h"

#include <QSet>

namespace {

constexpr int kMaxRows = 64; // enough for overlaps and limits, small enough to run fast

// A finding as far as an added row may not change it: its kind and rows. The rows a save would
// cut off grow by the added row itself, so that finding is known by the row that ends the table.
QString identity(const zz::Finding& finding) {
    if (finding.kind == zz::FindingKind::RowsCutOff)
        return zz::findingKindName(finding.kind) + u':' + QString::number(finding.rows.front());
    QStringList rows;
    for (int row : finding.rows)
        rows.append(QString::number(row));
    return zz::findingKindName(finding.kind) + u':' + rows.join(u',');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zz;
    if (size < 2)
        return 0;
    EnabledFunctionList functions;
    for (int position = 0; position < 8 && position < kFunctionCount; ++position) {
        if (data[0] & (1u << position))
            functions.at(position).enabled = QStringLiteral("N");
    }
    const int mode = data[1] % 3;
    TranslateTable table;
    int number = 0;
    for (const QStringList& record : splitPastedText(QString::fromUtf8(fuzz::asBytes(data + 2, size - 2)))) {
        if (++number > kMaxRows)
            break;
        TranslateRow row;
        for (int column = ColDataType; column <= ColMnemonic && column - 1 < record.size(); ++column)
            row.cell(column) =
                column == ColDataType ? dataTypeCellOf(record[column - 1]) : record[column - 1];
        table.setRow(number, row);
    }
    const QVector<Finding> findings = analyseConfiguration(table, functions, mode, englishTexts());
    int lastWithData = 0;
    for (int row = 1; row <= kTranslateRowCount; ++row) {
        if (table.row(row).holdsData())
            lastWithData = row;
    }
    for (const Finding& finding : findings) {
        if (finding.kind == FindingKind::RowsCutOff) {
            fuzz::require(finding.rows.front() == table.length() + 1,
                          "rows cut off from a row that is not the end");
            for (int row : finding.rows.mid(1))
                fuzz::require(row > table.length() + 1 && row <= lastWithData,
                              "a row named as cut off holds no data");
            continue;
        }
        for (int row : finding.rows)
            fuzz::require(row >= 1 && row <= table.length(), "a finding names a row outside the table");
    }
    if (table.length() == 0 || lastWithData >= kTranslateRowCount)
        return 0;

    // A holding register of a Slave ID TCP no row uses, read with a function that is on.
    QSet<int> used;
    for (int row = 1; row <= table.length(); ++row) {
        if (const std::optional<int> id = toWholeNumber(trimBlanks(table.cell(row, ColSlaveIdTcp))))
            used.insert(*id);
    }
    int freeId = 0;
    for (int id = 1; id <= 247 && freeId == 0; ++id) {
        if (!used.contains(id))
            freeId = id;
    }
    if (freeId == 0)
        return 0;
    TranslateRow unrelated;
    unrelated.fields = {QStringLiteral("Holding Register"),
                        QString::number(freeId),
                        QStringLiteral("0"),
                        QStringLiteral("1"),
                        QStringLiteral("0"),
                        QStringLiteral("1"),
                        QString()};
    // After every row that holds data, so that it replaces none (an empty row in the middle
    // would otherwise be filled and the table lengthened).
    TranslateTable grown = table;
    grown.setRow(lastWithData + 1, unrelated);
    QSet<QString> after;
    for (const Finding& finding : analyseConfiguration(grown, functions, mode, englishTexts()))
        after.insert(identity(finding));
    for (const Finding& finding : findings) {
        if (finding.rows.isEmpty())
            continue; // a whole-table finding counts rows, so its text may change
        fuzz::require(after.contains(identity(finding)), "an unrelated row took a finding away");
    }
    return 0;
}
