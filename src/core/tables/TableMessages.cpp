#include "core/tables/TableMessages.h"

#include "core/common/TextRules.h"
#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"
#include "core/tables/TranslateTable.h"

namespace zz {

std::optional<QString> cellCharacterRefusal(QStringView text, int row, int column, const TextTable& texts) {
    if (firstCharacterXmlCannotCarry(text) < 0)
        return std::nullopt;
    return texts[added::CellCharacterNotSaved].arg(QString::number(row),
                                                   texts[kTranslateFirstHeaderText + column]);
}

QString deleteRowQuestion(const TextTable& texts, int row) {
    // A translation may put the number where its grammar wants it (and a question mark after
    // it) with %1; otherwise the number follows the text, as in English.
    const QString text = texts[kDeleteRowQuestionText];
    if (text.contains(QStringLiteral("%1")))
        return text.arg(row);
    return text + QString::number(row);
}

QString insertLosesLastRowQuestion(const TextTable& texts) {
    return texts[added::InsertLosesLastRow];
}

QString deleteRowsQuestion(const TextTable& texts, int count) {
    return texts[added::DeleteRowsQuestion].arg(count);
}

QString insertLosesRowsQuestion(const TextTable& texts, int lost, int inserted) {
    return texts[added::InsertLosesRows].arg(lost).arg(inserted);
}

QString rowsNotSavedQuestion(const TextTable& texts, const TranslateTable& table) {
    return texts[added::RowsNotSaved].arg(QString::number(table.length() + 1),
                                          QString::number(table.rowsHoldingDataBeyondTable()));
}

} // namespace zz
