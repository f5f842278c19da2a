/*
 * Holds the 2000-row translate grid as raw texts and derives from it the table proper (the rows
 * before the first one without a key) and the checks that must pass before saving. One walker runs
 * the per-row checks in a fixed order, and two callers either gather every failure or keep just
 * the first. The table applies the first-failure form to each row of the table proper.
 */
#include "core/tables/TranslateTable.h"

#include "core/common/TextRules.h"
#include "core/lang/TextTable.h"

#include <algorithm>

namespace zz {

namespace {

// Cells are converted untrimmed: a trailing blank makes a cell "not a number", which fails
// every range.
bool cellIn(const TranslateRow& row, int column, int low, int high) {
    return isWholeNumberIn(row.cell(column), low, high);
}

// Codes 3 and 4 are the two register types in dataTypeTexts order; 1 and 2 are the bit types.
bool isRegisterType(int code) {
    return code == 3 || code == 4;
}

} // namespace

bool TranslateRow::holdsData() const {
    return std::any_of(fields.begin(), fields.end(),
                       [](const QString& f) { return !trimBlanks(f).isEmpty(); });
}

bool TranslateRow::hasKey() const {
    return !trimBlanks(cell(ColSlaveIdTcp)).isEmpty();
}

// Built once on first use and shared by all callers; its order fixes the file codes 1 to 4.
const QStringList& dataTypeTexts() {
    static const QStringList texts = {QStringLiteral("Coil Status"), QStringLiteral("Input Status"),
                                      QStringLiteral("Holding Register"), QStringLiteral("Input Register")};
    return texts;
}

QString dataTypeTextOfCode(int code) {
    if (code < 1 || code > 4)
        return {};
    return dataTypeTexts()[code - 1];
}

std::optional<int> dataTypeCodeOfCell(QStringView cell) {
    // Both sides are upper-cased, so " holding register " matches code 3.
    const QString normalised = upperAsciiLetters(trimBlanks(cell));
    const QStringList& texts = dataTypeTexts();
    for (int i = 0; i < texts.size(); ++i) {
        if (normalised == upperAsciiLetters(texts[i]))
            return i + 1;
    }
    return std::nullopt;
}

namespace {

// Runs the checks in their order; `visit` gets each failure and returns false to stop.
template <typename Visit> void walkFailingChecks(const TranslateRow& row, Visit visit) {
    const std::optional<int> type = dataTypeCodeOfCell(row.cell(ColDataType));
    // Each failure goes to `visit`; a false return ends the walk, which is how firstFailingCheck
    // keeps only the first.
    if (!type && !visit(CellFailure{ColDataType, kDataTypeMessage}))
        return;
    if (!cellIn(row, ColSlaveIdTcp, 1, 247) && !visit(CellFailure{ColSlaveIdTcp, kSlaveIdTcpMessage}))
        return;
    if (!cellIn(row, ColAddressTcp, 0, 65535) && !visit(CellFailure{ColAddressTcp, kAddressTcpMessage}))
        return;
    if (!cellIn(row, ColSlaveId, 1, 247) && !visit(CellFailure{ColSlaveId, kSlaveIdMessage}))
        return;
    if (!cellIn(row, ColAddress, 0, 65535) && !visit(CellFailure{ColAddress, kAddressMessage}))
        return;
    // Without a known type the NPoint range is not defined, so NPoint is not checked.
    if (!type)
        return;
    // Register types allow 1 to 127 points and bit types 1 to 255; for example 200 fails for
    // Holding Register but passes for Coil Status.
    if (isRegisterType(*type)) {
        if (!cellIn(row, ColNPoint, 1, 127))
            visit(CellFailure{ColNPoint, kRegisterCountMessage});
    } else if (!cellIn(row, ColNPoint, 1, 255)) {
        visit(CellFailure{ColNPoint, kBitCountMessage});
    }
}

} // namespace

QVector<CellFailure> failingChecks(const TranslateRow& row) {
    QVector<CellFailure> failures;
    walkFailingChecks(row, [&failures](const CellFailure& f) {
        failures.append(f);
        return true;
    });
    return failures;
}

std::optional<int> firstFailingCheck(const TranslateRow& row) {
    std::optional<int> first;
    walkFailingChecks(row, [&first](const CellFailure& f) {
        first = f.textIndex;
        return false;
    });
    return first;
}

QString RowFailure::message(const TextTable& texts) const {
    return texts[kErrorInRowText] + QString::number(row) + texts[textIndex];
}

TranslateTable::TranslateTable()
    : m_rows(kTranslateRowCount) {}

const TranslateRow& TranslateTable::row(int number) const {
    // A number outside 1 to 2000 gets a shared empty row instead of indexing past m_rows.
    static const TranslateRow empty;
    return isRowNumber(number) ? m_rows[number - 1] : empty;
}

void TranslateTable::setRow(int number, const TranslateRow& row) {
    if (isRowNumber(number))
        m_rows[number - 1] = row;
}

QString TranslateTable::cell(int number, int column) const {
    if (!isRowNumber(number) || column < 0 || column >= kTranslateColumnCount)
        return {};
    // Column 0 is never stored; its text is the row number itself.
    if (column == ColRowNumber)
        return QString::number(number);
    return m_rows[number - 1].cell(column);
}

void TranslateTable::setCell(int number, int column, const QString& text) {
    // Column 0 and columns past 7 are not writable, so the row-number column cannot be changed.
    if (isRowNumber(number) && column >= 1 && column < kTranslateColumnCount)
        m_rows[number - 1].cell(column) = text;
}

void TranslateTable::assign(const QVector<TranslateRow>& rows) {
    // Rows beyond 2000 are dropped; for example 5 rows fill rows 1 to 5 and reset 6 to 2000 to
    // empty.
    const qsizetype kept = std::min<qsizetype>(rows.size(), kTranslateRowCount);
    std::copy(rows.begin(), rows.begin() + kept, m_rows.begin());
    std::fill(m_rows.begin() + kept, m_rows.end(), TranslateRow{});
}

void TranslateTable::clear() {
    std::fill(m_rows.begin(), m_rows.end(), TranslateRow{});
}

int TranslateTable::length() const {
    // Stops at the first row without a key: keys in rows 1 to 3 and none in row 4 give 3, whatever
    // rows 5 on hold; a key in every row gives 2000.
    const auto end =
        std::find_if(m_rows.begin(), m_rows.end(), [](const TranslateRow& r) { return !r.hasKey(); });
    return static_cast<int>(end - m_rows.begin());
}

std::optional<RowFailure> TranslateTable::Controllo_dati() const {
    const int n = length();
    // Only rows before length() are checked, and the reported row number counts from 1.
    for (int i = 0; i < n; ++i) {
        if (const std::optional<int> failed = firstFailingCheck(m_rows[i]))
            return RowFailure{i + 1, *failed};
    }
    return std::nullopt;
}

QVector<RowFailure> TranslateTable::allFailures() const {
    QVector<RowFailure> failures;
    const int n = length();
    for (int i = 0; i < n; ++i) {
        if (const std::optional<int> failed = firstFailingCheck(m_rows[i]))
            failures.append(RowFailure{i + 1, *failed});
    }
    return failures;
}

bool TranslateTable::lastRowHoldsData() const {
    return m_rows.back().holdsData();
}

int TranslateTable::rowsHoldingDataBeyondTable() const {
    // Counts from the row that ends the table, which may itself hold data without a key, to row
    // 2000.
    return static_cast<int>(std::count_if(m_rows.begin() + length(), m_rows.end(),
                                          [](const TranslateRow& r) { return r.holdsData(); }));
}

} // namespace zz
