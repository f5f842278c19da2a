#pragma once

#include "gateway/SerialLine.h"
#include "gateway/SerialTiming.h"

#include <QSerialPort>
#include <QString>

namespace zz::gateway {

// A real serial line: a device such as /dev/ttyUSB0 (or one end of a pty pair) opened with
// QSerialPort in the image's character format. Bytes are handed on as the port delivers them.
class SerialPortBus : public SerialLine {
    Q_OBJECT
public:
    explicit SerialPortBus(QObject* parent = nullptr);
    ~SerialPortBus() override;

    // False, with the reason in `error`, when the device cannot be opened in that format.
    bool open(const QString& device, const SerialFormat& format, QString* error);
    void close();

    void send(const QByteArray& frame) override;
    void discardReceived() override;

private:
    QSerialPort m_port;
    QString m_device;
    bool m_failed = false;
};

} // namespace zz::gateway
