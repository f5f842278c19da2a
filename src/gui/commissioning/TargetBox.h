#pragma once

#include "core/workspace/DeviceEndpoint.h"

#include <QGroupBox>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace zz {

class TextTable;

// Where the check goes: the simulator started inside the program, or the converter at an address
// and port the user may edit. Only moves values: the offered addresses and the validation come
// from the core.
class TargetBox : public QGroupBox {
    Q_OBJECT
public:
    TargetBox(const TextTable& texts, QWidget* parent);

    // Offers the configuration's address and port and the last pinged address; the simulator is
    // chosen.
    void offer(const DeviceEndpointChoices& choices);

    bool simulatorChosen() const;
    void chooseSimulator(bool simulator);
    QString addressText() const;
    QString portText() const;
    void setAddressText(const QString& text);
    void setPortText(const QString& text);
    // Focuses the field a failed reading names.
    void focusFieldOf(int failureText);

    // Below the choice: what the simulator runs, or nothing.
    void setSimulatorInfo(const QString& text);
    // Nothing can be changed while a check runs.
    void setLocked(bool locked);

    void applyTexts();

    QWidget* firstField() const;
    QWidget* lastField() const;

signals:
    void choiceChanged();

private:
    void followChoice();

    const TextTable& m_texts;
    QRadioButton* m_RB_Simulator;
    QRadioButton* m_RB_Device;
    QLabel* m_L_Address;
    QComboBox* m_E_Address;
    QLabel* m_L_Port;
    QLineEdit* m_E_Port;
    QLabel* m_L_SimulatorInfo;
};

} // namespace zz
