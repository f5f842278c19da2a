/*
 * Builds the frame the program's dialogs share, stacked with no margins or gaps: a title band, the
 * body layout that subclasses fill, a sunken line and the button band. On each non-spontaneous
 * showing the dialog assigns Alt shortcuts from the current captions, fits itself to the screen,
 * then centres itself.
 */
#include "gui/widgets/BandedDialog.h"

#include "gui/widgets/AppStyle.h"
#include "gui/widgets/ButtonShortcuts.h"
#include "gui/widgets/FlatButton.h"
#include "gui/widgets/WindowFit.h"

#include <QFrame>
#include <QShowEvent>
#include <QVBoxLayout>

namespace zz {

BandedDialog::BandedDialog(const QString& objectName, const QString& softwareCode, QWidget* parent)
    : QDialog(parent)
    , m_titleBand(new TitleBand(softwareCode, this))
    , m_body(new QVBoxLayout)
    , m_buttonBand(new ButtonBand(this)) {
    setObjectName(objectName);
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleBand);
    m_body->setContentsMargins(12, 10, 12, 6);
    // Margins only around the body, so both bands reach the edges; stretch 1 gives the body any
    // extra height.
    layout->addLayout(m_body, 1);
    layout->addWidget(separator);
    layout->addWidget(m_buttonBand);
}

FlatButton* BandedDialog::addBandButton(const QString& objectName, int modalResult) {
    auto* button = new FlatButton(objectName, this);
    button->setModalResult(modalResult);
    m_buttonBand->addButton(button);
    return button;
}

void BandedDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows, such as restoring from minimised, are skipped. Fitting comes before
    // centring so the centring uses the fitted size.
    if (!event->spontaneous()) {
        assignAltShortcuts(this);
        fitToScreen(this);
        style::centerOnScreen(this);
    }
}

} // namespace zz
