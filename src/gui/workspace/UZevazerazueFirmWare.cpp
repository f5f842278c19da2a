/*
 * Builds and runs the main window. A title band holds an update link and info, options and close
 * buttons. Below it, a box names the active configuration above a grid of numbered step labels,
 * each with its step buttons. The constructor builds the controls, runs the workspace start-up,
 * applies the version-timer rule and sets the texts. It then registers two callbacks in the shared
 * AppContext, which the destructor clears, and finally creates the step dialogs. Every button goes
 * to Btn_Click, which runs the step's modal dialog and then refreshes what the step may have
 * changed: the configuration labels, the translate-table flag and the buttons that depend on them.
 * An empty ProjectDir means no configuration is open.
 */
#include "gui/workspace/UZevazerazueFirmWare.h"

#include "core/common/Errors.h"
#include "core/image/BankFile.h"
#include "core/lang/AddedTexts.h"
#include "core/options/MakerLinks.h"
#include "core/options/VersionChecker.h"
#include "core/params/ParGenFile.h"
#include "core/workspace/ConfigurationReview.h"
#include "core/workspace/Configurations.h"
#include "core/workspace/SettingsFile.h"
#include "gui/commissioning/UCommissioning.h"
#include "gui/options/UAbout.h"
#include "gui/options/USoftOptions.h"
#include "gui/params/UParGen2.h"
#include "gui/tables/UEnableFunctions.h"
#include "gui/tables/UTranslateTable_914.h"
#include "gui/update/UBootTCP.h"
#include "gui/widgets/AppIcons.h"
#include "gui/widgets/AppStyle.h"
#include "gui/widgets/ButtonShortcuts.h"
#include "gui/widgets/ClickableLabel.h"
#include "gui/widgets/FlatButton.h"
#include "gui/workspace/UNew_Project.h"
#include "gui/workspace/UOpenConf.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

namespace zz {

namespace {

// The first check comes 60000 ms (one minute) after the timer starts. After each answer the
// interval becomes 7200000 ms, two hours.
constexpr int kFirstCheckDelayMs = 60000;
constexpr int kCheckIntervalMs = 7200000;

// A bold label in the step colour, set through the palette's WindowText role.
QLabel* stepLabel(const QString& objectName, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, style::kStepLabelColor);
    label->setPalette(pal);
    return label;
}

// These are the square icon buttons of the title band, with 20×20 icons.
FlatButton* iconButton(const QString& objectName, const QIcon& icon, QWidget* parent) {
    auto* button = new FlatButton(objectName, parent);
    button->setIcon(icon);
    button->setIconSize(QSize(20, 20));
    return button;
}

} // namespace

// CustomizeWindowHint keeps only the listed hints, so the window has a title, a system menu and a
// close button but no minimize or maximize button.
TFZevazerazueFirmWare::TFZevazerazueFirmWare(AppContext& context, const QString& appDir)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint)
    , m_context(context)
    , m_state(context.state) {
    setObjectName(QStringLiteral("FZevazerazueFirmWare"));
    m_timerUpdate.setObjectName(QStringLiteral("Timer_Update"));
    // The timer is not started here. applyUpdateTimerRule below decides whether it runs.
    m_timerUpdate.setInterval(kFirstCheckDelayMs);
    connect(&m_timerUpdate, &QTimer::timeout, this, &TFZevazerazueFirmWare::Timer_UpdateTimer);

    buildControls();
    // Titles and texts are read from m_state only after the start-up has run on it. The report is
    // kept until the first showing, when its problems are shown.
    m_startupReport = runWorkspaceStartUp(m_state, appDir);
    applyUpdateTimerRule();
    setWindowTitle(m_state.MainTitle);
    m_titleBand->codeLabel()->setText(m_state.SoftwareCode);
    m_titleBand->descriptionLabel()->setText(m_state.SoftwareDescription);
    m_qtTexts.follow(m_state.Texts.language());
    Set_Lang();
    Set_Files(m_state);

    // Other windows reach these two actions through the shared context. The destructor resets
    // both, so no holder of the context can call into a destroyed window.
    m_context.changeLanguage = [this] {
        Change_Language();
    };
    m_context.applyUpdateTimerRule = [this] {
        applyUpdateTimerRule();
    };
    // The dialogs are created last and as children of this window, so Qt deletes them with it.
    createWindows();
}

TFZevazerazueFirmWare::~TFZevazerazueFirmWare() {
    m_context.changeLanguage = nullptr;
    m_context.applyUpdateTimerRule = nullptr;
}

void TFZevazerazueFirmWare::buildControls() {
    m_titleBand = new TitleBand(m_state.SoftwareCode, this);
    m_LL_Update = new QLabel(this);
    m_LL_Update->setObjectName(QStringLiteral("LL_Update"));
    m_LL_Update->setTextFormat(Qt::RichText);
    m_LL_Update->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // Links are handed to m_context.urls through linkActivated instead of being opened by the
    // label itself.
    m_LL_Update->setOpenExternalLinks(false);
    // StrongFocus lets the keyboard reach the link, which is first in the tab order.
    m_LL_Update->setFocusPolicy(Qt::StrongFocus);
    // It stays hidden until a version check reports a newer version.
    m_LL_Update->hide();
    // The link takes the room the band has left and wraps there; its one-line width would
    // otherwise widen the fixed-size window when it appears.
    m_LL_Update->setWordWrap(true);
    m_LL_Update->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_LL_Update->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    connect(m_LL_Update, &QLabel::linkActivated, this,
            [this](const QString& link) { m_context.urls.open(link); });
    m_Btn_Info = iconButton(QStringLiteral("Btn_Info"), icons::information(), this);
    m_Btn_Opz = iconButton(QStringLiteral("Btn_Opz"), icons::options(), this);
    m_Btn_Close = iconButton(QStringLiteral("Btn_Close"), icons::close(), this);
    m_titleBand->addTrailingWidget(m_LL_Update, 1);
    m_titleBand->addTrailingWidget(m_Btn_Info);
    m_titleBand->addTrailingWidget(m_Btn_Opz);
    m_titleBand->addTrailingWidget(m_Btn_Close);

    m_L_Begin = stepLabel(QStringLiteral("L_Begin"), this);
    m_Shape2 = new QFrame(this);
    m_Shape2->setObjectName(QStringLiteral("Shape2"));
    // The object-name selector confines the border to this frame. Without it, the labels inside
    // would get the border too, since QLabel is itself a QFrame.
    m_Shape2->setStyleSheet(
        QStringLiteral("QFrame#Shape2 { background: white; border: 1px solid %1; border-radius: 3px; }")
            .arg(style::kFrameColor.name()));
    m_L_Name_Conf = new QLabel(m_Shape2);
    m_L_Name_Conf->setObjectName(QStringLiteral("L_Name_Conf"));
    m_L_Name_Conf_L2 = new QLabel(m_Shape2);
    m_L_Name_Conf_L2->setObjectName(QStringLiteral("L_Name_Conf_L2"));
    // Names and translations are shown as typed, never as markup.
    m_L_Name_Conf->setTextFormat(Qt::PlainText);
    m_L_Name_Conf_L2->setTextFormat(Qt::PlainText);
    QFont nameFont = m_L_Name_Conf_L2->font();
    nameFont.setBold(true);
    m_L_Name_Conf_L2->setFont(nameFont);
    auto* boxLayout = new QVBoxLayout(m_Shape2);
    boxLayout->setContentsMargins(10, 6, 10, 6);
    boxLayout->addWidget(m_L_Name_Conf);
    boxLayout->addWidget(m_L_Name_Conf_L2);

    // Creates six labels, named L_Step_1 to L_Step_6.
    for (int i = 0; i < 6; ++i)
        m_L_Step[i] = stepLabel(QStringLiteral("L_Step_%1").arg(i + 1), this);
    m_Btn_New = new FlatButton(QStringLiteral("Btn_New"), this);
    m_Btn_Open = new FlatButton(QStringLiteral("Btn_Open"), this);
    m_Btn_Prm_Gen = new FlatButton(QStringLiteral("Btn_Prm_Gen"), this);
    m_Btn_TranslateTable = new FlatButton(QStringLiteral("Btn_TranslateTable"), this);
    m_Btn_Enable_Functions = new FlatButton(QStringLiteral("Btn_Enable_Functions"), this);
    m_Btn_CreateBin_UDP = new FlatButton(QStringLiteral("Btn_CreateBin_UDP"), this);
    m_Btn_Commissioning = new FlatButton(QStringLiteral("Btn_Commissioning"), this);
    // Both buttons start disabled. refreshCommissioningButton, through Set_Lang, and
    // refreshTranslateTableButton, at the first showing, enable them when their conditions hold.
    m_Btn_Commissioning->setEnabled(false);
    m_Btn_TranslateTable->setEnabled(false);
    m_L_Ostrel = new ClickableLabel(QStringLiteral("L_Ostrel"), this);
    m_L_Ostrel->showAsLink();
    m_L_Ostrel->setFocusPolicy(Qt::NoFocus);
    // The address is set once here and is not part of Set_Lang.
    m_L_Ostrel->setText(makerWebAddress(m_context.server));
    connect(m_L_Ostrel, &ClickableLabel::clicked, this,
            [this] { m_context.urls.open(homePageUrl(m_context.server)); });

    auto* shape1 = new QFrame(this);
    shape1->setObjectName(QStringLiteral("Shape1"));
    shape1->setFrameShape(QFrame::HLine);
    shape1->setFrameShadow(QFrame::Sunken);

    const QList<FlatButton*> stepButtons = {
        m_Btn_New,           m_Btn_Open,         m_Btn_Prm_Gen, m_Btn_TranslateTable, m_Btn_Enable_Functions,
        m_Btn_CreateBin_UDP, m_Btn_Commissioning};
    // One minimum width for all seven step buttons lines them up in the grid's columns.
    for (FlatButton* button : stepButtons)
        button->setMinimumWidth(190);
    // All ten buttons dispatch through Btn_Click, each passing its own pointer.
    for (FlatButton* button : stepButtons + QList<FlatButton*>{m_Btn_Info, m_Btn_Opz, m_Btn_Close})
        connect(button, &QPushButton::clicked, this, [this, button] { Btn_Click(button); });

    auto* steps = new QGridLayout;
    steps->setHorizontalSpacing(14);
    steps->setVerticalSpacing(10);
    // Column 0 holds the step labels. Column 3 takes all spare width, which pushes the website
    // label to the right edge.
    steps->setColumnMinimumWidth(0, 70);
    steps->addWidget(m_L_Begin, 0, 0);
    // The configuration box spans columns 1 to 3, across the step buttons.
    steps->addWidget(m_Shape2, 0, 1, 1, 3);
    steps->addWidget(m_L_Step[0], 1, 0);
    steps->addWidget(m_Btn_New, 1, 1);
    steps->addWidget(m_Btn_Open, 1, 2);
    steps->addWidget(m_L_Step[1], 2, 0);
    steps->addWidget(m_Btn_Prm_Gen, 2, 1);
    steps->addWidget(m_L_Step[2], 3, 0);
    steps->addWidget(m_Btn_TranslateTable, 3, 1);
    steps->addWidget(m_L_Step[3], 4, 0);
    steps->addWidget(m_Btn_Enable_Functions, 4, 1);
    steps->addWidget(m_L_Step[4], 5, 0);
    steps->addWidget(m_Btn_CreateBin_UDP, 5, 1);
    steps->addWidget(m_L_Ostrel, 5, 3, Qt::AlignRight | Qt::AlignVCenter);
    steps->addWidget(m_L_Step[5], 6, 0);
    steps->addWidget(m_Btn_Commissioning, 6, 1);
    steps->setColumnStretch(3, 1);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 14, 16, 14);
    body->addLayout(steps);
    body->addSpacing(10);
    body->addWidget(shape1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleBand);
    layout->addLayout(body);
    // The window follows its content and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(m_LL_Update, m_Btn_Info);
    setTabOrder(m_Btn_Info, m_Btn_Opz);
    setTabOrder(m_Btn_Opz, m_Btn_Close);
    setTabOrder(m_Btn_Close, m_Btn_New);
    setTabOrder(m_Btn_New, m_Btn_Open);
    setTabOrder(m_Btn_Open, m_Btn_Prm_Gen);
    // Tab goes from the parameters button to the bank-file button before the translate table and
    // enable-functions buttons, which differs from the row order of the grid.
    setTabOrder(m_Btn_Prm_Gen, m_Btn_CreateBin_UDP);
    setTabOrder(m_Btn_CreateBin_UDP, m_Btn_TranslateTable);
    setTabOrder(m_Btn_TranslateTable, m_Btn_Enable_Functions);
    setTabOrder(m_Btn_Enable_Functions, m_Btn_Commissioning);
}

void TFZevazerazueFirmWare::createWindows() {
    m_newProject = new TFNew_Project(m_context, this);
    m_openConf = new TFOpenConf(m_context, this);
    m_softOptions = new TFSoftOptions(m_context, this);
    m_about = new TFAbout(m_context, this);
    m_translateTable = new TFTranslateTable_914(m_context, this);
    m_bootTcp = new TFBootTCP(m_context, this);
    m_parGen = new TFParGen2(m_context, this);
    m_enableFunctions = new TFEnableFunctions(m_context, this);
}

void TFZevazerazueFirmWare::Set_Lang() {
    const TextTable& texts = m_state.Texts;
    m_L_Begin->setText(texts[0]);
    // Steps 1 to 5 take texts 1 to 5. Step 6 comes from the added texts.
    for (int i = 0; i < 5; ++i)
        m_L_Step[i]->setText(texts[1 + i]);
    m_L_Step[5]->setText(texts[added::CommissioningStep]);
    m_Btn_Info->setHint(texts[12]);
    m_Btn_Opz->setHint(texts[13]);
    m_Btn_Close->setHint(texts[14]);
    m_Btn_New->setText(texts[15]);
    m_Btn_Open->setText(texts[16]);
    m_Btn_CreateBin_UDP->setText(texts[17]);
    m_Btn_Prm_Gen->setText(texts[20]);
    m_Btn_TranslateTable->setText(texts[22]);
    m_Btn_Enable_Functions->setText(texts[24]);
    m_Btn_Commissioning->setText(texts[added::CommissioningButton]);
    m_Btn_Commissioning->setHint(texts[added::CommissioningButtonHint]);
    // The update link and the configuration box contain translated text, so they are rebuilt with
    // every language change.
    applyUpdateLinkText();
    applyConfigurationLabels();
    // This runs after all captions are set, so the Alt letters follow the new texts.
    assignAltShortcuts(this);
}

void TFZevazerazueFirmWare::applyUpdateLinkText() {
    m_LL_Update->setText(anchorMarkup(downloadPageUrl(m_context.server), m_state.Texts[19]));
}

void TFZevazerazueFirmWare::applyConfigurationLabels() {
    const TextTable& texts = m_state.Texts;
    // With no configuration open, the box shows two fixed texts instead of a configuration name.
    if (!m_state.ProjectDir.isEmpty()) {
        m_L_Name_Conf->setText(texts[11]);
        m_L_Name_Conf_L2->setText(m_state.LastProjectName);
    } else {
        m_L_Name_Conf->setText(texts[9]);
        m_L_Name_Conf_L2->setText(texts[10]);
    }
    // The commissioning button depends on the same ProjectDir test, so it is refreshed with the
    // labels.
    refreshCommissioningButton();
}

void TFZevazerazueFirmWare::refreshCommissioningButton() {
    // The check runs on the active configuration, so the step is there exactly while one is open.
    m_Btn_Commissioning->setEnabled(!m_state.ProjectDir.isEmpty());
}

void TFZevazerazueFirmWare::Change_Language() {
    // The texts just loaded, which the options dialog makes the remembered language only on OK.
    m_qtTexts.follow(m_state.Texts.language());
    Set_Lang();
    for (LanguageAware* window :
         std::initializer_list<LanguageAware*>{m_newProject, m_openConf, m_parGen, m_softOptions, m_bootTcp,
                                               m_translateTable, m_enableFunctions}) {
        window->Set_Lang();
        // A dialog open while the language changes gets the new captions' letters at once.
        if (auto* widget = dynamic_cast<QWidget*>(window))
            assignAltShortcuts(widget);
    }
    // The commissioning dialog exists only after its first opening, hence the null check.
    if (m_commissioning) {
        m_commissioning->Set_Lang();
        assignAltShortcuts(m_commissioning);
    }
}

void TFZevazerazueFirmWare::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // showEvent runs on every showing. Centering and the first flag check run only on the first
    // one.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    style::centerOnScreen(this);
    Check_Conf_En_Translate_Table();
    refreshTranslateTableButton();
    // Problems of the start-up are told once the window is there to own the boxes.
    if (!m_startupReport.problems.isEmpty()) {
        // The zero-delay timer runs after the show has finished, so the boxes appear over a
        // visible window. Each problem gets its own box.
        QTimer::singleShot(0, this, [this] {
            for (const QString& problem : m_startupReport.problems)
                m_context.dialogs.showWarning(this, problem);
        });
    }
}

void TFZevazerazueFirmWare::closeEvent(QCloseEvent* event) {
    // Settings are saved on every close. A failure is shown, but the window still closes.
    saveSettingsShowingErrors();
    event->accept();
}

void TFZevazerazueFirmWare::saveSettingsShowingErrors() {
    try {
        Save_Setting(m_state);
    } catch (const Error& e) {
        m_context.dialogs.showError(this, m_state.Texts[added::SettingsNotSaved] + e.message());
    }
}

void TFZevazerazueFirmWare::Btn_Click(QObject* button) {
    if (button == m_Btn_New) {
        Create_New_Project();
    } else if (button == m_Btn_Open) {
        Open_Project();
    } else if (button == m_Btn_Close) {
        close();
    } else if (button == m_Btn_Info) {
        m_about->exec();
    } else if (button == m_Btn_Opz) {
        if (m_softOptions->exec() == QDialog::Accepted) {
            saveSettingsShowingErrors();
            applyUpdateTimerRule();
        }
    } else if (m_state.ProjectDir.isEmpty()) {
        m_context.dialogs.showError(this, m_state.Texts[18]);
    } else if (button == m_Btn_Prm_Gen) {
        m_parGen->exec();
        // The flag is read from the parameter file, so it is re-read after the parameters dialog
        // and the button follows it.
        Check_Conf_En_Translate_Table();
        refreshTranslateTableButton();
    } else if (button == m_Btn_TranslateTable) {
        m_translateTable->exec();
    } else if (button == m_Btn_Enable_Functions) {
        m_enableFunctions->exec();
    } else if (button == m_Btn_CreateBin_UDP) {
        Update_Device(1);
    } else if (button == m_Btn_Commissioning) {
        openCommissioning();
    }
}

void TFZevazerazueFirmWare::openCommissioning() {
    // The dialog is created at its first use as a child of this window and reused afterwards.
    if (!m_commissioning)
        m_commissioning = new TFCommissioning(m_context, this);
    m_commissioning->exec();
}

void TFZevazerazueFirmWare::Create_New_Project() {
    if (m_newProject->exec() != QDialog::Accepted)
        return;
    applyConfigurationLabels();
    Check_Conf_En_Translate_Table();
    refreshTranslateTableButton();
}

void TFZevazerazueFirmWare::Open_Project() {
    if (m_openConf->exec() != QDialog::Accepted)
        return;
    // Name_Conf is read only after OK, and activating it changes m_state, which the refreshes
    // below read.
    activateConfiguration(m_state, m_openConf->Name_Conf);
    applyConfigurationLabels();
    Check_Conf_En_Translate_Table();
    refreshTranslateTableButton();
}

void TFZevazerazueFirmWare::Check_Conf_En_Translate_Table() {
    // Without a configuration the path is a bare file name that must not be looked up.
    if (m_state.ProjectDir.isEmpty()) {
        m_state.TranslateTableEnabled = false;
        return;
    }
    try {
        // A read failure leaves the button disabled and says why.
        m_state.TranslateTableEnabled = readTranslateTableFlag(m_state.ParGenFile);
    } catch (const Error& e) {
        m_state.TranslateTableEnabled = false;
        m_context.dialogs.showError(this, m_state.Texts[added::TranslateTableFlagUnreadable] + e.message());
    }
}

void TFZevazerazueFirmWare::refreshTranslateTableButton() {
    m_Btn_TranslateTable->setEnabled(m_state.TranslateTableEnabled);
}

void TFZevazerazueFirmWare::Update_Device(int TypeUpdate) {
    // Values a dialog would refuse, or rows that break the routing, are named before anything
    // is written; the engineer decides.
    if (!m_state.ProjectDir.isEmpty()) {
        const QStringList problems =
            updateProblemLines(reviewConfiguration(m_state.ProjectDir, m_state.Texts), m_state.Texts);
        if (!problems.isEmpty() &&
            !m_context.dialogs.askYesNo(this, updateQuestionText(problems, m_state.Texts)))
            return;
    }
    // The device must never be sent a stale image: when the bank file cannot be composed or
    // written, the update stops here.
    try {
        composeAndWriteBankFile(m_state.ProjectDir);
    } catch (const Error& e) {
        m_context.dialogs.showError(this, m_state.Texts[added::DeviceNotUpdated] + e.message());
        return;
    }
    // Only type 1 opens the transfer dialog. Any other value stops after writing the bank file.
    if (TypeUpdate == 1)
        m_bootTcp->exec();
}

void TFZevazerazueFirmWare::applyUpdateTimerRule() {
    // The timer is started only when it is not already running, so a pending countdown is not
    // restarted each time the rule is applied.
    if (!versionTimerWanted(m_state))
        m_timerUpdate.stop();
    else if (!m_timerUpdate.isActive())
        m_timerUpdate.start();
}

void TFZevazerazueFirmWare::Timer_UpdateTimer() {
    // The timer is stopped while a check runs, so checks never overlap. applyUpdateTimerRule in
    // the callback restarts it.
    m_timerUpdate.stop();
    // The answer may come after this window is destroyed. The QPointer turns null then, and
    // nothing of the window is touched.
    m_context.versionChecker.checkForNewerVersion([this, alive = QPointer<QWidget>(this)](bool newer) {
        if (!alive)
            return;
        m_LL_Update->setVisible(newer);
        applyUpdateLinkText();
        // Every check after the first waits the full two-hour interval.
        m_timerUpdate.setInterval(kCheckIntervalMs);
        // The user may have switched the check off while it ran.
        applyUpdateTimerRule();
    });
}

} // namespace zz
