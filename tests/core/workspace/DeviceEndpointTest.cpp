/*
 * Tests how the address and port offered for the device are chosen, and how a typed address and
 * port are read. deviceEndpointChoices builds the address list from the configuration's parameter
 * file, then adds the last pinged address. readDeviceEndpoint either returns a host and port or
 * leaves the endpoint empty and gives the index of the text that names the fault.
 */
#include "core/workspace/DeviceEndpoint.h"

#include "core/lang/AddedTexts.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zz {
namespace {

// The four TCP_IP parts form the configuration's address, and the port is taken with its blanks
// trimmed. The last pinged address follows only when it is not empty and differs from the first
// one.
TEST(DeviceEndpointTest, OffersTheConfigurationsAddressThenTheLastPingedOne) {
    QTemporaryDir dir;
    const QString parGen = dir.filePath(QStringLiteral("ParGen.xml"));
    test::writeFile(parGen, "<General_Parameter><TCP_IP1>10</TCP_IP1><TCP_IP2>1</TCP_IP2><TCP_IP3>2</TCP_IP3>"
                            "<TCP_IP4>3</TCP_IP4><TCP_PORT> 1502 </TCP_PORT></General_Parameter>");
    struct Case {
        const char* lastPinged;
        QStringList addresses;
    };
    const Case cases[] = {
        {"192.168.2.205", {QStringLiteral("10.1.2.3"), QStringLiteral("192.168.2.205")}},
        {"10.1.2.3", {QStringLiteral("10.1.2.3")}}, // the same address once
        {"", {QStringLiteral("10.1.2.3")}},
    };
    for (const Case& c : cases) {
        const DeviceEndpointChoices choices =
            deviceEndpointChoices(parGen, QString::fromLatin1(c.lastPinged));
        EXPECT_EQ(choices.addresses, c.addresses) << c.lastPinged;
        EXPECT_EQ(choices.port, QStringLiteral("1502"));
    }
}

// A missing file and a broken file are handled differently. A missing file gives the dialog's
// default address ahead of the remembered one, while a file that cannot be parsed offers only the
// remembered address and port 502.
TEST(DeviceEndpointTest, WithoutAUsableParameterFileOffersTheRememberedAddressAndTheModbusPort) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("ParGen.xml"));
    // A missing file gives the dialog's defaults, as Set Communication shows them.
    EXPECT_EQ(deviceEndpointChoices(missing, QStringLiteral("192.168.2.205")).addresses,
              (QStringList{QStringLiteral("192.168.0.10"), QStringLiteral("192.168.2.205")}));
    const QString broken = dir.filePath(QStringLiteral("Broken.xml"));
    test::writeFile(broken, "<General_Parameter><TCP_IP1>");
    const DeviceEndpointChoices choices = deviceEndpointChoices(broken, QStringLiteral("192.168.2.205"));
    EXPECT_EQ(choices.addresses, QStringList{QStringLiteral("192.168.2.205")});
    EXPECT_EQ(choices.port, QStringLiteral("502"));
}

// failureText is 0 on success, and otherwise the text index naming the faulty field, with no
// endpoint returned.
TEST(DeviceEndpointTest, ReadsWhatTheUserTypedOrNamesWhatIsWrong) {
    struct Case {
        const char* address;
        const char* port;
        const char* host; // empty: refused
        int port_;
        int failure;
    };
    // Blanks around the address are trimmed. The port is read by the whole-number rule, so "0x1F6"
    // gives 502. Ports must lie from 1 to 65535, so 0, 65536, empty and "502x" are refused. An
    // octet with a leading zero and a host name are both refused rather than read.
    const Case cases[] = {
        {"192.168.2.205", "502", "192.168.2.205", 502, 0},
        {" 127.0.0.1 ", "1502", "127.0.0.1", 1502, 0},
        {"10.0.0.1", "65535", "10.0.0.1", 65535, 0},
        {"10.0.0.1", "0x1F6", "10.0.0.1", 502, 0}, // the program's one whole-number rule
        {"10.0.0.256", "502", "", 0, added::TargetAddressInvalid},
        {"10.0.0", "502", "", 0, added::TargetAddressInvalid},
        {"010.0.0.1", "502", "", 0, added::TargetAddressInvalid}, // read alike by every reader, or not at all
        {"plc.local", "502", "", 0, added::TargetAddressInvalid}, // no name is looked up
        {"", "502", "", 0, added::TargetAddressInvalid},
        {"10.0.0.1", "0", "", 0, added::TargetPortInvalid},
        {"10.0.0.1", "65536", "", 0, added::TargetPortInvalid},
        {"10.0.0.1", "", "", 0, added::TargetPortInvalid},
        {"10.0.0.1", "502x", "", 0, added::TargetPortInvalid},
    };
    for (const Case& c : cases) {
        const DeviceEndpointReading reading =
            readDeviceEndpoint(QString::fromLatin1(c.address), QString::fromLatin1(c.port));
        // The trace is added before the checks so that any failure names the row that caused it.
        SCOPED_TRACE(std::string(c.address) + " : " + c.port);
        EXPECT_EQ(reading.failureText, c.failure);
        if (c.failure == 0) {
            ASSERT_TRUE(reading.endpoint.has_value());
            EXPECT_EQ(reading.endpoint->host, QString::fromLatin1(c.host));
            EXPECT_EQ(reading.endpoint->port, c.port_);
        } else {
            EXPECT_FALSE(reading.endpoint.has_value());
        }
    }
}

} // namespace
} // namespace zz
