/*
 * Edits a cell through a fixed combo box of dataTypeTexts. The cell's text is mapped to a combo
 * position through its type code, and the chosen text is written back. Each activation commits at
 * once through commitData, and the wheel over the editor is passed to its parent instead.
 */
#include "gui/tables/DataTypeDelegate.h"

#include "core/tables/TranslateTable.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>

namespace zz {

QWidget* DataTypeDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex&) const {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("CB_DataType"));
    combo->setEditable(false);
    combo->setFrame(false);
    // The order here must follow codes 1 to 4, since setEditorData shows code n at position n-1.
    combo->addItems(dataTypeTexts());
    // A choice reaches the cell at once, even when the editor then stays open.
    auto* self = const_cast<DataTypeDelegate*>(this);
    // commitData is emitted from a const method through a non-const pointer. With the delegate as
    // the context object, the connection ends when either the delegate or the combo goes.
    connect(combo, &QComboBox::activated, self, [self, combo] { emit self->commitData(combo); });
    return combo;
}

void DataTypeDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* combo = static_cast<QComboBox*>(editor);
    // Example: a cell naming the type with code 3 selects position 2, while text with no code
    // gives -1 and leaves the combo blank.
    const std::optional<int> code = dataTypeCodeOfCell(index.data(Qt::EditRole).toString());
    // The drop-down lists the types in the order of their codes 1 to 4.
    combo->setCurrentIndex(code ? *code - 1 : -1);
}

void DataTypeDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
    const auto* combo = static_cast<QComboBox*>(editor);
    // Position -1 means nothing was picked, so the cell keeps its old text.
    if (combo->currentIndex() >= 0)
        model->setData(index, combo->currentText(), Qt::EditRole);
}

bool DataTypeDelegate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        // The wheel goes to the editor's parent so the grid scrolls. It is consumed even when
        // there is no parent.
        if (auto* editor = qobject_cast<QWidget*>(watched); editor && editor->parentWidget())
            QCoreApplication::sendEvent(editor->parentWidget(), event);
        return true;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

void DataTypeDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex&) const {
    // The editor covers the whole cell, with no frame drawn around it.
    editor->setGeometry(option.rect);
}

} // namespace zz
