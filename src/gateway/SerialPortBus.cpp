/*
 * Drives a real serial device through QSerialPort. open sets the character format, and send writes
 * a frame unchanged. Each chunk the port reports as readable is emitted at once, not gathered into
 * whole frames. Port errors raise failed a single time, until the next successful open clears the
 * flag.
 */
#include "gateway/SerialPortBus.h"

namespace zz::gateway {

namespace {

QSerialPort::Parity parityOf(int code) {
    switch (code) {
    case 1:
        return QSerialPort::OddParity;
    case 2:
        return QSerialPort::EvenParity;
    default:
        return QSerialPort::NoParity;
    }
}

} // namespace

SerialPortBus::SerialPortBus(QObject* parent)
    : SerialLine(parent) {
    connect(&m_port, &QSerialPort::readyRead, this, [this] { emit received(m_port.readAll()); });
    connect(&m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // Said once; a port that has gone keeps failing.
        if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError || m_failed)
            return;
        m_failed = true;
        emit failed(QStringLiteral("%1: %2").arg(m_device, m_port.errorString()));
    });
}

SerialPortBus::~SerialPortBus() {
    close();
}

bool SerialPortBus::open(const QString& device, const SerialFormat& format, QString* error) {
    m_device = device;
    m_port.setPortName(device);
    if (!m_port.open(QIODevice::ReadWrite)) {
        *error = QStringLiteral("%1: %2").arg(device, m_port.errorString());
        return false;
    }
    // Any data bit count other than 7 opens as 8, and any stop bit count other than 2 opens as 1.
    // The chain stops at the first setting the port refuses.
    const bool set = m_port.setBaudRate(static_cast<qint32>(format.baudRate)) &&
                     m_port.setDataBits(format.dataBits == 7 ? QSerialPort::Data7 : QSerialPort::Data8) &&
                     m_port.setParity(parityOf(format.parity)) &&
                     m_port.setStopBits(format.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
                     m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!set) {
        *error =
            QStringLiteral("%1: cannot be set to %2: %3").arg(device, format.text(), m_port.errorString());
        // Closing here means a format the port refused does not leave it open.
        m_port.close();
        return false;
    }
    // Bytes buffered before the open are dropped. Clearing the flag lets a reopened port report a
    // new failure.
    m_port.clear();
    m_failed = false;
    return true;
}

void SerialPortBus::close() {
    if (m_port.isOpen())
        m_port.close();
}

void SerialPortBus::send(const QByteArray& frame) {
    m_port.write(frame);
}

void SerialPortBus::discardReceived() {
    // Clears the driver's input first, then reads away what Qt already holds, so no stale bytes
    // reach the next received signal.
    m_port.clear(QSerialPort::Input);
    m_port.readAll();
}

} // namespace zz::gateway
