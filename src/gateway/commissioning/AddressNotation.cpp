#include "gateway/commissioning/AddressNotation.h"

#include "core/device/DeviceConstants.h"

#include <cstdlib>

namespace zz::commissioning {

namespace {

// The leading digit of each data type's references.
int leadingDigit(int dataType) {
    switch (dataType) {
    case image::kCoilStatus:
        return 0;
    case image::kInputStatus:
        return 1;
    case image::kInputRegister:
        return 3;
    case image::kHoldingRegister:
        return 4;
    default:
        return -1;
    }
}

// The classic references have four digits after the kind's digit (up to 9999); beyond that the
// six-digit form takes five.
constexpr int kLastFourDigitReference = 9999;

} // namespace

QString oneBasedReference(int dataType, int address) {
    const int digit = leadingDigit(dataType);
    if (digit < 0 || address < 0)
        return {};
    const int reference = address + 1;
    const int width = reference <= kLastFourDigitReference ? 4 : 5;
    return QString::number(digit) + QStringLiteral("%1").arg(reference, width, 10, QLatin1Char('0'));
}

QString addressWithReference(int dataType, int address) {
    const QString reference = oneBasedReference(dataType, address);
    if (reference.isEmpty())
        return QString::number(address);
    return QStringLiteral("%1 (%2)").arg(address).arg(reference);
}

bool looksOffByOne(int tcpAddress, int rtuAddress) {
    return std::abs(tcpAddress - rtuAddress) == 1;
}

} // namespace zz::commissioning
