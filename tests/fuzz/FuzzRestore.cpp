// Restoring a bank file: a configuration is given exactly when nothing is refused, and the
// files written for it compose back to the same bytes.
#include "FuzzSupport.h"
#include "core/device/ImageLayout.h"
#include "core/image/ImageComposer.h"
#include "core/image/ImageRestore.h"

#include <QDir>
#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zz;
    // Short input is padded with zeros and long input cut, so every run judges a full-length
    // image.
    const QByteArray image = fuzz::asBytes(data, size).leftJustified(image::kImageSize, '\0', true);
    const image::RestoreAnalysis analysis = image::analyseForRestore(image);
    // Exactly one of the two holds: either a configuration or at least one refusal.
    fuzz::require(analysis.configuration.has_value() == analysis.refusals.isEmpty(),
                  "a configuration and refusals do not exclude each other");
    if (!analysis.configuration)
        return 0;
    const QString folder = QFileInfo(fuzz::freshPath(QStringLiteral("restored"))).filePath();
    // The folder is emptied so files left by an earlier run cannot be composed in.
    QDir(folder).removeRecursively();
    image::writeRestoredConfiguration(*analysis.configuration, folder);
    const QDir dir(folder);
    // The three restored files are composed in the same order the composer takes them elsewhere:
    // ParGen, EnableFunctions, var.
    const QByteArray composed = image::Compose_Image({dir.filePath(QStringLiteral("ParGen.xml")),
                                                      dir.filePath(QStringLiteral("EnableFunctions.xml")),
                                                      dir.filePath(QStringLiteral("var.xml"))});
    // The round trip must rebuild every byte of the input image.
    fuzz::require(composed == image, "the restored files compose another image");
    return 0;
}
