/*
 * Holds the constant tables behind the layout declarations, and the byte helpers that read and
 * write header values. headerFields() and reservedRanges() return views of static arrays that last
 * for the whole program. Between them, their ranges tile the whole 2048-byte header without gaps
 * or overlaps. The byte helpers take raw buffers and leave bounds to the caller.
 */
#include "core/device/ImageLayout.h"

namespace zz::image {

namespace {

// Each size reaches exactly to the next entry's offset in either table. Example: Serial_Stop_Bits
// at 20 takes 4 bytes, up to Reserved_24.
constexpr HeaderField kHeaderFields[] = {
    {"Fixed_Rate", offset::Fixed_Rate, 4, FieldKind::Number},
    {"Serial_Baud_Rate", offset::Serial_Baud_Rate, 4, FieldKind::Number},
    {"Serial_Data_Bits", offset::Serial_Data_Bits, 2, FieldKind::Number},
    {"Serial_Parity", offset::Serial_Parity, 2, FieldKind::Number},
    {"Serial_Stop_Bits", offset::Serial_Stop_Bits, 4, FieldKind::Number},
    {"Serial_Time_Out", offset::Serial_Time_Out, 4, FieldKind::Number},
    {"Serial_Delay_From_Last_Byte", offset::Serial_Delay_From_Last_Byte, 4, FieldKind::Number},
    {"IP_Address", offset::IP_Address, 4, FieldKind::IPv4},
    {"Subnet_Mask", offset::Subnet_Mask, 4, FieldKind::IPv4},
    {"Gateway", offset::Gateway, 4, FieldKind::IPv4},
    {"Update_Port", offset::Update_Port, 2, FieldKind::Number},
    {"TCP_Port", offset::TCP_Port, 2, FieldKind::Number},
    {"TCP_Port_Copy", offset::TCP_Port_Copy, 2, FieldKind::Number},
    {"Option_Flags", offset::Option_Flags, 2, FieldKind::BitFlags},
    {"Baud_Rate_Copy", offset::Baud_Rate_Copy, 4, FieldKind::Number},
    {"Data_Bits_Copy", offset::Data_Bits_Copy, 2, FieldKind::Number},
    {"Parity_Copy", offset::Parity_Copy, 2, FieldKind::Number},
    {"Stop_Bits_Copy", offset::Stop_Bits_Copy, 4, FieldKind::Number},
    {"Serial_Options", offset::Serial_Options, 1, FieldKind::BitFlags},
    {"Fixed_Port", offset::Fixed_Port, 2, FieldKind::Number},
    {"Table_Row_Count", offset::Table_Row_Count, 4, FieldKind::Number},
    {"Table_Address", offset::Table_Address, 4, FieldKind::DeviceAddress},
    {"Disabled_Functions", offset::Disabled_Functions, 4, FieldKind::BitFlags},
    {"Serial_Time_Between_Byte", offset::Serial_Time_Between_Byte, 4, FieldKind::Number},
    {"Header_Checksum", offset::Header_Checksum, 4, FieldKind::Number},
};

// Reserved_24 spans 8 bytes, so it also covers offset Reserved_28. The gap from HeldFieldsEnd 668
// to Reserved_Tail 1912 is 1244 bytes. Example: Reserved_106 plus 458 ends at 564, where
// Table_Row_Count begins.
constexpr ByteRange kReservedRanges[] = {
    {offset::Reserved_4, 8},
    {offset::Reserved_24, 8},
    {offset::Reserved_72, 25},
    {offset::Reserved_98, 6},
    {offset::Reserved_106, 458},
    {offset::Reserved_572, 88},
    {offset::HeldFieldsEnd, offset::Reserved_Tail - offset::HeldFieldsEnd},
    {offset::Reserved_Tail, 128},
    {offset::Reserved_2040, 4},
};

} // namespace

std::span<const HeaderField> headerFields() {
    return kHeaderFields;
}

std::span<const ByteRange> reservedRanges() {
    return kReservedRanges;
}

// header must point to at least 2044 bytes. The largest sum, 2044 × 255 = 521220, fits easily in
// 32 bits, so the sum cannot wrap.
std::uint32_t headerByteSum(const unsigned char* header) {
    std::uint32_t sum = 0;
    for (int i = 0; i < offset::Header_Checksum; ++i)
        sum += header[i];
    return sum;
}

// Walks from the highest byte down, shifting left by 8 each time. Example: bytes 00 88 06 00 at
// Table_Address give 0x00068800, which is kTableAddress. size must be 1 to 4; size 0 gives 0.
std::uint32_t readLittleEndian(const QByteArray& bytes, int offset, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

// Stores the low byte first and drops any bits above size bytes. Example: 2007 (0x7D7) in two
// bytes is D7 07.
void writeLittleEndian(QByteArray& bytes, int offset, int size, std::uint32_t value) {
    for (int i = 0; i < size; ++i) {
        bytes[offset + i] = static_cast<char>(value & 0xFF);
        value >>= 8;
    }
}

} // namespace zz::image
