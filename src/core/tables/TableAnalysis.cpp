/*
 * Checks a translate table against itself, the enabled functions and the operation mode, producing
 * findings with their rows, columns and messages. Each row is checked on its own first: failing
 * cells become Invalid findings, and the values of the cells that passed feed the overflow and
 * disabled-function checks. The collected values then feed one overlap pass across all rows. Row
 * findings are sorted by row and kind, and whole-table findings about the mode go last.
 */
#include "core/tables/TableAnalysis.h"

#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"
#include "core/params/GeneralParameters.h"
#include "core/tables/BlockOverlaps.h"
#include "core/tables/EnabledFunctions.h"
#include "core/tables/TranslateTable.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace zz {

namespace {

// Highest register address; a block must end at or below it.
inline constexpr int kLastAddress = 65535;

// The values of one row that the cross-row checks use; a field is unset when its cell is
// invalid, which keeps the row out of every check that needs it.
struct RowValues {
    int row = 0;
    std::optional<int> type;
    std::optional<int> slaveIdTcp;
    std::optional<int> addressTcp;
    std::optional<int> address;
    std::optional<int> points;
};

// `failures` are the row's own cell checks; a failed column yields no value.
RowValues valuesOf(int number, const TranslateRow& row, const QVector<CellFailure>& failures) {
    const auto failed = [&failures](int column) {
        return std::any_of(failures.begin(), failures.end(),
                           [column](const CellFailure& f) { return f.column == column; });
    };
    // A cell that passed its check is a whole number in range.
    const auto numberOf = [&](int column) -> std::optional<int> {
        if (failed(column))
            return std::nullopt;
        return row.cell(column).toInt();
    };
    RowValues values;
    values.row = number;
    // The type comes from the cell directly, without consulting the failures.
    values.type = dataTypeCodeOfCell(row.cell(ColDataType));
    values.slaveIdTcp = numberOf(ColSlaveIdTcp);
    values.addressTcp = numberOf(ColAddressTcp);
    values.address = numberOf(ColAddress);
    // NPoint is only checked once the type is known.
    if (values.type)
        values.points = numberOf(ColNPoint);
    return values;
}

QString typeText(int code) {
    return dataTypeTextOfCode(code);
}

// Without a point count there is no block end, so no overflow check is possible.
void findOverflows(const RowValues& v, const TextTable& texts, QVector<Finding>& out) {
    if (!v.points)
        return;
    // The block ends at start + points - 1: address 65530 with 10 points ends at 65539, past
    // 65535.
    if (v.addressTcp && *v.addressTcp + *v.points - 1 > kLastAddress)
        out.append({FindingKind::AddressOverflow,
                    {v.row},
                    {ColAddressTcp, ColNPoint},
                    texts[added::AnalysisTcpOverflow].arg(QString::number(v.row),
                                                          QString::number(*v.addressTcp + *v.points - 1))});
    // The serial address is checked apart from the TCP one, so one row can give two findings.
    if (v.address && *v.address + *v.points - 1 > kLastAddress)
        out.append({FindingKind::AddressOverflow,
                    {v.row},
                    {ColAddress, ColNPoint},
                    texts[added::AnalysisSerialOverflow].arg(QString::number(v.row),
                                                             QString::number(*v.address + *v.points - 1))});
}

void findOverlaps(const QVector<RowValues>& rows, const TextTable& texts, QVector<Finding>& out) {
    std::vector<ClaimedBlock> blocks;
    blocks.reserve(static_cast<size_t>(rows.size()));
    for (const RowValues& v : rows) {
        // Only rows with all four values take part; a row missing any of them claims no block.
        if (v.type && v.slaveIdTcp && v.addressTcp && v.points)
            blocks.push_back({v.row, *v.type, *v.slaveIdTcp, *v.addressTcp, *v.addressTcp + *v.points - 1});
    }
    for (const BlockOverlap& overlap : findBlockOverlaps(std::move(blocks)))
        out.append({FindingKind::Overlap,
                    {overlap.earlierRow, overlap.laterRow},
                    {ColDataType, ColSlaveIdTcp, ColAddressTcp, ColNPoint},
                    texts[added::AnalysisOverlap].arg(
                        QString::number(overlap.earlierRow), QString::number(overlap.laterRow),
                        typeText(overlap.type), QString::number(overlap.unit), QString::number(overlap.first),
                        QString::number(overlap.last))});
}

// Enum order breaks ties between findings of the same rows, putting Invalid before Overlap.
int kindOrder(FindingKind kind) {
    return static_cast<int>(kind);
}

} // namespace

QString findingKindName(FindingKind kind) {
    switch (kind) {
    case FindingKind::Invalid:
        return QStringLiteral("invalid");
    case FindingKind::Overlap:
        return QStringLiteral("overlap");
    case FindingKind::AddressOverflow:
        return QStringLiteral("address-overflow");
    case FindingKind::FunctionDisabled:
        return QStringLiteral("function-disabled");
    case FindingKind::UnusedTable:
        return QStringLiteral("unused-table");
    case FindingKind::EmptyTable:
        return QStringLiteral("empty-table");
    }
    return {};
}

// Invalid, UnusedTable and EmptyTable are not asked about.
bool isAskedBeforeUpdate(FindingKind kind) {
    return kind == FindingKind::Overlap || kind == FindingKind::AddressOverflow ||
           kind == FindingKind::FunctionDisabled;
}

QVector<Finding> analyseConfiguration(const TranslateTable& table, const EnabledFunctionList& functions,
                                      int operationMode, const TextTable& texts) {
    QVector<Finding> findings;
    const int length = table.length();
    QVector<RowValues> values;
    values.reserve(length);
    for (int number = 1; number <= length; ++number) {
        const TranslateRow& row = table.row(number);
        // Each failing cell becomes its own Invalid finding, with that failure's message.
        const QVector<CellFailure> failures = failingChecks(row);
        for (const CellFailure& f : failures)
            findings.append(
                {FindingKind::Invalid, {number}, {f.column}, RowFailure{number, f.textIndex}.message(texts)});
        // valuesOf drops failed columns, so a row with an invalid NPoint, for example, gets no
        // overflow or overlap check.
        const RowValues v = valuesOf(number, row, failures);
        findOverflows(v, texts, findings);
        // Function codes 1 to 4 read the data types of the same codes.
        if (v.type && !functions.at(EnabledFunctionList::positionOfCode(*v.type)).isEnabled())
            findings.append({FindingKind::FunctionDisabled,
                             {number},
                             {ColDataType},
                             texts[added::AnalysisFunctionDisabled].arg(
                                 QString::number(number), typeText(*v.type), QString::number(*v.type))});
        values.append(v);
    }
    findOverlaps(values, texts, findings);
    // The sort is stable, so findings with equal rows and kind keep the order they were added in.
    // An overlap is placed by its earlier row, then its later one.
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        return std::make_tuple(a.rows.front(), a.rows.back(), kindOrder(a.kind)) <
               std::make_tuple(b.rows.front(), b.rows.back(), kindOrder(b.kind));
    });

    // Appended after sorting because these findings name no rows, while the sort key reads
    // rows.front().
    if (operationMode == kRoutingMode && length > 0)
        findings.append({FindingKind::UnusedTable,
                         {},
                         {},
                         texts[added::AnalysisUnusedTable].arg(QString::number(length))});
    if (operationMode == kNatMode && length == 0)
        findings.append({FindingKind::EmptyTable, {}, {}, texts[added::AnalysisEmptyTable]});
    return findings;
}

int rowsReadWithFunction(const TranslateTable& table, int code) {
    int count = 0;
    // Only the data type cell is looked at, so a row invalid in another column still counts.
    for (int number = 1, length = table.length(); number <= length; ++number) {
        if (dataTypeCodeOfCell(table.row(number).cell(ColDataType)) == code)
            ++count;
    }
    return count;
}

} // namespace zz
