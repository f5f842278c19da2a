/*
 * Builds a group box where the user chooses the simulator or a device at an editable address and
 * port, and passes those values in and out unchanged. The simulator radio's toggled signal drives
 * followChoice, which enables the address and port only for the device choice and emits
 * choiceChanged. setLocked overrides this while a check runs, and offer refills the address list
 * and falls back to the simulator.
 */
#include "gui/commissioning/TargetBox.h"

#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace zz {

TargetBox::TargetBox(const TextTable& texts, QWidget* parent)
    : QGroupBox(parent)
    , m_texts(texts)
    , m_RB_Simulator(new QRadioButton(this))
    , m_RB_Device(new QRadioButton(this))
    , m_L_Address(new QLabel(this))
    , m_E_Address(new QComboBox(this))
    , m_L_Port(new QLabel(this))
    , m_E_Port(new QLineEdit(this))
    , m_L_SimulatorInfo(new QLabel(this)) {
    setObjectName(QStringLiteral("P_Target"));
    m_RB_Simulator->setObjectName(QStringLiteral("RB_Simulator"));
    m_RB_Device->setObjectName(QStringLiteral("RB_Device"));
    m_L_Address->setObjectName(QStringLiteral("L_Address"));
    m_E_Address->setObjectName(QStringLiteral("E_Address"));
    m_L_Port->setObjectName(QStringLiteral("L_Port"));
    m_E_Port->setObjectName(QStringLiteral("E_Port"));
    m_L_SimulatorInfo->setObjectName(QStringLiteral("L_SimulatorInfo"));
    // The info text is shown literally and never parsed as rich text.
    m_L_SimulatorInfo->setTextFormat(Qt::PlainText);
    m_E_Address->setEditable(true);
    // Typed addresses stay as edit text only and are never added to the list of offered ones.
    m_E_Address->setInsertPolicy(QComboBox::NoInsert);
    m_E_Address->setMinimumContentsLength(15);
    // Five digits cover every port up to 65535; the width fits six zeros plus room for the frame.
    m_E_Port->setMaxLength(5);
    m_E_Port->setFixedWidth(m_E_Port->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    m_L_Address->setBuddy(m_E_Address);
    m_L_Port->setBuddy(m_E_Port);
    m_RB_Simulator->setChecked(true);

    auto* layout = new QGridLayout(this);
    layout->setHorizontalSpacing(8);
    layout->addWidget(m_RB_Simulator, 0, 0, 1, 5);
    layout->addWidget(m_RB_Device, 1, 0);
    layout->addWidget(m_L_Address, 1, 1);
    layout->addWidget(m_E_Address, 1, 2);
    layout->addWidget(m_L_Port, 1, 3);
    layout->addWidget(m_E_Port, 1, 4);
    layout->addWidget(m_L_SimulatorInfo, 2, 0, 1, 6);
    // Column 5 takes the spare width so the fields keep their size at the left, and the info label
    // spans all six columns.
    layout->setColumnStretch(5, 1);

    // The radios are exclusive, so switching to the device unchecks the simulator radio, and this
    // one connection sees both changes.
    connect(m_RB_Simulator, &QRadioButton::toggled, this, &TargetBox::followChoice);
    setTabOrder(m_RB_Simulator, m_RB_Device);
    setTabOrder(m_RB_Device, m_E_Address);
    setTabOrder(m_E_Address, m_E_Port);
    applyTexts();
    // Sets the fields' first enabled state, since the setChecked call above ran before the
    // connection existed.
    followChoice();
}

void TargetBox::applyTexts() {
    setTitle(m_texts[added::TargetTitle]);
    m_RB_Simulator->setText(m_texts[added::ChooseSimulator]);
    m_RB_Device->setText(m_texts[added::ChooseDevice]);
    m_L_Address->setText(m_texts[added::TargetAddress]);
    m_L_Port->setText(m_texts[added::TargetPort]);
}

void TargetBox::offer(const DeviceEndpointChoices& choices) {
    m_E_Address->clear();
    m_E_Address->addItems(choices.addresses);
    // An empty list leaves no entry selected.
    m_E_Address->setCurrentIndex(choices.addresses.isEmpty() ? -1 : 0);
    m_E_Port->setText(choices.port);
    m_RB_Simulator->setChecked(true);
}

bool TargetBox::simulatorChosen() const {
    return m_RB_Simulator->isChecked();
}

void TargetBox::chooseSimulator(bool simulator) {
    (simulator ? m_RB_Simulator : m_RB_Device)->setChecked(true);
}

QString TargetBox::addressText() const {
    return m_E_Address->currentText();
}

QString TargetBox::portText() const {
    return m_E_Port->text();
}

void TargetBox::setAddressText(const QString& text) {
    m_E_Address->setEditText(text);
}

void TargetBox::setPortText(const QString& text) {
    m_E_Port->setText(text);
}

void TargetBox::focusFieldOf(int failureText) {
    // A port failure text focuses the port field; any other failure focuses the address box, and
    // the text of its embedded line edit is selected.
    QWidget* field = failureText == added::TargetPortInvalid ? static_cast<QWidget*>(m_E_Port) : m_E_Address;
    field->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
    else if (m_E_Address->lineEdit())
        m_E_Address->lineEdit()->selectAll();
}

void TargetBox::setSimulatorInfo(const QString& text) {
    m_L_SimulatorInfo->setText(text);
    m_L_SimulatorInfo->setVisible(!text.isEmpty());
}

void TargetBox::setLocked(bool locked) {
    m_RB_Simulator->setEnabled(!locked);
    m_RB_Device->setEnabled(!locked);
    const bool device = !simulatorChosen();
    // The labels are left as followChoice set them; unlocking restores the fields according to the
    // current choice.
    m_E_Address->setEnabled(!locked && device);
    m_E_Port->setEnabled(!locked && device);
}

void TargetBox::followChoice() {
    const bool device = !simulatorChosen();
    m_E_Address->setEnabled(device);
    m_E_Port->setEnabled(device);
    m_L_Address->setEnabled(device);
    m_L_Port->setEnabled(device);
    emit choiceChanged();
}

QWidget* TargetBox::firstField() const {
    return m_RB_Simulator;
}

QWidget* TargetBox::lastField() const {
    return m_E_Port;
}

} // namespace zz
