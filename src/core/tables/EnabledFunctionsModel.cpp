/*
 * Presents the EnabledFunctionList as a three-column table for Qt views: one row per function
 * position, a fixed label column, a check-box Enable column and an editable mnemonic column.
 * Labels and headers come from a TextTable through applyTexts. loadFile and saveFile go through
 * the enabled-functions file functions. m_brokenFile remembers a file that loaded badly, so that
 * saveFile keeps its old content as .bad when it is replaced.
 */
#include "core/tables/EnabledFunctionsModel.h"

#include "core/common/Errors.h"
#include "core/lang/TextTable.h"

#include <QFileInfo>

namespace zz {

EnabledFunctionsModel::EnabledFunctionsModel(QObject* parent)
    : QAbstractTableModel(parent) {
    // Uses the built-in texts, so headers and labels exist before any language is applied.
    TextTable english;
    english.LoadDefaultTexts();
    applyTexts(english);
}

int EnabledFunctionsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kFunctionCount;
}

int EnabledFunctionsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kEnabledFunctionsColumnCount;
}

QVariant EnabledFunctionsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const FunctionEntry& entry = m_list.at(index.row());
    switch (index.column()) {
    case ColFunction:
        return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(m_labels[index.row()]) : QVariant();
    case ColEnable:
        if (role == Qt::CheckStateRole)
            return int(entry.isEnabled() ? Qt::Checked : Qt::Unchecked);
        // Gives the stored text unchanged, which can be other than "Y" or "N" when it was set
        // through EditRole.
        if (role == Qt::EditRole)
            return entry.enabled;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    case ColFunctionMnemonic:
        return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(entry.mnemonic) : QVariant();
    default:
        return {};
    }
}

bool EnabledFunctionsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    FunctionEntry& entry = m_list.at(index.row());
    if (index.column() == ColEnable && (role == Qt::CheckStateRole || role == Qt::EditRole)) {
        // A check-state value maps Checked to "Y" and anything else, partly checked included, to
        // "N". An EditRole value is stored as given.
        entry.enabled = role == Qt::CheckStateRole
                            ? (value.toInt() == Qt::Checked ? QStringLiteral("Y") : QStringLiteral("N"))
                            : value.toString();
        emit dataChanged(index, index, {Qt::CheckStateRole, Qt::EditRole});
        return true;
    }
    if (index.column() == ColFunctionMnemonic && role == Qt::EditRole) {
        entry.mnemonic = value.toString();
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
        return true;
    }
    return false;
}

Qt::ItemFlags EnabledFunctionsModel::flags(const QModelIndex& index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    switch (index.column()) {
    case ColEnable:
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    case ColFunctionMnemonic:
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    default:
        // The label column is neither selectable nor editable.
        return Qt::ItemIsEnabled;
    }
}

QVariant EnabledFunctionsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_headers.size() ? QVariant(m_headers[section]) : QVariant();
    // Rows are numbered from 1 in the vertical header, so position 0 shows 1.
    return section + 1;
}

void EnabledFunctionsModel::applyTexts(const TextTable& texts) {
    m_headers.clear();
    for (int column = 0; column < kEnabledFunctionsColumnCount; ++column)
        m_headers.append(texts[kEnabledFunctionsFirstHeaderText + column]);
    m_labels.clear();
    for (int row = 0; row < kFunctionCount; ++row)
        m_labels.append(texts[kFirstFunctionLabelText + row]);
    // Only the label column is announced as changed; the other cells do not depend on the texts.
    emit headerDataChanged(Qt::Horizontal, 0, kEnabledFunctionsColumnCount - 1);
    emit dataChanged(index(0, ColFunction), index(kFunctionCount - 1, ColFunction), {Qt::DisplayRole});
}

void EnabledFunctionsModel::setList(const EnabledFunctionList& list) {
    // A reset drops the views' selection and current index; replaceList avoids that.
    beginResetModel();
    m_list = list;
    endResetModel();
}

void EnabledFunctionsModel::replaceList(const EnabledFunctionList& list) {
    m_list = list;
    // The label column is left out, since the list does not hold it.
    emit dataChanged(index(0, ColEnable), index(kFunctionCount - 1, ColFunctionMnemonic),
                     {Qt::DisplayRole, Qt::EditRole, Qt::CheckStateRole});
}

TableLoadReport EnabledFunctionsModel::loadFile(const QString& path) {
    // Forgets the previous file first, so its state cannot cause a .bad copy of this one.
    m_brokenFile.forget();
    EnabledFunctionsLoad load;
    try {
        load = readEnabledFunctionsFile(path);
    } catch (...) {
        // Whatever kept it from being read, it is kept as .bad before it is replaced.
        setList(EnabledFunctionList{});
        // QFileInfo::exists follows links, so a link whose target is gone needs isSymLink to be
        // remembered too.
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            m_brokenFile.remember(path);
        throw;
    }
    setList(load.list);
    // A partly read file is remembered as well, so the rows that were dropped survive in .bad on
    // the next save.
    if (!load.report.complete())
        m_brokenFile.remember(path);
    return load.report;
}

void EnabledFunctionsModel::saveFile(const QString& path) {
    m_brokenFile.replace(path, enabledFunctionsFileBytes(m_list, path));
}

} // namespace zz
