// The consistency rules of an image: any 18432 bytes are judged without a fault, and an image
// they find nothing in is one whose checksum matches and that a restore takes or refuses only
// for values a dialog cannot write.
#include "FuzzSupport.h"
#include "core/device/ImageLayout.h"
#include "core/image/ImageConsistency.h"
#include "core/image/ImageDecoder.h"
#include "core/image/ImageRestore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zz;
    QByteArray image = fuzz::asBytes(data, size).leftJustified(image::kImageSize, '\0', true);
    // Most inputs fail on the checksum alone; the same bytes with a right one reach the rest.
    if (size % 2 == 0)
        image::writeLittleEndian(
            image, image::offset::Header_Checksum, 4,
            image::headerByteSum(reinterpret_cast<const unsigned char*>(image.constData())));
    const QStringList inconsistencies = image::imageInconsistencies(image);
    fuzz::require(inconsistencies == image::imageInconsistencies(image),
                  "the rules judge the same bytes twice differently");
    if (!inconsistencies.isEmpty())
        return 0;
    fuzz::require(image::decodeImage(image).checksumMatches(), "a consistent image has a wrong checksum");
    for (const QString& refusal : image::analyseForRestore(image).refusals)
        fuzz::require(refusal.contains(QStringLiteral("only from a hand-edited")),
                      "a consistent image is refused for an inconsistency");
    return 0;
}
