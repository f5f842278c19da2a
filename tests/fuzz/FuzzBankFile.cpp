// Reading a bank file: a file of an image's length is read whole, any other is refused with a
// FileError naming it; never a crash.
#include "FuzzSupport.h"
#include "core/common/Errors.h"
#include "core/device/ImageLayout.h"
#include "core/image/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zz;
    const QByteArray bytes = fuzz::asBytes(data, size);
    const QString path = fuzz::writeInputFile(QStringLiteral("bank_k.bin"), bytes);
    try {
        const QByteArray read = image::readBankFile(path);
        fuzz::require(read == bytes && bytes.size() == image::kImageSize,
                      "a bank file was read otherwise than whole");
        image::decodeBankFile(path);
    } catch (const FileError& e) {
        fuzz::require(bytes.size() != image::kImageSize, "an image's bytes were refused");
        fuzz::require(e.file() == path, "the refusal does not name the file");
    }
    return 0;
}
