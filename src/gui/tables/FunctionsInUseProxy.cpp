/*
 * Adds warning marks over the functions model without changing its data. setTranslateTable counts,
 * for each function code 1 to 4, the rows of a translate table read with that code. data then
 * marks the function and enable cells of a disabled function that rows still need, with a
 * background, an icon and a tooltip. A new table, or a change touching the enable column, emits
 * dataChanged for the mark roles, so the view repaints those cells.
 */
#include "gui/tables/FunctionsInUseProxy.h"

#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"
#include "core/tables/EnabledFunctionsModel.h"
#include "core/tables/TableAnalysis.h"
#include "core/tables/TranslateTable.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QStyle>

namespace zz {

FunctionsInUseProxy::FunctionsInUseProxy(EnabledFunctionsModel* functions, const TextTable& texts,
                                         QObject* parent)
    : QIdentityProxyModel(parent)
    , m_functions(functions)
    , m_texts(texts)
    , m_warningIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning)) {
    setSourceModel(functions);
    // Ticking a box changes the look of its label too.
    connect(functions, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>&) {
                // Only ranges that include the enable column matter, since a mark depends on
                // whether the function is enabled; an edit confined to later columns emits
                // nothing.
                if (topLeft.column() <= ColEnable && bottomRight.column() >= ColEnable)
                    marksChanged(topLeft.row(), bottomRight.row());
            });
}

void FunctionsInUseProxy::setTranslateTable(const TranslateTable& table) {
    // Each count is stored at code minus 1, the position rowsLeftUnread reads it from.
    for (int code = 1; code <= 4; ++code)
        m_rowsReadWith[static_cast<size_t>(code - 1)] = rowsReadWithFunction(table, code);
    // marksChanged clamps this range, and an empty model gives last -1, so no signal is sent.
    marksChanged(0, rowCount() - 1);
}

int FunctionsInUseProxy::rowsLeftUnread(int position) const {
    // Positions outside the stored counts never carry a mark.
    if (position < 0 || position >= static_cast<int>(m_rowsReadWith.size()))
        return 0;
    const int code = EnabledFunctionList::codeAt(position);
    // A code outside 1 to 4, or an enabled function, yields 0, which means no mark.
    if (code < 1 || code > 4 || m_functions->list().at(position).isEnabled())
        return 0;
    return m_rowsReadWith[static_cast<size_t>(code - 1)];
}

void FunctionsInUseProxy::marksChanged(int first, int last) {
    // Only the rows of the read functions carry marks.
    last = std::min(last, static_cast<int>(m_rowsReadWith.size()) - 1);
    if (first > last)
        return;
    emit dataChanged(index(first, ColFunction), index(last, ColEnable),
                     {Qt::BackgroundRole, Qt::DecorationRole, Qt::ToolTipRole});
}

QVariant FunctionsInUseProxy::data(const QModelIndex& index, int role) const {
    const bool marksRole =
        role == Qt::BackgroundRole || role == Qt::DecorationRole || role == Qt::ToolTipRole;
    // Other roles, invalid indexes and columns after ColEnable pass straight to the source model.
    if (!marksRole || !index.isValid() || index.column() > ColEnable)
        return QIdentityProxyModel::data(index, role);
    const int rows = rowsLeftUnread(index.row());
    if (rows == 0)
        return QIdentityProxyModel::data(index, role);
    switch (role) {
    case Qt::BackgroundRole:
        // Translucent, so that it reads on a light and on a dark palette.
        return QBrush(QColor(255, 165, 0, 90));
    case Qt::DecorationRole:
        // The icon goes only in the function column; the enable cell gets just the background and
        // the tooltip.
        return index.column() == ColFunction ? QVariant(m_warningIcon) : QVariant();
    default:
        // The tooltip is the translated text with the count of rows filled in.
        return m_texts[added::AnalysisRowsNeedFunction].arg(QString::number(rows));
    }
}

} // namespace zz
