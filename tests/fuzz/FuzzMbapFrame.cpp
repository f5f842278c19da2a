// The Modbus TCP framing and what follows it before the bus: a stream of bytes is cut into frames
// until one is incomplete or broken; every frame read encodes back to the same bytes; the checks
// and the routing of its PDU never fail and keep the PDU's length.
#include "FuzzSupport.h"
#include "core/device/ImageLayout.h"
#include "gateway/GatewayModel.h"
#include "gateway/ModbusFrames.h"
#include "gateway/Router.h"

using namespace zz;
using namespace zz::gateway;

namespace {

// A NAT model with rows of every data type, adjacent and overlapping, and a Routing model.
QByteArray modelImage(bool nat) {
    QByteArray bytes(image::kImageSize, '\0');
    image::writeLittleEndian(bytes, image::offset::Option_Flags, 2, nat ? 0x0006 : 0x0004);
    image::writeLittleEndian(bytes, image::offset::Disabled_Functions, 4, 1U << 17);
    const int rows[][6] = {{3, 1, 0, 5, 100, 10},  {3, 1, 10, 6, 0, 127},  {1, 1, 0, 5, 0, 255},
                           {2, 2, 65530, 7, 0, 6}, {4, 2, 5, 8, 65535, 3}, {3, 1, 5, 9, 9, 20}};
    int count = 0;
    for (const auto& r : rows) {
        const int base = image::kHeaderSize + count++ * image::kTableEntrySize;
        namespace eo = image::entry_offset;
        image::writeLittleEndian(bytes, base + eo::DATA_TYPE, 1, static_cast<std::uint32_t>(r[0]));
        image::writeLittleEndian(bytes, base + eo::TCP_ADD_DEV, 1, static_cast<std::uint32_t>(r[1]));
        image::writeLittleEndian(bytes, base + eo::TCP_ADDRESS, 2, static_cast<std::uint32_t>(r[2]));
        image::writeLittleEndian(bytes, base + eo::RTU_ADD_DEV, 1, static_cast<std::uint32_t>(r[3]));
        image::writeLittleEndian(bytes, base + eo::RTU_ADDRESS, 2, static_cast<std::uint32_t>(r[4]));
        image::writeLittleEndian(bytes, base + eo::N_POINT, 1, static_cast<std::uint32_t>(r[5]));
    }
    image::writeLittleEndian(bytes, image::offset::Table_Row_Count, 4, static_cast<std::uint32_t>(count));
    return bytes;
}

void checkRouting(const Router& router, std::uint8_t unit, QByteArrayView pdu) {
    const Decision decision = router.decide(unit, pdu);
    if (decision.exception != 0) {
        fuzz::require(decision.exception == 0x01 || decision.exception == 0x02 ||
                          decision.exception == 0x03 || decision.exception == 0x0A,
                      "the engine answered an exception it never gives before the bus");
        return;
    }
    fuzz::require(decision.route.pdu.size() == pdu.size(), "routing changed the PDU's length");
    fuzz::require(decision.route.pdu.front() == pdu.front(), "routing changed the function");
    fuzz::require(decision.route.slave >= 0 && decision.route.slave <= 255, "a slave address outside a byte");
    fuzz::require(!decision.route.broadcast || decision.route.slave == 0, "a broadcast to a slave");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const GatewayModel natModel = modelFromImage(modelImage(true));
    static const GatewayModel routingModel = modelFromImage(modelImage(false));
    static const Router natRouter(natModel);
    static const Router routingRouter(routingModel);

    QByteArray stream = fuzz::asBytes(data, size);
    // As the front end reads a connection: frame after frame until one is incomplete or broken.
    while (true) {
        const TcpFrameScan scan = scanTcpFrame(stream);
        if (scan.state == TcpFrameState::Incomplete) {
            fuzz::require(stream.size() < kMaxAduSize, "a whole frame's bytes were taken as incomplete");
            break;
        }
        if (scan.state == TcpFrameState::BadProtocolId) {
            fuzz::require(stream.size() >= 4 && (stream[2] != 0 || stream[3] != 0), "protocol id 0 refused");
            break;
        }
        if (scan.state == TcpFrameState::BadLength) {
            fuzz::require(stream.size() >= 6 &&
                              (scan.header.length < kMinMbapLength || scan.header.length > kMaxMbapLength),
                          "a good length refused");
            break;
        }
        fuzz::require(scan.size >= kMbapHeaderSize + 1 && scan.size <= kMaxAduSize,
                      "a frame of impossible size");
        const QByteArrayView pdu = tcpFramePdu(stream, scan);
        fuzz::require(encodeTcpFrame(scan.header.transactionId, scan.header.unitId, pdu) ==
                          stream.left(scan.size),
                      "a frame read does not encode back to its bytes");
        checkRouting(natRouter, scan.header.unitId, pdu);
        checkRouting(routingRouter, scan.header.unitId, pdu);
        stream.remove(0, scan.size);
    }
    return 0;
}
