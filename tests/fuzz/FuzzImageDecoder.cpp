// The bank-file decoder: bytes of any other length than an image's are refused, an image's
// bytes always decode, every flag field's meanings can be named, and every field decoded from
// any 18432 bytes, written back where the layout puts it, gives the same bytes again.
#include "FuzzSupport.h"
#include "core/common/Errors.h"
#include "core/device/ImageLayout.h"
#include "core/image/ImageDecoder.h"

namespace {

// The image as its decoded parts say it is, put together from the layout alone.
QByteArray reencoded(const zz::image::DecodedImage& decoded) {
    using namespace zz::image;
    QByteArray bytes(kImageSize, '\0');
    for (const DecodedField& field : decoded.header) {
        if (field.layout.kind == FieldKind::IPv4) {
            for (int i = 0; i < 4; ++i)
                bytes[field.layout.offset + i] = static_cast<char>((field.value >> (8 * (3 - i))) & 0xFF);
        } else {
            writeLittleEndian(bytes, field.layout.offset, field.layout.size, field.value);
        }
    }
    for (const NonZeroByte& reserved : decoded.reservedNonZero)
        bytes[reserved.offset] = static_cast<char>(reserved.value);
    for (const DecodedEntry& entry : decoded.table) {
        const int at = kHeaderSize + entry.index * kTableEntrySize;
        writeLittleEndian(bytes, at + entry_offset::DATA_TYPE, 1, entry.DATA_TYPE);
        writeLittleEndian(bytes, at + entry_offset::TCP_ADD_DEV, 1, entry.TCP_ADD_DEV);
        writeLittleEndian(bytes, at + entry_offset::RTU_ADD_DEV, 1, entry.RTU_ADD_DEV);
        writeLittleEndian(bytes, at + entry_offset::N_POINT, 1, entry.N_POINT);
        writeLittleEndian(bytes, at + entry_offset::TCP_ADDRESS, 2, entry.TCP_ADDRESS);
        writeLittleEndian(bytes, at + entry_offset::RTU_ADDRESS, 2, entry.RTU_ADDRESS);
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zz;
    const QByteArray bytes = fuzz::asBytes(data, size);
    if (bytes.size() != image::kImageSize) {
        try {
            image::decodeImage(bytes);
            fuzz::propertyFailed("bytes of another length were decoded");
        } catch (const Error&) {
        }
    }
    // Most inputs are short: the same bytes made an image's length reach the decoding itself.
    const QByteArray image = bytes.leftJustified(image::kImageSize, '\0', true);
    const image::DecodedImage decoded = image::decodeImage(image);
    for (const image::DecodedField& field : decoded.header) {
        if (!field.meanings.isEmpty())
            image::flagMeanings(QString::fromLatin1(field.layout.name), field.value);
    }
    fuzz::require(reencoded(decoded) == image, "the decoded fields do not give the same bytes back");
    return 0;
}
