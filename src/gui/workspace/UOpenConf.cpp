/*
 * Lists the configuration names found under the projects directory in a single-selection list and
 * keeps Name_Conf equal to the highlighted name. Each showing by the program reloads the names,
 * preselects the active configuration (or else the first row) and gives the list the focus. OK,
 * Enter in the list and a double click all accept, and the main window then reads Name_Conf.
 * Cancel does not reset Name_Conf, which already holds the preselected or last highlighted name.
 */
#include "gui/workspace/UOpenConf.h"

#include "core/workspace/Configurations.h"
#include "gui/widgets/FlatButton.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QShowEvent>
#include <QVBoxLayout>

namespace zz {

TFOpenConf::TFOpenConf(AppContext& context, QWidget* parent)
    : BandedDialog(QStringLiteral("FOpenConf"), context.state.SoftwareCode, parent)
    , m_context(context)
    , m_label(new QLabel(this))
    , m_list(new QListWidget(this)) {
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setTextFormat(Qt::PlainText);
    m_list->setObjectName(QStringLiteral("ListBox1"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Row numbers must match indexes into m_names, which both showEvent and ListBox1Click rely on.
    m_list->setSortingEnabled(false);
    m_label->setBuddy(m_list);
    bodyLayout()->addWidget(m_label);
    bodyLayout()->addWidget(m_list, 1);

    m_ok = addBandButton(QStringLiteral("Btn_OK"), QDialog::Accepted);
    m_cancel = addBandButton(QStringLiteral("Btn_Cancel"), QDialog::Rejected);
    // A keyboard selection counts like a click; a double click confirms.
    connect(m_list, &QListWidget::currentRowChanged, this, &TFOpenConf::ListBox1Click);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    m_list->installEventFilter(this); // Enter confirms like OK

    setSizeGripEnabled(true);
    // This is only the starting size. The size grip lets the user resize the dialog.
    resize(420, 360);
    Set_Lang();
}

void TFOpenConf::Set_Lang() {
    const TextTable& texts = m_context.state.Texts;
    setWindowTitle(texts[33]);
    titleBand()->descriptionLabel()->setText(texts[34]);
    m_label->setText(texts[35]);
    m_ok->setText(texts[36]);
    m_cancel->setText(texts[37]);
}

void TFOpenConf::Load_Existing_Configuration() {
    // Reloaded on each showing, so configurations created since the last showing appear.
    m_names = listConfigurations(m_context.state.ProjectsDir);
}

void TFOpenConf::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        Load_Existing_Configuration();
        // The blocker is held for the whole block, so clearing, filling and preselecting do not
        // call ListBox1Click. Name_Conf is set explicitly below.
        const QSignalBlocker blocker(m_list);
        m_list->clear();
        m_list->addItems(m_names);
        // Where names differ only in letter case they are different configurations, so the exact
        // name wins over one that matches it without regard to case.
        const QString active = activeConfigurationFolderName(m_context.state);
        const int exact = active.isEmpty() ? -1 : static_cast<int>(m_names.indexOf(active));
        const int found = exact >= 0 ? exact : Search_Open_Conf(m_names, active);
        // When nothing matches, row 0 is chosen. When the list is empty, the row is -1, nothing is
        // selected and Name_Conf keeps its previous value.
        const int row = found >= 0 ? found : (m_names.isEmpty() ? -1 : 0);
        if (row >= 0) {
            m_list->setCurrentRow(row);
            Name_Conf = m_names[row];
        }
        m_list->setFocus();
    }
    BandedDialog::showEvent(event);
}

bool TFOpenConf::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Going through the OK button makes Enter do exactly what a click on OK does.
            // Returning true keeps the list from handling the key as well.
            m_ok->click();
            return true;
        }
    }
    return BandedDialog::eventFilter(watched, event);
}

void TFOpenConf::ListBox1Click(int row) {
    // The range check ignores the -1 sent when the list is cleared, so Name_Conf is left as it
    // was.
    if (row >= 0 && row < m_names.size())
        Name_Conf = m_names[row];
}

} // namespace zz
