/*
 * A modal window shows an endless busy bar and a label with the updater's elapsed seconds, which a
 * timer refreshes only while waitForUpdater runs its exec loop. The runner's finished signal sets
 * m_ended, shows the last time and accepts the window if it is showing. Until m_ended is set,
 * reject and closeEvent keep the window open. If the window is made before the updater starts, an
 * end that comes before waitForUpdater is still recorded.
 */
#include "gui/update/UpdateProgressWindow.h"

#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"
#include "core/update/UpdaterRunner.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace zz {

// A title bar without system buttons, so there is no close button.
UpdateProgressWindow::UpdateProgressWindow(const TextTable& texts, UpdaterRunner& runner, QWidget* parent,
                                           std::chrono::milliseconds refresh)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_texts(texts)
    , m_runner(runner)
    , m_label(new QLabel(this)) {
    setObjectName(QStringLiteral("FUpdateProgress"));
    setWindowTitle(texts[added::UpdateProgressCaption]);
    setModal(true);

    m_label->setObjectName(QStringLiteral("L_Progress"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setMinimumWidth(300);
    auto* busy = new QProgressBar(this);
    busy->setObjectName(QStringLiteral("PB_Busy"));
    busy->setRange(0, 0); // how long the updater takes is not known
    busy->setTextVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(10);
    layout->addWidget(m_label);
    layout->addWidget(busy);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_refresh.setInterval(refresh);
    connect(&m_refresh, &QTimer::timeout, this, &UpdateProgressWindow::showElapsed);
    connect(&m_runner, &UpdaterRunner::finished, this, &UpdateProgressWindow::updaterEnded);
    showElapsed();
}

void UpdateProgressWindow::waitForUpdater() {
    // Avoids an exec loop with nothing left that could end it.
    if (m_ended || !m_runner.isRunning())
        return;
    m_refresh.start();
    exec();
    m_refresh.stop();
}

void UpdateProgressWindow::showElapsed() {
    // Whole seconds only: 1900 ms shows as 1.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(m_runner.elapsed()).count();
    m_label->setText(m_texts[added::UpdateProgressLabel].arg(seconds));
}

void UpdateProgressWindow::updaterEnded() {
    m_ended = true;
    showElapsed();
    // An end before exec only sets m_ended; waitForUpdater then returns at once.
    if (isVisible())
        accept();
}

// Escape does not close it: the wait ends only with the updater or the time limit.
void UpdateProgressWindow::reject() {
    if (m_ended)
        QDialog::reject();
}

void UpdateProgressWindow::closeEvent(QCloseEvent* event) {
    if (m_ended)
        event->accept();
    else
        event->ignore();
}

} // namespace zz
