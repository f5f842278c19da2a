// The comparison of two images (the input's first 18432 bytes and the rest): an image against
// itself shows nothing, and A against B shows what B against A shows, the sides swapped.
#include "FuzzSupport.h"
#include "core/device/ImageLayout.h"
#include "core/image/ImageDiff.h"

#include <cstring>

// Returns 0 on every input; a broken property is reported through fuzz::require rather than
// through the return value.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zz;
    const QByteArray input = fuzz::asBytes(data, size);
    // leftJustified with truncation both pads and cuts, so a and b are always exactly kImageSize
    // bytes: a 100-byte input gives a as those 100 bytes plus 18332 zeros, and b as all zeros,
    // since mid past the end is empty.
    const QByteArray a = input.left(image::kImageSize).leftJustified(image::kImageSize, '\0', true);
    const QByteArray b = input.mid(image::kImageSize).leftJustified(image::kImageSize, '\0', true);
    // The self-comparison is checked two ways: a through empty(), and b through the rendered
    // difference lines.
    fuzz::require(image::compareImages(a, a).empty(), "an image differs from itself");
    fuzz::require(image::differenceLines(image::compareImages(b, b)).isEmpty(), "lines for identical images");

    const image::ImageDifferences ab = image::compareImages(a, b);
    const image::ImageDifferences ba = image::compareImages(b, a);
    // The list sizes are compared first, so the loops below can index ba with each i valid for ab.
    fuzz::require(ab.header.size() == ba.header.size() && ab.reserved.size() == ba.reserved.size() &&
                      ab.table.size() == ba.table.size(),
                  "A against B and B against A differ in size");
    // Header entries must pair up in the same order, with names compared by content and values and
    // texts crossed over.
    for (std::size_t i = 0; i < ab.header.size(); ++i)
        fuzz::require(std::strcmp(ab.header[i].layout.name, ba.header[i].layout.name) == 0 &&
                          ab.header[i].a == ba.header[i].b && ab.header[i].b == ba.header[i].a &&
                          ab.header[i].aText == ba.header[i].bText,
                      "a header difference is not mirrored");
    for (std::size_t i = 0; i < ab.reserved.size(); ++i)
        fuzz::require(ab.reserved[i].offset == ba.reserved[i].offset &&
                          ab.reserved[i].a == ba.reserved[i].b && ab.reserved[i].b == ba.reserved[i].a,
                      "a reserved difference is not mirrored");
    // Table differences match on entry number and field name, with a and b swapped.
    for (std::size_t i = 0; i < ab.table.size(); ++i)
        fuzz::require(ab.table[i].entry == ba.table[i].entry &&
                          std::strcmp(ab.table[i].field, ba.table[i].field) == 0 &&
                          ab.table[i].a == ba.table[i].b && ab.table[i].b == ba.table[i].a,
                      "a table difference is not mirrored");
    // Ties the comparison to byte equality, so any changed byte must show up in some list.
    fuzz::require(ab.empty() == (a == b), "different images compare equal, or equal ones differ");
    return 0;
}
