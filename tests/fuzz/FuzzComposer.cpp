// The composer over a configuration folder: the input is split at each kFileSeparator into
// ParGen.xml, EnableFunctions.xml and var.xml (a part that is not there is a missing file).
// Composing throws nothing but the documented errors, and an image it gives is whole, decodes
// with a matching checksum, passes the consistency rules, and comes back from a restore: the
// files restored from it compose the same bytes (unless it holds a value only a hand-edited
// file gives, which a restore refuses by name).
#include "FuzzSupport.h"
#include "core/common/Errors.h"
#include "core/device/ImageLayout.h"
#include "core/image/ImageComposer.h"
#include "core/image/ImageConsistency.h"
#include "core/image/ImageDecoder.h"
#include "core/image/ImageRestore.h"

#include <QByteArrayView>
#include <QDir>

namespace {
constexpr QByteArrayView kFileSeparator = "\n==>\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zz;
    const QByteArray input = fuzz::asBytes(data, size);
    const QString names[] = {QStringLiteral("ParGen.xml"), QStringLiteral("EnableFunctions.xml"),
                             QStringLiteral("var.xml")};
    QString paths[3];
    qsizetype from = 0;
    for (int i = 0; i < 3; ++i) {
        if (from < 0) {
            paths[i] = fuzz::freshPath(names[i]);
            continue;
        }
        const qsizetype end = i < 2 ? input.indexOf(kFileSeparator, from) : -1;
        paths[i] = fuzz::writeInputFile(names[i], input.mid(from, end < 0 ? -1 : end - from));
        from = end < 0 ? -1 : end + kFileSeparator.size();
    }
    QByteArray bytes;
    try {
        bytes = image::Compose_Image({paths[0], paths[1], paths[2]});
    } catch (const FileError&) {
        return 0; // FileError and XmlParseError name the file; anything else is a fault
    }
    fuzz::require(bytes.size() == image::kImageSize, "the image has the wrong length");
    fuzz::require(image::decodeImage(bytes).checksumMatches(), "the image's checksum does not match");
    fuzz::require(image::imageInconsistencies(bytes).isEmpty(),
                  "a composed image breaks the consistency rules");
    const image::RestoreAnalysis analysis = image::analyseForRestore(bytes);
    if (!analysis.configuration) {
        for (const QString& refusal : analysis.refusals)
            fuzz::require(refusal.contains(QStringLiteral("only from a hand-edited")),
                          "a composed image is refused for another reason than a hand-edited value");
        return 0;
    }
    const QString folder = fuzz::freshPath(QStringLiteral("restored"));
    QDir(folder).removeRecursively();
    image::writeRestoredConfiguration(*analysis.configuration, folder);
    const QDir dir(folder);
    fuzz::require(image::Compose_Image(
                      {dir.filePath(names[0]), dir.filePath(names[1]), dir.filePath(names[2])}) == bytes,
                  "restore and compose do not give the image back");
    return 0;
}
