// The RTU answer parser: it takes an answer only when it is whole and answers the request it was
// sent for. The input gives a request (checked as the engine checks every request before the bus)
// and bytes from the line: a slave's true answer to another request, perhaps changed.
#include "FuzzSupport.h"
#include "gateway/ModbusFrames.h"
#include "gateway/RequestChecks.h"
#include "gateway/SimulatedSlaves.h"

using namespace zz;
using namespace zz::gateway;

namespace {

std::uint8_t byteAt(QByteArrayView bytes, qsizetype offset) {
    return static_cast<std::uint8_t>(bytes[offset]);
}

// Written apart from the parser: could `answer`, a whole frame with a good CRC, be the answer to `request`?
bool couldAnswer(QByteArrayView request, QByteArrayView answer) {
    if (byteAt(answer, 0) != byteAt(request, 0))
        return false;
    const std::uint8_t code = byteAt(request, 1);
    if (byteAt(answer, 1) == (code | 0x80))
        return answer.size() == 5;
    if (byteAt(answer, 1) != code)
        return false;
    const int quantity = request.size() >= 6 ? (byteAt(request, 4) << 8) | byteAt(request, 5) : 0;
    switch (code) {
    case 1:
    case 2:
        return answer.size() == 5 + (quantity + 7) / 8 && byteAt(answer, 2) == (quantity + 7) / 8;
    case 3:
    case 4:
    case 23:
        return answer.size() == 5 + 2 * quantity && byteAt(answer, 2) == 2 * quantity;
    case 5:
    case 6:
    case 15:
    case 16:
        return answer.size() == 8 && answer.first(6) == request.first(6);
    case 7:
        return answer.size() == 5;
    case 17:
        return answer.size() == 5 + byteAt(answer, 2) && byteAt(answer, 2) >= 1;
    default:
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input = fuzz::asBytes(data, size);
    if (input.size() < 4)
        return 0;
    // [slave][request PDU length][request PDU][other request PDU length][other PDU][changes...]
    const auto slave = static_cast<std::uint8_t>(1 + byteAt(input, 0) % 247);
    qsizetype at = 1;
    const auto take = [&](QByteArray* part) {
        if (at >= input.size())
            return false;
        const int length = byteAt(input, at++);
        *part = input.mid(at, length);
        at += part->size();
        return !part->isEmpty();
    };
    QByteArray requestPdu;
    QByteArray otherPdu;
    if (!take(&requestPdu) || checkRequest(requestPdu, 0) != 0)
        return 0;
    const bool haveOther = take(&otherPdu) && checkRequest(otherPdu, 0) == 0;
    const QByteArray request = encodeRtuFrame(slave, requestPdu);

    // A true answer, to the request or to the other one, from this slave or the next.
    SimulatedSlaves slaves;
    slaves.setPresent({slave, slave % 247 + 1});
    const bool fromOther = haveOther && at < input.size() && (byteAt(input, at) & 1);
    const std::uint8_t answering = at < input.size() && (byteAt(input, at) & 2) ? slave % 247 + 1 : slave;
    QByteArray answer =
        encodeRtuFrame(answering, slaves.execute(answering, fromOther ? otherPdu : requestPdu));
    // The rest of the input changes bytes of it: noise on the line.
    for (qsizetype i = at + 1; i + 1 < input.size(); i += 2)
        answer[byteAt(input, i) % answer.size()] = input[i + 1];

    const AnswerScan scan = scanAnswer(request, answer);
    if (scan.state == AnswerState::Complete) {
        const QByteArrayView taken = QByteArrayView(answer).first(scan.size);
        fuzz::require(hasGoodCrc(taken), "an answer with a bad CRC was taken");
        fuzz::require(encodeRtuFrame(byteAt(taken, 0), rtuFramePdu(taken)) == taken,
                      "an answer taken does not encode back to its bytes");
        fuzz::require(couldAnswer(request, taken), "an answer to another request was taken");
    }
    if (!fromOther && answering == slave && scan.state != AnswerState::Complete && hasGoodCrc(answer) &&
        answer == encodeRtuFrame(slave, slaves.execute(slave, requestPdu)))
        fuzz::propertyFailed("the slave's own answer was refused");
    // Byte by byte, as a port delivers it: never complete before the whole answer.
    for (qsizetype n = 1; n < scan.size; ++n)
        fuzz::require(scanAnswer(request, QByteArrayView(answer).first(n)).state != AnswerState::Complete,
                      "an answer was taken before its last byte");
    return 0;
}
