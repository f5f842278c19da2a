/*
 * Builds the configuration's bank file from an image held in memory. Write_Bank_File first checks
 * the image length and that the configuration folder exists, creates "bin" when it is missing,
 * then hands the bytes to a FileSet and commits it. composeAndWriteBankFile runs Compose_Image
 * before any of this, so a composing error is thrown before the disk is touched.
 */
#include "core/image/BankFile.h"

#include "core/common/Errors.h"
#include "core/common/FileSet.h"
#include "core/common/Paths.h"
#include "core/device/ImageLayout.h"
#include "core/image/ImageComposer.h"

#include <QDir>
#include <QFileInfo>

namespace zz {
namespace image {

QString bankFilePath(const QString& projectDir) {
    return joinPath(joinPath(projectDir, QStringLiteral("bin")), QStringLiteral("bank_k.bin"));
}

void Write_Bank_File(const QString& projectDir, const QByteArray& image) {
    const QString path = bankFilePath(projectDir);
    // The length is checked first, so an image of the wrong size never reaches the folder checks
    // or the disk.
    if (image.size() != kImageSize)
        throw FileError(path, QStringLiteral("not written: the image is %1 bytes long instead of %2")
                                  .arg(image.size())
                                  .arg(kImageSize));
    if (!QFileInfo(projectDir).isDir())
        throw FileError(path, QStringLiteral("cannot be written: the configuration folder does not exist"));
    // A configuration made by hand may lack "bin"; only that one level is created. A "bin"
    // that is a link is refused by the write, never followed.
    const QString binDir = QFileInfo(path).absolutePath();
    const QFileInfo bin(binDir);
    // mkdir is tried only when "bin" is neither a folder nor a link, so an existing link is left
    // for the write to deal with.
    if (!bin.isDir() && !bin.isSymLink() && !QDir(projectDir).mkdir(QStringLiteral("bin")))
        throw FileError(path, QStringLiteral("cannot be written: the folder bin cannot be created"));
    FileSet files(projectDir);
    files.write(path, image);
    files.commit();
}

} // namespace image

void composeAndWriteBankFile(const QString& projectDir) {
    if (projectDir.isEmpty())
        throw Error(QStringLiteral("No configuration is open, so there is no image to write."));
    image::Write_Bank_File(projectDir, image::Compose_Image(image::sourcesOfConfiguration(projectDir)));
}

} // namespace zz
