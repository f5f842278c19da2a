/*
 * Presents a TranslateTable to Qt views as a fixed grid in which model row r is table row r + 1.
 * Edits go through setData into m_table and raise dataChanged. Loading and clearing reset the
 * model, while replaceTable signals a change over the field columns so that a view keeps its
 * state. loadFile records in m_brokenFile a file the grid could not fully hold, and saveFile hands
 * the new bytes and the path to m_brokenFile.replace. Headers start as the default English texts.
 */
#include "core/tables/TranslateTableModel.h"

#include "core/common/Errors.h"
#include "core/lang/TextTable.h"
#include "core/tables/TranslateTableFile.h"

#include <QFileInfo>

namespace zz {

TranslateTableModel::TranslateTableModel(QObject* parent)
    : QAbstractTableModel(parent) {
    // The default English texts give the headers a value before any language is applied;
    // applyTexts can be called again later.
    TextTable english;
    english.LoadDefaultTexts();
    applyTexts(english);
}

int TranslateTableModel::rowCount(const QModelIndex& parent) const {
    // A table has no children: a valid parent has no rows, as Qt expects of a flat model.
    return parent.isValid() ? 0 : kTranslateRowCount;
}

int TranslateTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kTranslateColumnCount;
}

QVariant TranslateTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_table.cell(index.row() + 1, index.column());
    return {};
}

bool TranslateTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only EditRole edits on the field columns are accepted. The row-number column is read-only
    // here and also in flags.
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid) ||
        index.column() == ColRowNumber)
        return false;
    const QString text = value.toString();
    // Typing the same text again returns true without setCell or dataChanged, so an unchanged edit
    // raises no signal.
    if (m_table.cell(index.row() + 1, index.column()) == text)
        return true;
    m_table.setCell(index.row() + 1, index.column(), text);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags TranslateTableModel::flags(const QModelIndex& index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    if (index.column() == ColRowNumber)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant TranslateTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_headers.size() ? QVariant(m_headers[section]) : QVariant();
    return section + 1;
}

void TranslateTableModel::setHeaderTexts(const QStringList& headers) {
    // The list always ends up with exactly kTranslateColumnCount texts: a shorter list is padded
    // with empty texts and a longer one is cut.
    m_headers = headers.mid(0, kTranslateColumnCount);
    while (m_headers.size() < kTranslateColumnCount)
        m_headers.append(QString());
    emit headerDataChanged(Qt::Horizontal, 0, kTranslateColumnCount - 1);
}

void TranslateTableModel::applyTexts(const TextTable& texts) {
    QStringList headers;
    for (int column = 0; column < kTranslateColumnCount; ++column)
        headers.append(texts[kTranslateFirstHeaderText + column]);
    setHeaderTexts(headers);
}

void TranslateTableModel::replaceTable(const TranslateTable& table) {
    m_table = table;
    // Signals a change instead of resetting the model, so the view's current cell and selection
    // survive.
    emit dataChanged(index(0, ColDataType), index(kTranslateRowCount - 1, ColMnemonic),
                     {Qt::DisplayRole, Qt::EditRole});
}

TableLoadReport TranslateTableModel::loadFile(const QString& path) {
    // Cleared first, so that a complete load drops the mark left by an earlier broken one.
    m_brokenFile.forget();
    TranslateTableLoad load;
    try {
        load = readTranslateTableFile(path);
    } catch (...) {
        // Never show the rows of an earlier showing, and never save over a file unseen: one
        // that could not be read (broken, too large, unreadable) is kept as .bad first.
        clearTable();
        // QFileInfo::exists follows links and is false for a link whose target is missing, so
        // isSymLink is needed to remember such a link too.
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            m_brokenFile.remember(path);
        throw;
    }
    beginResetModel();
    m_table.assign(load.rows);
    endResetModel();
    // An incomplete load leaves out the rows from the failing one on, so the file is marked to be
    // kept aside when saved over.
    if (!load.report.complete())
        m_brokenFile.remember(path);
    return load.report;
}

void TranslateTableModel::clearTable() {
    beginResetModel();
    m_table.clear();
    endResetModel();
}

void TranslateTableModel::saveFile(const QString& path) {
    // translateTableFileBytes builds the bytes before replace is called; if it throws, replace is
    // never reached.
    m_brokenFile.replace(path, translateTableFileBytes(m_table, path));
}

} // namespace zz
