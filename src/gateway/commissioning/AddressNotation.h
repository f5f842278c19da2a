#pragma once

#include <QString>

// Addresses as engineers read them in SCADA point lists, beside the protocol addresses (from 0)
// that go on the wire.
namespace zz::commissioning {

// The 1-based reference of `address` of `dataType` (1 coil status, 2 input status, 3 holding
// register, 4 input register): the kind's leading digit (0, 1, 4, 3) and address + 1, in five
// digits up to 9999 and six above. Holding register 0 is "40001", input register 0 "30001",
// input status 0 "10001", coil 0 "00001", holding register 65535 "465536". Empty for another type.
QString oneBasedReference(int dataType, int address);

// "0 (40001)": the protocol address with its 1-based reference.
QString addressWithReference(int dataType, int address);

// True when a row's TCP and serial start addresses differ by exactly 1: the likely trace of an
// address copied from a 1-based list into a 0-based field, or back.
bool looksOffByOne(int tcpAddress, int rtuAddress);

} // namespace zz::commissioning
