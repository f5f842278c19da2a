/*
 * Sets each drawn cell's background to the palette's button brush after the usual style setup.
 */
#include "gui/tables/FixedColumnDelegate.h"

namespace zz {

void FixedColumnDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    option->backgroundBrush = option->palette.button();
}

} // namespace zz
