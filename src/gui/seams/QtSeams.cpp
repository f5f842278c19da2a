/*
 * Qt versions of the message-box, file-dialog and web-address seams. The three fixed-button boxes
 * share one helper. It builds a plain-text QMessageBox, swaps in the program's drawn icon and,
 * when a text table was given, renames Yes, No and OK from it. The choice box builds its own
 * buttons and turns a close without a button into the last choice. The save dialog takes a default
 * suffix from the filter, and one static chooser serves every window that is given no other.
 */
#include "gui/seams/QtSeams.h"

#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"
#include "gui/widgets/AppIcons.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QUrl>
#include <utility>

namespace zz {

QtUserDialogs::QtUserDialogs(QString caption, const TextTable* texts)
    : m_caption(std::move(caption))
    , m_texts(texts) {}

namespace {

// The program's drawn picture in place of the style's, at the size the style gives message-box
// icons. Qt then reports the box's kind as NoIcon; its accessible role stays an alert.
void showDrawnIcon(QMessageBox& box, QMessageBox::Icon icon) {
    const QIcon drawn = icons::messageBoxIcon(icon);
    // With no drawn picture for this kind, the style's own icon stays and Qt keeps reporting the
    // box's kind.
    if (drawn.isNull())
        return;
    const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    box.setIconPixmap(drawn.pixmap(QSize(size, size), box.devicePixelRatio()));
}

// Texts can hold file and language names; they are never read as markup.
int showBox(QWidget* parent, const TextTable* texts, QMessageBox::Icon icon, const QString& caption,
            const QString& text, QMessageBox::StandardButtons buttons,
            QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, caption, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    showDrawnIcon(box, icon);
    if (texts) {
        const std::pair<QMessageBox::StandardButton, int> captions[] = {{QMessageBox::Yes, added::ButtonYes},
                                                                        {QMessageBox::No, added::ButtonNo},
                                                                        {QMessageBox::Ok, added::ButtonOk}};
        for (const auto& [which, index] : captions) {
            // Only buttons the box holds are renamed; button() gives null for the others, such as
            // No in an error box.
            if (QAbstractButton* button = box.button(which))
                button->setText((*texts)[index]);
        }
    }
    box.setDefaultButton(defaultButton);
    // exec returns the standard button that was pressed, which askYesNo compares with Yes.
    return box.exec();
}

} // namespace

void QtUserDialogs::showError(QWidget* parent, const QString& text) {
    showBox(parent, m_texts, QMessageBox::Critical, m_caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtUserDialogs::showWarning(QWidget* parent, const QString& text) {
    showBox(parent, m_texts, QMessageBox::Warning, m_caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtUserDialogs::askYesNo(QWidget* parent, const QString& text) {
    // No is the default, so Enter without a deliberate choice answers false.
    return showBox(parent, m_texts, QMessageBox::Question, m_caption, text,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

int QtUserDialogs::askChoice(QWidget* parent, const QString& text, const QStringList& choices) {
    QMessageBox box(QMessageBox::Question, m_caption, text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    showDrawnIcon(box, QMessageBox::Question);
    QList<QAbstractButton*> buttons;
    // Every choice but the last is AcceptRole and the last is RejectRole; with choices A, B and
    // None, only None is the reject button.
    for (qsizetype i = 0; i < choices.size(); ++i) {
        const bool last = i + 1 == choices.size();
        buttons.append(box.addButton(choices[i], last ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
    }
    // An empty list adds no button, so no escape or default button is set.
    if (!buttons.isEmpty()) {
        box.setEscapeButton(buttons.back());
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons.back()));
    }
    box.exec();
    // clickedButton is null when the box is closed by Escape without an escape button or by the
    // close box; indexOf then gives -1, which maps to the last position. With three choices that
    // is 2, and with none it is -1.
    const qsizetype chosen = buttons.indexOf(box.clickedButton());
    return chosen < 0 ? static_cast<int>(choices.size()) - 1 : static_cast<int>(chosen);
}

QString QtFileChooser::chooseFileToOpen(QWidget* parent, const QString& caption, const QString& folder,
                                        const QString& filter) {
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString QtFileChooser::chooseFileToSave(QWidget* parent, const QString& caption, const QString& folder,
                                        const QString& filter) {
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without suffix gets the first filter's, before the dialog asks about
    // replacing a file, so that it asks about the file that will be written.
    static const QRegularExpression firstSuffix(QStringLiteral("\\*\\.(\\w+)"));
    // For the filter "Tables (*.csv *.txt)" the first match is "*.csv", so the default suffix is
    // "csv"; a filter with no "*.word" pattern sets no suffix.
    if (const QRegularExpressionMatch match = firstSuffix.match(filter); match.hasMatch())
        dialog.setDefaultSuffix(match.captured(1));
    // A cancel, or an accept with no selected file, yields an empty string, which the interface
    // treats as cancelled.
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().front()
               : QString();
}

FileChooser& platformFileChooser() {
    // A function-local static is built on the first call, and every later call returns the same
    // object.
    static QtFileChooser chooser;
    return chooser;
}

void DesktopUrlOpener::open(const QString& address) {
    // The text goes to QUrl as given; no address is checked here.
    QDesktopServices::openUrl(QUrl(address));
}

} // namespace zz
