/*
 * Turns a character format into wire times, in whole microseconds rounded up.
 */
#include "gateway/SerialTiming.h"

namespace zz::gateway {

namespace {

constexpr std::uint32_t kFixedSilenceAbove = 19200;
constexpr std::int64_t kFixedSilenceUs = 1750;

std::int64_t divideRoundingUp(std::int64_t a, std::int64_t b) {
    // This is ceiling division for positive values: 11 bits at 9600 bit/s is 11,000,000 / 9600 =
    // 1145.8, which gives 1146 us.
    return (a + b - 1) / b;
}

} // namespace

QString SerialFormat::text() const {
    const char parityLetter = parity == 1 ? 'O' : parity == 2 ? 'E' : 'N';
    return QStringLiteral("%1 bit/s %2%3%4")
        .arg(baudRate)
        .arg(dataBits)
        .arg(QLatin1Char(parityLetter))
        .arg(stopBits);
}

std::int64_t characterTimeUs(const SerialFormat& format) {
    return divideRoundingUp(std::int64_t{format.bitsPerCharacter()} * 1'000'000, format.baudRate);
}

std::int64_t wireTimeUs(const SerialFormat& format, int bytes) {
    // Multiplying before dividing rounds once for the whole frame: 8 bytes at 9600 8N1 give 9167
    // us, not 8 * 1146.
    return divideRoundingUp(std::int64_t{bytes} * format.bitsPerCharacter() * 1'000'000, format.baudRate);
}

std::int64_t frameSilenceUs(const SerialFormat& format) {
    if (format.baudRate > kFixedSilenceAbove)
        return kFixedSilenceUs;
    // At 9600 8N1, 11 * 3,500,000 / 9600 = 4010.4, which gives 4011 us.
    return divideRoundingUp(std::int64_t{format.bitsPerCharacter()} * 3'500'000, format.baudRate);
}

} // namespace zz::gateway
