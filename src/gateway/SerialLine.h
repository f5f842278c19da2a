#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>

namespace zz::gateway {

// The serial line as the bus master sees it: it sends a frame and hears bytes. A simulated line
// and a real serial port stand behind it.
class SerialLine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts sending `frame` now.
    virtual void send(const QByteArray& frame) = 0;
    // Throws away whatever was received and not yet handed on.
    virtual void discardReceived() = 0;
    // When a transmission that has begun by now will end (its bytes still arriving); a past time
    // when none is under way. A real port tells it by its bytes alone.
    virtual std::int64_t busyUntilUs() const { return 0; }
    // True when the line times its frames itself: a real port does, a simulated line only with
    // its wire time on.
    virtual bool hasWireTime() const { return true; }

signals:
    void received(const QByteArray& bytes);
    // The line itself failed (a device unplugged): every request will time out until it is back.
    void failed(const QString& reason);
};

} // namespace zz::gateway
