/*
 * Sends every way of leaving a table dialog unsaved (the Cancel button, Escape and the close box)
 * through mayDiscardEdits. When the user declines to lose the edits, the dialog stays open and the
 * grid gets the focus back.
 */
#include "gui/tables/TableDialog.h"

#include "core/lang/TextTable.h"
#include "core/tables/TableMessages.h"
#include "gui/tables/SpreadsheetGrid.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace zz {

TableDialog::TableDialog(const QString& objectName, AppContext& context, QWidget* parent)
    : BandedDialog(objectName, context.state.SoftwareCode, parent)
    , m_tableContext(context) {}

void TableDialog::Btn_CancelClick() {
    if (mayDiscardEdits())
        reject();
}

bool TableDialog::mayDiscardEdits() {
    // Committing first makes a text still typed in an open cell count as an edit before hasEdits
    // is asked.
    editedGrid()->commitOpenEditor();
    if (!hasEdits() || m_tableContext.dialogs.askYesNo(this, m_tableContext.state.Texts[kDiscardChangesText]))
        return true;
    editedGrid()->setFocus();
    return false;
}

void TableDialog::keyPressEvent(QKeyEvent* event) {
    // Escape is Cancel, question included.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Btn_CancelClick();
        return;
    }
    BandedDialog::keyPressEvent(event);
}

void TableDialog::closeEvent(QCloseEvent* event) {
    if (!mayDiscardEdits()) {
        event->ignore();
        return;
    }
    BandedDialog::closeEvent(event);
}

} // namespace zz
