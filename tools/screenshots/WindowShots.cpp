#include "screenshots/WindowShots.h"

#include "core/common/Errors.h"
#include "core/common/FileIo.h"
#include "core/workspace/Workspace.h"
#include "gui/commissioning/UCommissioning.h"
#include "gui/widgets/FlatButton.h"
#include "gui/workspace/UZevazerazueFirmWare.h"
#include "screenshots/GlyphCheck.h"
#include "screenshots/OfflineServices.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <utility>

namespace zz::shots {

namespace {

constexpr int kOpeningTimeLimitMs = 5000;
constexpr int kCheckTimeLimitMs = 30000;

} // namespace

void settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

WindowShots::WindowShots(TFZevazerazueFirmWare& mainWindow, QString outputDir)
    : m_mainWindow(mainWindow)
    , m_outputDir(std::move(outputDir)) {}

void WindowShots::takeMainWindow(const QString& name) {
    settle();
    save(m_mainWindow, name);
}

void WindowShots::takeDialog(const QString& buttonName, const QString& dialogName, const QString& name) {
    auto* button = m_mainWindow.findChild<FlatButton*>(buttonName);
    if (!button || !button->isEnabled()) {
        m_failures.append(QStringLiteral("%1: the button %2 is missing or disabled").arg(name, buttonName));
        return;
    }
    // The dialog runs its own event loop inside the click; the timer finds it there.
    bool pictured = false;
    QTimer watch;
    QElapsedTimer waited;
    waited.start();
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == dialogName && modal->isVisible()) {
            watch.stop();
            settle();
            save(*modal, name);
            pictured = true;
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        } else if (waited.elapsed() > kOpeningTimeLimitMs) {
            watch.stop();
            if (modal)
                modal->close();
        }
    });
    watch.start();
    // A click as the keyboard gives it: no pointer is left over the button.
    button->click();
    watch.stop();
    if (!pictured)
        m_failures.append(
            QStringLiteral("%1: %2 did not open the dialog %3").arg(name, buttonName, dialogName));
}

void WindowShots::takeCommissioning(const QString& name, const QString& reportPdf, NoFileChooser& chooser,
                                    const std::function<void(gateway::GatewayEngine&)>& prepare) {
    auto* button = m_mainWindow.findChild<FlatButton*>(QStringLiteral("Btn_Commissioning"));
    if (!button || !button->isEnabled()) {
        m_failures.append(
            QStringLiteral("%1: the button Btn_Commissioning is missing or disabled").arg(name));
        return;
    }
    bool pictured = false;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<TFCommissioning*>(QApplication::activeModalWidget());
        if (!window) {
            m_failures.append(QStringLiteral("%1: the commissioning window did not open").arg(name));
            return;
        }
        window->setSimulatorPreparation(prepare);
        window->findChild<FlatButton*>(QStringLiteral("Btn_Run"))->click();
        QElapsedTimer waited;
        waited.start();
        while ((window->isRunning() || !window->lastOutcome()) && waited.elapsed() < kCheckTimeLimitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!window->lastOutcome()) {
            m_failures.append(QStringLiteral("%1: the check did not end").arg(name));
            window->reject();
            return;
        }
        settle();
        save(*window, name);
        pictured = true;
        chooser.nextSave = reportPdf;
        window->findChild<FlatButton*>(QStringLiteral("Btn_Report"))->click();
        waited.restart();
        while (window->isWritingReport() && waited.elapsed() < kCheckTimeLimitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        window->reject();
    });
    button->click();
    if (pictured && !QFileInfo::exists(reportPdf))
        m_failures.append(QStringLiteral("%1: the report %2 was not written").arg(name, reportPdf));
}

void WindowShots::save(QWidget& window, const QString& name) {
    for (const QString& line : charactersWithoutGlyph(window))
        m_failures.append(QStringLiteral("%1: no glyph for %2").arg(name, line));
    const QImage image = window.grab().toImage();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG")) {
        m_failures.append(QStringLiteral("%1: the window could not be pictured").arg(name));
        return;
    }
    const QString path = joinPath(m_outputDir, name + QStringLiteral(".png"));
    try {
        writeFileAtomically(path, png);
        m_written.append(path);
    } catch (const Error& e) {
        m_failures.append(e.message());
    }
}

} // namespace zz::shots
