/*
 * Edits the general communication parameters in a scrolling group of three captioned sections and
 * moves them between the controls and the parameter file. The constructor builds every control
 * once, with its captions, tab order and hidden rows. Each program-made showing reads the file
 * again, fills the controls through showValues and clears the change flag, so only the user's
 * later edits count as changes. Every edit, list or box reports to one change flag. OK runs the
 * value checks, then the check that the file can hold each field, then writes; Cancel and Escape
 * ask before dropping changes.
 */
#include "gui/params/UParGen2.h"

#include "core/common/Errors.h"
#include "core/lang/AddedTexts.h"
#include "core/params/ParGenFile.h"
#include "core/params/ParameterChecks.h"
#include "gui/widgets/CategoryPanel.h"
#include "gui/widgets/CategoryPanelGroup.h"
#include "gui/widgets/FlatButton.h"
#include "gui/widgets/IpAddressEdit.h"
#include "gui/widgets/WindowFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <limits>

namespace zz {

namespace {

// Minimum width of every list and fixed width of the three master timing edits, so the value
// columns line up.
constexpr int kValueFieldWidth = 110;
// Left margin that pushes the cancel-two-bytes box to the right of the boxes above and below it.
constexpr int kSubOptionIndent = 20;

// A value read from the file is shown whole, however long it is.
constexpr int kNoLengthLimit = std::numeric_limits<int>::max();

// The grid is built with the content widget as parent, so it becomes that widget's layout and is
// owned by it.
QGridLayout* sectionGrid(QWidget* content) {
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(10, 8, 10, 10);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(5);
    return grid;
}

// A list position read from the file is taken as it stands; one outside the list selects
// nothing.
void selectPosition(QComboBox* list, int position) {
    // With a three-item list, positions 0 to 2 are selected as given, while 3 or -1 give -1;
    // currentValues then reads -1 back for that list.
    list->setCurrentIndex(position >= 0 && position < list->count() ? position : -1);
}

} // namespace

// The buttons are created before FormCreate because setTabOrders ends the chain with them and
// Set_Lang sets their texts; the header gives these two pointers no default.
TFParGen2::TFParGen2(AppContext& context, QWidget* parent)
    : BandedDialog(QStringLiteral("FParGen2"), context.state.SoftwareCode, parent)
    , m_context(context) {
    // The handlers decide whether the dialog closes.
    m_Btn_OK = addBandButton(QStringLiteral("Btn_OK"), FlatButton::kNoModalResult);
    m_Btn_Cancel = addBandButton(QStringLiteral("Btn_Cancel"), FlatButton::kNoModalResult);
    connect(m_Btn_OK, &QPushButton::clicked, this, &TFParGen2::Btn_OKClick);
    // Enter in a field is OK, which checks every value before anything is written.
    m_Btn_OK->setDefault(true);
    connect(m_Btn_Cancel, &QPushButton::clicked, this, &TFParGen2::Btn_CancelClick);
    FormCreate();
}

// The edit belongs to the section content. Any text change sets Is_Change, including text put in
// by showValues, which is why FormShow clears the flag after filling.
QLineEdit* TFParGen2::addEdit(QWidget* parent, const char* objectName) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    edit->setMaxLength(kNoLengthLimit);
    connect(edit, &QLineEdit::textChanged, this, &TFParGen2::On_Change);
    return edit;
}

// toggled fires only when the checked state really changes; the handler sets the same flag as an
// edit.
QCheckBox* TFParGen2::addCheckBox(QWidget* parent, const char* objectName) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    connect(box, &QCheckBox::toggled, this, &TFParGen2::On_Click);
    return box;
}

// Not editable, so the selected position is the whole value that currentValues stores. A change of
// position sets Is_Change, unless the change comes from refillTranslatedList, which blocks the
// signals.
QComboBox* TFParGen2::addList(QWidget* parent, const char* objectName) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(objectName));
    list->setEditable(false);
    list->setMinimumWidth(kValueFieldWidth);
    connect(list, &QComboBox::currentIndexChanged, this, &TFParGen2::On_Change);
    return list;
}

// Plain text, so a translated caption is shown literally even if it holds markup characters.
QLabel* TFParGen2::addLabel(QWidget* parent, const char* objectName) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The panels must exist before the build steps fill their content, and every control must exist
// before the tab order, hidden rows and texts are applied.
void TFParGen2::FormCreate() {
    m_CPG = new CategoryPanelGroup(QStringLiteral("CPG"), this);
    // Stretch 1 gives the scrolling group all body height the band buttons leave over.
    bodyLayout()->addWidget(scrollingContent(m_CPG, this), 1);
    m_CP_Operation_Mode_914 = m_CPG->addPanel(QStringLiteral("CP_Operation_Mode_914"));
    m_CP_Modbus_TCP_Slave = m_CPG->addPanel(QStringLiteral("CP_Modbus_TCP_Slave"));
    m_CP_Modbus_Master = m_CPG->addPanel(QStringLiteral("CP_Modbus_Master"));
    buildOperationModeSection();
    buildModbusTcpSlaveSection();
    buildModbusMasterSection();

    titleBand()->codeLabel()->setText(m_context.state.SoftwareCode);
    Order_TAB_Panels();
    Move_GroupBoxs();
    Set_Lang();
    resize(480, 600);
}

// Row 0 holds the caption and the list; column 2 takes the spare width, so the list keeps its own
// width at the left.
void TFParGen2::buildOperationModeSection() {
    QWidget* content = m_CP_Operation_Mode_914->content();
    QGridLayout* grid = sectionGrid(content);
    m_L_OperationMode_OperationMode = addLabel(content, "L_OperationMode_OperationMode");
    m_CB_OperationMode_OperationMode = addList(content, "CB_OperationMode_OperationMode");
    grid->addWidget(m_L_OperationMode_OperationMode, 0, 0);
    grid->addWidget(m_CB_OperationMode_OperationMode, 0, 1);
    grid->setColumnStretch(2, 1);
}

// Rows 0 to 2 hold the addresses across columns 1 to 4, row 3 the port, rows 4 to 8 the option
// boxes across all six columns, and rows 9 to 11 the wireless rows.
void TFParGen2::buildModbusTcpSlaveSection() {
    QWidget* content = m_CP_Modbus_TCP_Slave->content();
    QGridLayout* grid = sectionGrid(content);
    constexpr int kAllColumns = 6;

    // A dot in the last byte of the address leads to the mask, of the mask to the gateway, and is
    // dropped in the gateway's last byte.
    const auto addByteRow = [&](int row, QWidget* caption, const QString& prefix) {
        // Byte field names are the prefix plus 1 to 4; for the address row they end in IP1 to IP4.
        std::array<QString, 4> names;
        for (int i = 0; i < 4; ++i)
            names[static_cast<size_t>(i)] = prefix + QString::number(i + 1);
        auto* address = new IpAddressEdit(names, IpAddressEdit::LastDot::Dropped, content);
        for (int i = 0; i < 4; ++i) {
            // Each byte field is unlimited like the other edits and sets Is_Change on every
            // change.
            address->field(i)->setMaxLength(kNoLengthLimit);
            connect(address->field(i), &QLineEdit::textChanged, this, &TFParGen2::On_Change);
        }
        // The sections scroll, so a field reached by a dot may lie outside the view; the group
        // scrolls to bring it in.
        connect(address, &IpAddressEdit::dotMovedFocusTo, this,
                [this](QLineEdit* field) { m_CPG->ensureWidgetVisible(field); });
        grid->addWidget(caption, row, 0);
        // The four byte fields span columns 1 to 4, next to the caption in column 0.
        grid->addWidget(address, row, 1, 1, 4);
        return address;
    };
    m_L_ModbusTCPSlave_IP = addLabel(content, "L_ModbusTCPSlave_IP");
    m_E_ModbusTCPSlave_IP = addByteRow(0, m_L_ModbusTCPSlave_IP, QStringLiteral("E_ModbusTCPSlave_IP"));
    m_L_ModbusTCPSlave_SM = addLabel(content, "L_ModbusTCPSlave_SM");
    m_E_ModbusTCPSlave_SM = addByteRow(1, m_L_ModbusTCPSlave_SM, QStringLiteral("E_ModbusTCPSlave_SM"));
    // The gateway row's caption is a check box, and its state is the gatewayEnabled value.
    m_CB_ModbusTCPSlave_GAT = addCheckBox(content, "CB_ModbusTCPSlave_GAT");
    m_E_ModbusTCPSlave_GAT = addByteRow(2, m_CB_ModbusTCPSlave_GAT, QStringLiteral("E_ModbusTCPSlave_GAT"));
    // These two links give the chain address, mask, gateway; the gateway is given no next address.
    m_E_ModbusTCPSlave_IP->setNextAddress(m_E_ModbusTCPSlave_SM);
    m_E_ModbusTCPSlave_SM->setNextAddress(m_E_ModbusTCPSlave_GAT);

    m_L_ModbusTCPSlave_Port = addLabel(content, "L_ModbusTCPSlave_Port");
    m_E_ModbusTCPSlave_Port = addEdit(content, "E_ModbusTCPSlave_Port");
    // As wide as two byte fields, under the first two.
    m_E_ModbusTCPSlave_Port->setFixedWidth(2 * IpAddressEdit::kByteFieldWidth + IpAddressEdit::kSpacing);
    grid->addWidget(m_L_ModbusTCPSlave_Port, 3, 0);
    grid->addWidget(m_E_ModbusTCPSlave_Port, 3, 1, 1, 2);

    m_CB_ModbusTCPSlave_EnUDP = addCheckBox(content, "CB_ModbusTCPSlave_EnUDP");
    m_CB_ModbusTCPSlave_EnSpecialCmd = addCheckBox(content, "CB_ModbusTCPSlave_EnSpecialCmd");
    m_CB_ModbusTCPSlave_CancTwoByte = addCheckBox(content, "CB_ModbusTCPSlave_CancTwoByte");
    m_CB_ModbusTCPSlave_NoTCPFrame = addCheckBox(content, "CB_ModbusTCPSlave_NoTCPFrame");
    m_CB_ModbusTCPSlave_FastS = addCheckBox(content, "CB_ModbusTCPSlave_FastS");
    grid->addWidget(m_CB_ModbusTCPSlave_EnUDP, 4, 0, 1, kAllColumns);
    grid->addWidget(m_CB_ModbusTCPSlave_EnSpecialCmd, 5, 0, 1, kAllColumns);
    // Drawn as a sub-option of the special command, though it does not depend on it.
    auto* indented = new QHBoxLayout;
    indented->setContentsMargins(kSubOptionIndent, 0, 0, 0);
    indented->addWidget(m_CB_ModbusTCPSlave_CancTwoByte);
    grid->addLayout(indented, 6, 0, 1, kAllColumns);
    grid->addWidget(m_CB_ModbusTCPSlave_NoTCPFrame, 7, 0, 1, kAllColumns);
    grid->addWidget(m_CB_ModbusTCPSlave_FastS, 8, 0, 1, kAllColumns);

    // Wireless rows: never shown, but their values go back into the file as they came.
    m_L_ModbusTCPSlave_SSID = addLabel(content, "L_ModbusTCPSlave_SSID");
    m_E_ModbusTCPSlave_SSID = addEdit(content, "E_ModbusTCPSlave_SSID");
    m_L_ModbusTCPSlave_PWD = addLabel(content, "L_ModbusTCPSlave_PWD");
    m_E_ModbusTCPSlave_PWD = addEdit(content, "E_ModbusTCPSlave_PWD");
    // The password is shown masked but is read and written as plain text through text().
    m_E_ModbusTCPSlave_PWD->setEchoMode(QLineEdit::Password);
    m_L_ModbusTCPSlave_PWD_Type = addLabel(content, "L_ModbusTCPSlave_PWD_Type");
    m_CB_ModbusTCPSlave_PWD_Type = addList(content, "CB_ModbusTCPSlave_PWD_Type");
    grid->addWidget(m_L_ModbusTCPSlave_SSID, 9, 0);
    grid->addWidget(m_E_ModbusTCPSlave_SSID, 9, 1, 1, 4);
    grid->addWidget(m_L_ModbusTCPSlave_PWD, 10, 0);
    grid->addWidget(m_E_ModbusTCPSlave_PWD, 10, 1, 1, 4);
    grid->addWidget(m_L_ModbusTCPSlave_PWD_Type, 11, 0);
    grid->addWidget(m_CB_ModbusTCPSlave_PWD_Type, 11, 1, 1, 4);

    // Column 5 takes all spare width, so the fixed-width fields stay packed to the left.
    grid->setColumnStretch(kAllColumns - 1, 1);
}

void TFParGen2::buildModbusMasterSection() {
    QWidget* content = m_CP_Modbus_Master->content();
    QGridLayout* grid = sectionGrid(content);

    m_L_Modbus_Master_Baudrate = addLabel(content, "L_Modbus_Master_Baudrate");
    m_CB_Modbus_Master_Baudrate = addList(content, "CB_Modbus_Master_Baudrate");
    // The item tables are not translated, so they are filled once here; a stored value is a
    // position in its table.
    m_CB_Modbus_Master_Baudrate->addItems(kBaudRateItems);
    m_L_Modbus_Master_Parity = addLabel(content, "L_Modbus_Master_Parity");
    m_CB_Modbus_Master_Parity = addList(content, "CB_Modbus_Master_Parity");
    m_CB_Modbus_Master_Parity->addItems(kParityItems);
    m_L_Modbus_Master_RS485StopBits = addLabel(content, "L_Modbus_Master_RS485StopBits");
    m_CB_Modbus_Master_RS485StopBits = addList(content, "CB_Modbus_Master_RS485StopBits");
    m_CB_Modbus_Master_RS485StopBits->addItems(kStopBitItems);
    m_L_Modbus_Master_DataBits = addLabel(content, "L_Modbus_Master_DataBits");
    m_CB_Modbus_Master_DataBits = addList(content, "CB_Modbus_Master_DataBits");
    m_CB_Modbus_Master_DataBits->addItems(kDataBitItems);
    m_L_Modbus_Master_TimeOut = addLabel(content, "L_Modbus_Master_TimeOut");
    m_E_Modbus_Master_TimeOut = addEdit(content, "E_Modbus_Master_TimeOut");
    m_L_Modbus_Master_Communication = addLabel(content, "L_Modbus_Master_Communication");
    m_E_Modbus_Master_Communication = addEdit(content, "E_Modbus_Master_Communication");
    m_L_Modbus_Master_Time_Between_Byte = addLabel(content, "L_Modbus_Master_Time_Between_Byte");
    m_E_Modbus_Master_Time_Between_Byte = addEdit(content, "E_Modbus_Master_Time_Between_Byte");
    m_CB_Modbus_Master_Filter = addCheckBox(content, "CB_Modbus_Master_Filter");
    m_L_Modbus_Master_Serial = addLabel(content, "L_Modbus_Master_Serial");
    m_CB_Modbus_Master_Serial = addList(content, "CB_Modbus_Master_Serial");
    m_CB_Modbus_Master_Serial->addItems(kSerialInterfaceItems);

    // The three edits get the same fixed width that the lists use as their minimum.
    for (QLineEdit* edit :
         {m_E_Modbus_Master_TimeOut, m_E_Modbus_Master_Communication, m_E_Modbus_Master_Time_Between_Byte})
        edit->setFixedWidth(kValueFieldWidth);

    // Display order; the serial-interface row stays hidden.
    const std::pair<QWidget*, QWidget*> rows[] = {
        {m_L_Modbus_Master_Baudrate, m_CB_Modbus_Master_Baudrate},
        {m_L_Modbus_Master_Parity, m_CB_Modbus_Master_Parity},
        {m_L_Modbus_Master_RS485StopBits, m_CB_Modbus_Master_RS485StopBits},
        {m_L_Modbus_Master_DataBits, m_CB_Modbus_Master_DataBits},
        {m_L_Modbus_Master_TimeOut, m_E_Modbus_Master_TimeOut},
        {m_L_Modbus_Master_Communication, m_E_Modbus_Master_Communication},
        {m_L_Modbus_Master_Time_Between_Byte, m_E_Modbus_Master_Time_Between_Byte},
    };
    // The seven pairs fill rows 0 to 6 with caption in column 0 and field in column 1.
    int row = 0;
    for (const auto& [label, field] : rows) {
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    }
    // The filter box spans three columns on row 7; the post-increment puts the serial row on row
    // 8.
    grid->addWidget(m_CB_Modbus_Master_Filter, row++, 0, 1, 3);
    grid->addWidget(m_L_Modbus_Master_Serial, row, 0);
    grid->addWidget(m_CB_Modbus_Master_Serial, row, 1);
    grid->setColumnStretch(2, 1);
}

// Captions go on before the panels are shown, and every focusable control exists before the tab
// chain is set.
void TFParGen2::Order_TAB_Panels() {
    applyHeadings();
    for (CategoryPanel* panel : m_CPG->panels())
        panel->show();
    setTabOrders();
}

// Composed again at every change of language too: a window in two languages reads as broken.
void TFParGen2::applyHeadings() {
    const TextTable& texts = m_context.state.Texts;
    // Each heading is its number followed by the translated title, so the numbering stays the same
    // in every language.
    m_CP_Operation_Mode_914->setCaption(QStringLiteral("1. ") + texts[91]);
    m_CP_Modbus_TCP_Slave->setCaption(QStringLiteral("2. ") + texts[98]);
    m_CP_Modbus_Master->setCaption(QStringLiteral("3. ") + texts[108]);
}

// The master part of the chain runs baud rate, parity, time-out, stop bits, idle time, data bits,
// time between bytes, which differs from the display order. Hidden rows stay in the chain and take
// no focus while hidden.
void TFParGen2::setTabOrders() {
    const QList<QWidget*> order = {
        m_CP_Operation_Mode_914->heading(),
        m_CB_OperationMode_OperationMode,
        m_CP_Modbus_TCP_Slave->heading(),
        m_E_ModbusTCPSlave_IP->field(0),
        m_E_ModbusTCPSlave_IP->field(1),
        m_E_ModbusTCPSlave_IP->field(2),
        m_E_ModbusTCPSlave_IP->field(3),
        m_E_ModbusTCPSlave_SM->field(0),
        m_E_ModbusTCPSlave_SM->field(1),
        m_E_ModbusTCPSlave_SM->field(2),
        m_E_ModbusTCPSlave_SM->field(3),
        m_CB_ModbusTCPSlave_GAT,
        m_E_ModbusTCPSlave_GAT->field(0),
        m_E_ModbusTCPSlave_GAT->field(1),
        m_E_ModbusTCPSlave_GAT->field(2),
        m_E_ModbusTCPSlave_GAT->field(3),
        m_E_ModbusTCPSlave_Port,
        m_CB_ModbusTCPSlave_EnUDP,
        m_CB_ModbusTCPSlave_EnSpecialCmd,
        m_CB_ModbusTCPSlave_CancTwoByte,
        m_CB_ModbusTCPSlave_NoTCPFrame,
        m_CB_ModbusTCPSlave_FastS,
        m_E_ModbusTCPSlave_SSID,
        m_E_ModbusTCPSlave_PWD,
        m_CB_ModbusTCPSlave_PWD_Type,
        m_CP_Modbus_Master->heading(),
        m_CB_Modbus_Master_Baudrate,
        m_CB_Modbus_Master_Parity,
        m_E_Modbus_Master_TimeOut,
        m_CB_Modbus_Master_RS485StopBits,
        m_E_Modbus_Master_Communication,
        m_CB_Modbus_Master_DataBits,
        m_E_Modbus_Master_Time_Between_Byte,
        m_CB_Modbus_Master_Filter,
        m_CB_Modbus_Master_Serial,
        m_Btn_OK,
        m_Btn_Cancel,
    };
    // Each adjacent pair is linked, so the 37 entries make 36 calls, from the first heading to
    // Cancel.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Runs at creation and at every showing, so the five options are shown and the eight wireless and
// serial widgets hidden each time.
void TFParGen2::Move_GroupBoxs() {
    for (QWidget* option :
         {m_CB_ModbusTCPSlave_EnUDP, m_CB_ModbusTCPSlave_EnSpecialCmd, m_CB_ModbusTCPSlave_CancTwoByte,
          m_CB_ModbusTCPSlave_NoTCPFrame, m_CB_ModbusTCPSlave_FastS})
        option->setVisible(true);
    const QList<QWidget*> hiddenRows = {m_L_ModbusTCPSlave_SSID,     m_E_ModbusTCPSlave_SSID,
                                        m_L_ModbusTCPSlave_PWD,      m_E_ModbusTCPSlave_PWD,
                                        m_L_ModbusTCPSlave_PWD_Type, m_CB_ModbusTCPSlave_PWD_Type,
                                        m_L_Modbus_Master_Serial,    m_CB_Modbus_Master_Serial};
    // Hidden controls still hold the values shown into them, so currentValues hands them back to
    // the write unchanged.
    for (QWidget* hidden : hiddenRows)
        hidden->setVisible(false);
    // The section layouts give every section the height of its visible rows.
}

// Every caption is taken again from the text table by index, so a change of language rewrites the
// whole window while it is open.
void TFParGen2::Set_Lang() {
    const TextTable& texts = m_context.state.Texts;
    setWindowTitle(texts[89]);
    titleBand()->descriptionLabel()->setText(texts[90]);
    m_Btn_OK->setText(texts[225]);
    m_Btn_Cancel->setText(texts[226]);
    applyHeadings();

    // Text 94 holds the label's words ("Operation Mode") in every language.
    m_L_OperationMode_OperationMode->setText(texts[94]);
    m_L_ModbusTCPSlave_IP->setText(texts[99]);
    m_L_ModbusTCPSlave_SM->setText(texts[100]);
    m_CB_ModbusTCPSlave_GAT->setText(texts[101]);
    m_L_ModbusTCPSlave_Port->setText(texts[102]);
    m_CB_ModbusTCPSlave_EnUDP->setText(texts[103]);
    m_CB_ModbusTCPSlave_EnSpecialCmd->setText(texts[104]);
    m_CB_ModbusTCPSlave_CancTwoByte->setText(texts[105]);
    m_CB_ModbusTCPSlave_NoTCPFrame->setText(texts[106]);
    m_CB_ModbusTCPSlave_FastS->setText(texts[107]);
    m_L_ModbusTCPSlave_SSID->setText(texts[245]);
    m_L_ModbusTCPSlave_PWD->setText(texts[246]);
    m_L_ModbusTCPSlave_PWD_Type->setText(texts[247]);

    m_L_Modbus_Master_Serial->setText(texts[109]);
    m_L_Modbus_Master_Baudrate->setText(texts[110]);
    m_L_Modbus_Master_Parity->setText(texts[111]);
    m_L_Modbus_Master_TimeOut->setText(texts[112]);
    m_L_Modbus_Master_RS485StopBits->setText(texts[113]);
    m_L_Modbus_Master_Communication->setText(texts[114]);
    m_L_Modbus_Master_DataBits->setText(texts[321]);
    m_L_Modbus_Master_Time_Between_Byte->setText(texts[324]);
    m_CB_Modbus_Master_Filter->setText(texts[325]);

    // Only these two lists hold translated items; the other lists keep their fixed tables.
    refillTranslatedList(m_CB_OperationMode_OperationMode, kOperationModeTextIndices);
    refillTranslatedList(m_CB_ModbusTCPSlave_PWD_Type, kProtectionTypeTextIndices);
}

// A refill puts the selection at position 0; on an empty index list setCurrentIndex(0) leaves -1.
void TFParGen2::refillTranslatedList(QComboBox* list, std::span<const int> textIndices) {
    // Refilling is not an edit of the user's.
    const QSignalBlocker blocker(list);
    list->clear();
    for (int index : textIndices)
        list->addItem(m_context.state.Texts[index]);
    list->setCurrentIndex(0);
}

// A spontaneous show, one that comes from the window system, leaves the fields alone; only a show
// made by the program reloads them.
void TFParGen2::showEvent(QShowEvent* event) {
    BandedDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFParGen2::FormShow() {
    // The reading brings the values, the flag for a not well-formed file and a failure text that
    // is empty when reading went well.
    const ParGenReading reading = readParGenForDialog(m_context.state.ParGenFile);
    showValues(reading.values);
    // Kept for writeParGen, which receives it when OK writes the file.
    m_keepBrokenFile = reading.keepBrokenFile;
    // Filling the fields fires their change handlers.
    Is_Change = false;
    Move_GroupBoxs();
    // Start at the top of the first section, as the tab order does.
    QWidget* first = m_CB_OperationMode_OperationMode->isVisibleTo(this)
                         ? static_cast<QWidget*>(m_CB_OperationMode_OperationMode)
                         : m_CP_Operation_Mode_914->heading();
    first->setFocus(Qt::OtherFocusReason);
    m_CPG->ensureWidgetVisible(first);
    // The values read are shown even when reading failed, and the error comes afterwards.
    if (!reading.failure.isEmpty()) {
        const QString text = readFailureText(m_context.state.Texts, reading);
        // Told once the dialog is on the screen to own the box.
        QTimer::singleShot(0, this, [this, text] { m_context.dialogs.showError(this, text); });
    }
}

// The counterpart of currentValues, field for field. List positions pass through selectPosition,
// text goes into edits as it stands, and flags go into boxes.
void TFParGen2::showValues(const GeneralParameters& values) {
    selectPosition(m_CB_OperationMode_OperationMode, values.operationMode);
    m_E_ModbusTCPSlave_IP->setTexts(values.ipAddress);
    m_E_ModbusTCPSlave_SM->setTexts(values.subnetMask);
    m_E_ModbusTCPSlave_GAT->setTexts(values.gateway);
    m_E_ModbusTCPSlave_Port->setText(values.port);
    m_CB_ModbusTCPSlave_GAT->setChecked(values.gatewayEnabled);
    m_CB_ModbusTCPSlave_EnUDP->setChecked(values.udpPort);
    m_CB_ModbusTCPSlave_EnSpecialCmd->setChecked(values.specialCommand);
    m_CB_ModbusTCPSlave_CancTwoByte->setChecked(values.cancelFirstTwoBytes);
    m_CB_ModbusTCPSlave_NoTCPFrame->setChecked(values.noTcpFrameOnTimeout);
    m_CB_ModbusTCPSlave_FastS->setChecked(values.fastStartUp);
    m_E_ModbusTCPSlave_SSID->setText(values.ssid);
    m_E_ModbusTCPSlave_PWD->setText(values.password);
    selectPosition(m_CB_ModbusTCPSlave_PWD_Type, values.protectionType);
    selectPosition(m_CB_Modbus_Master_Serial, values.serialInterface);
    selectPosition(m_CB_Modbus_Master_Baudrate, values.baudRate);
    selectPosition(m_CB_Modbus_Master_Parity, values.parity);
    selectPosition(m_CB_Modbus_Master_DataBits, values.dataBits);
    m_E_Modbus_Master_TimeOut->setText(values.timeOut);
    selectPosition(m_CB_Modbus_Master_RS485StopBits, values.stopBits);
    m_E_Modbus_Master_Communication->setText(values.idleTime);
    m_E_Modbus_Master_Time_Between_Byte->setText(values.timeBetweenBytes);
    m_CB_Modbus_Master_Filter->setChecked(values.modbusFilter);
}

// Reads each control back; a list with nothing selected gives -1 for its value.
GeneralParameters TFParGen2::currentValues() const {
    GeneralParameters values;
    values.operationMode = m_CB_OperationMode_OperationMode->currentIndex();
    values.ipAddress = m_E_ModbusTCPSlave_IP->texts();
    values.subnetMask = m_E_ModbusTCPSlave_SM->texts();
    values.gateway = m_E_ModbusTCPSlave_GAT->texts();
    values.port = m_E_ModbusTCPSlave_Port->text();
    values.gatewayEnabled = m_CB_ModbusTCPSlave_GAT->isChecked();
    values.udpPort = m_CB_ModbusTCPSlave_EnUDP->isChecked();
    values.specialCommand = m_CB_ModbusTCPSlave_EnSpecialCmd->isChecked();
    values.cancelFirstTwoBytes = m_CB_ModbusTCPSlave_CancTwoByte->isChecked();
    values.noTcpFrameOnTimeout = m_CB_ModbusTCPSlave_NoTCPFrame->isChecked();
    values.fastStartUp = m_CB_ModbusTCPSlave_FastS->isChecked();
    values.ssid = m_E_ModbusTCPSlave_SSID->text();
    values.password = m_E_ModbusTCPSlave_PWD->text();
    values.protectionType = m_CB_ModbusTCPSlave_PWD_Type->currentIndex();
    values.serialInterface = m_CB_Modbus_Master_Serial->currentIndex();
    values.baudRate = m_CB_Modbus_Master_Baudrate->currentIndex();
    values.parity = m_CB_Modbus_Master_Parity->currentIndex();
    values.dataBits = m_CB_Modbus_Master_DataBits->currentIndex();
    values.timeOut = m_E_Modbus_Master_TimeOut->text();
    values.stopBits = m_CB_Modbus_Master_RS485StopBits->currentIndex();
    values.idleTime = m_E_Modbus_Master_Communication->text();
    values.timeBetweenBytes = m_E_Modbus_Master_Time_Between_Byte->text();
    values.modbusFilter = m_CB_Modbus_Master_Filter->isChecked();
    return values;
}

void TFParGen2::On_Change() {
    Is_Change = true;
}

void TFParGen2::On_Click() {
    Is_Change = true;
}

// The free function of the same name checks the values and answers with a text index when a check
// fails. That text is shown and false keeps the dialog open.
bool TFParGen2::Controllo_Dati() {
    const std::optional<int> failure = zz::Controllo_Dati(currentValues());
    if (!failure)
        return true;
    m_context.dialogs.showError(this, m_context.state.Texts[*failure]);
    return false;
}

// Each failed step shows its own message and returns, so nothing is written until all checks pass.
void TFParGen2::Btn_OKClick() {
    if (!Controllo_Dati())
        return;
    // The answer is the text index of the failing field's caption, put into the added message
    // through arg.
    if (const std::optional<int> caption = fieldTheFileCannotHold(currentValues())) {
        const TextTable& texts = m_context.state.Texts;
        m_context.dialogs.showError(this, texts[added::ParGenFieldCannotBeHeld].arg(texts[*caption]));
        return;
    }
    try {
        // A write failure comes as an Error, whose message goes into the save-failure text.
        writeParGen(currentValues(), m_context.state.ParGenFile, m_keepBrokenFile);
    } catch (const Error& e) {
        // The user's values stay in the dialog for another try.
        m_context.dialogs.showError(this, saveFailureText(m_context.state.Texts, e.message()));
        return;
    }
    // Cleared after a good write, so a further OK in this showing writes without the flag.
    m_keepBrokenFile = false;
    accept();
}

// The question is asked only when a field changed since the last showing; answering no keeps the
// dialog open.
void TFParGen2::Btn_CancelClick() {
    if (Is_Change && !m_context.dialogs.askYesNo(this, m_context.state.Texts[316]))
        return;
    reject();
}

// Only Escape with no modifier is taken; every other key, Escape with a modifier included, goes to
// the base dialog.
void TFParGen2::keyPressEvent(QKeyEvent* event) {
    // Escape is the Cancel button, question included; the close box alone leaves without one.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Btn_CancelClick();
        return;
    }
    BandedDialog::keyPressEvent(event);
}

} // namespace zz
