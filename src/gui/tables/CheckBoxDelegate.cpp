/*
 * Draws and toggles a check box in the centre of a cell. checkBoxRect places the box, and both
 * paint and editorEvent use it, so the drawn box and the area that takes clicks agree. Painting
 * takes two passes: the style's item background with no indicator, text or icon, then the check
 * indicator alone. A toggle writes the opposite of the cell's current check state back through the
 * model.
 */
#include "gui/tables/CheckBoxDelegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zz {
namespace {

const QStyle* styleOf(const QStyleOptionViewItem& option) {
    // Falls back to the application style when the option names no widget, as for options built
    // outside a view.
    return option.widget ? option.widget->style() : QApplication::style();
}

bool isChecked(const QModelIndex& index) {
    // Only Checked counts, so PartiallyChecked and a missing value read as unchecked and a toggle
    // makes them Checked.
    return index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

} // namespace

QRect CheckBoxDelegate::checkBoxRect(const QStyleOptionViewItem& option) {
    const QStyle* style = styleOf(option);
    const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget),
                     style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget));
    // Example: a 13 by 13 indicator in a 60 by 20 cell at the origin lands at x (60-13)/2 = 23 and
    // y (20-13)/2 = 3.
    return QStyle::alignedRect(option.direction, Qt::AlignCenter, size, option.rect);
}

void CheckBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    const QStyle* style = styleOf(cell);

    // The cell's background, selection and focus, without the box the style would put at the left.
    QStyleOptionViewItem background(cell);
    // Without clearing these, drawControl would also draw the style's own box, the text or the
    // icon next to the centred box.
    background.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    background.text.clear();
    background.icon = QIcon();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, cell.widget);

    QStyleOptionViewItem box(cell);
    box.rect = checkBoxRect(cell);
    // The state inherited from the cell is cleared, focus included, so the indicator shows only On
    // or Off, taken from the model.
    box.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange | QStyle::State_HasFocus);
    box.state |= isChecked(index) ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, cell.widget);
}

QSize CheckBoxDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QStyle* style = styleOf(option);
    // Example: a focus margin of 2 gives 2*2+4 = 8, so a 13 by 13 indicator asks for at least 21
    // by 21. The base hint is only enlarged, never shrunk.
    const int margin = 2 * style->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, option.widget) + 4;
    const QSize box(style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget),
                    style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget));
    return QStyledItemDelegate::sizeHint(option, index).expandedTo(box + QSize(margin, margin));
}

bool CheckBoxDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    const Qt::ItemFlags flags = model->flags(index);
    // Cells that are not user-checkable or are disabled get the default handling, whatever the
    // event.
    if (!flags.testFlag(Qt::ItemIsUserCheckable) || !flags.testFlag(Qt::ItemIsEnabled))
        return false;

    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Other buttons, and clicks outside the box, pass on to the view unchanged.
        if (mouse->button() != Qt::LeftButton || !checkBoxRect(option).contains(mouse->position().toPoint()))
            return false;
        // The press makes the cell current as usual; the release toggles; a double click on
        // the box is used up so that it starts nothing else.
        if (event->type() == QEvent::MouseButtonPress)
            return false;
        if (event->type() == QEvent::MouseButtonDblClick)
            return true;
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Only Space and Select toggle from the keyboard; every other key is left to the view.
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
        break;
    }
    default:
        return false;
    }
    // The new state is the opposite of the one read just before. The setData result is returned,
    // so a write the model refuses counts as unhandled.
    return model->setData(index, isChecked(index) ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

} // namespace zz
