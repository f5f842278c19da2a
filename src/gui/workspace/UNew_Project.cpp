/*
 * Collects a name for a new configuration and an optional bank file path, and creates the
 * configuration when OK is clicked or Enter is pressed in either field. Btn_OKClick picks the
 * path. An empty bank file field goes straight to createConfiguration. A filled one goes through
 * createFromBankFile, which checks the name, analyses the file, builds the configuration from its
 * image and shows any warning. Each refusal or error is shown in a box and keeps the dialog open
 * with its input, so only success calls accept(). showEvent empties both fields whenever the
 * program shows the dialog, so the one dialog object can be reused.
 */
#include "gui/workspace/UNew_Project.h"

#include "core/common/Errors.h"
#include "core/lang/AddedTexts.h"
#include "core/workspace/ConfigurationFromBankFile.h"
#include "core/workspace/Configurations.h"
#include "gui/widgets/FlatButton.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace zz {

TFNew_Project::TFNew_Project(AppContext& context, QWidget* parent)
    : BandedDialog(QStringLiteral("FNew_Project"), context.state.SoftwareCode, parent)
    , m_context(context)
    , m_label(new QLabel(this))
    , m_name(new QLineEdit(this))
    , m_bankLabel(new QLabel(this))
    , m_bankFile(new QLineEdit(this))
    , m_browse(new FlatButton(QStringLiteral("Btn_Browse"), this)) {
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setTextFormat(Qt::PlainText);
    m_name->setObjectName(QStringLiteral("E_New_Proj"));
    // With the fixed-size constraint set below, this minimum makes the dialog at least wide enough
    // for a 320-pixel name field.
    m_name->setMinimumWidth(320);
    // A mnemonic in the label's text moves the focus to the field it names.
    m_label->setBuddy(m_name);
    bodyLayout()->addWidget(m_label);
    bodyLayout()->addWidget(m_name);

    m_bankLabel->setObjectName(QStringLiteral("L_Bank_File"));
    m_bankLabel->setTextFormat(Qt::PlainText);
    m_bankFile->setObjectName(QStringLiteral("E_Bank_File"));
    m_bankLabel->setBuddy(m_bankFile);
    auto* bankRow = new QHBoxLayout;
    // Stretch factor 1 gives the field all the row's width left over beside the browse button.
    bankRow->addWidget(m_bankFile, 1);
    bankRow->addWidget(m_browse);
    bodyLayout()->addSpacing(6);
    bodyLayout()->addWidget(m_bankLabel);
    bodyLayout()->addLayout(bankRow);
    // The stretch keeps the controls packed at the top of the body.
    bodyLayout()->addStretch(1);

    // Cancel is given QDialog::Rejected. OK is wired to Btn_OKClick below, which decides itself
    // whether to accept.
    m_ok = addBandButton(QStringLiteral("Btn_OK"));
    m_cancel = addBandButton(QStringLiteral("Btn_Cancel"), QDialog::Rejected);
    connect(m_ok, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    connect(m_browse, &QPushButton::clicked, this, &TFNew_Project::Btn_BrowseClick);
    // Enter in the name field is the same as OK.
    connect(m_name, &QLineEdit::returnPressed, this, &TFNew_Project::Btn_OKClick);
    // Enter in the bank file field submits too, so either field can confirm.
    connect(m_bankFile, &QLineEdit::returnPressed, this, &TFNew_Project::Btn_OKClick);
    setTabOrder(m_name, m_bankFile);
    setTabOrder(m_bankFile, m_browse);

    // The dialog takes its layout's size and cannot be resized by hand, so longer captions from
    // Set_Lang resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // This must come after addBandButton, because Set_Lang writes the captions of m_ok and
    // m_cancel.
    Set_Lang();
}

// The main window calls this again after a language change, so every caption is read from the
// current text table each time.
void TFNew_Project::Set_Lang() {
    const TextTable& texts = m_context.state.Texts;
    setWindowTitle(texts[25]);
    titleBand()->descriptionLabel()->setText(texts[26]);
    m_label->setText(texts[27]);
    m_bankLabel->setText(texts[added::BankFileCaption]);
    m_browse->setText(texts[added::BankFileBrowse]);
    m_ok->setText(texts[28]);
    m_cancel->setText(texts[29]);
}

void TFNew_Project::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Only showings by the program reset the fields, so typed input survives being
    // minimized.
    if (!event->spontaneous()) {
        m_name->clear();
        m_bankFile->clear();
        m_name->setFocus();
    }
    BandedDialog::showEvent(event);
}

void TFNew_Project::Btn_BrowseClick() {
    const TextTable& texts = m_context.state.Texts;
    // Start where the file typed so far lies, else where the platform's dialog chooses.
    const QString typed = m_bankFile->text();
    // QFileInfo resolves a relative entry against the process's current directory. For example,
    // "banks/a.bin" starts the chooser in that directory's "banks" folder.
    const QString folder = typed.isEmpty() ? QString() : QFileInfo(typed).absolutePath();
    const QString chosen = m_context.fileChooser.chooseFileToOpen(
        this, texts[added::BankFileChooserCaption], folder, texts[added::BankFileChooserFilter]);
    // A cancelled chooser returns an empty string and leaves the field unchanged. Native
    // separators show the path as the platform writes it.
    if (!chosen.isEmpty())
        m_bankFile->setText(QDir::toNativeSeparators(chosen));
    // The focus goes back to the field, so Enter then confirms the dialog.
    m_bankFile->setFocus();
}

void TFNew_Project::Btn_OKClick() {
    const QString name = m_name->text();
    const QString bankFile = m_bankFile->text();
    if (!bankFile.isEmpty()) {
        // createFromBankFile has already shown any error. The return keeps a failed bank-file
        // attempt from falling through to plain creation.
        if (createFromBankFile(name, bankFile))
            accept();
        return;
    }
    const CreateOutcome outcome = createConfiguration(m_context.state, name);
    if (outcome != CreateOutcome::Created) {
        // The refusal message is built from the outcome and the typed name.
        m_context.dialogs.showError(this, refusalMessage(m_context.state.Texts, outcome, name));
        return;
    }
    accept();
}

bool TFNew_Project::createFromBankFile(const QString& name, const QString& bankFile) {
    UComon& state = m_context.state;
    const TextTable& texts = state.Texts;
    // The name is checked first, so its refusals come as they do without a bank file.
    CreateOutcome outcome = checkNewConfigurationName(state, name);
    if (outcome != CreateOutcome::Created) {
        m_context.dialogs.showError(this, refusalMessage(texts, outcome, name));
        return false;
    }
    // A FileError reports its problem(), and any other Error its message(). Both end in the
    // unreadable-file message, and the dialog stays open.
    image::RestoreAnalysis analysis;
    try {
        analysis = analyseBankFile(bankFile);
    } catch (const FileError& e) {
        m_context.dialogs.showError(this, bankFileUnreadableMessage(texts, bankFile, e.problem()));
        return false;
    } catch (const Error& e) {
        m_context.dialogs.showError(this, bankFileUnreadableMessage(texts, bankFile, e.message()));
        return false;
    }
    // An analysis without a configuration has refused the image, and its list of refusals goes
    // into the message.
    if (!analysis.configuration) {
        m_context.dialogs.showError(this, bankFileRefusedMessage(texts, bankFile, analysis.refusals));
        return false;
    }
    try {
        // Creation returns its own CreateOutcome, which is tested below with the same refusal
        // messages as the name check. An Error thrown while writing is reported separately.
        outcome = createConfigurationFromImage(state, name, *analysis.configuration);
    } catch (const Error& e) {
        m_context.dialogs.showError(this, restoredFilesNotWrittenMessage(texts, e.message()));
        return false;
    }
    if (outcome != CreateOutcome::Created) {
        m_context.dialogs.showError(this, refusalMessage(texts, outcome, name));
        return false;
    }
    // The warning does not stop the dialog from closing. An empty warning means there is nothing
    // to tell.
    const QString warning = restoredConfigurationWarning(texts, *analysis.configuration);
    if (!warning.isEmpty())
        m_context.dialogs.showWarning(this, warning);
    return true;
}

} // namespace zz
