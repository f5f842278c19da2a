/*
 * Implements compose, which builds the device image from a configuration folder's sources and
 * writes it to the folder's bank file, to a named file, or with "-" to standard output. It then
 * prints a summary: size, header checksum and table row count. An Error thrown while composing or
 * writing prints its message and gives status 2.
 */
#include "cli/CliOutput.h"
#include "cli/Commands.h"
#include "core/common/Errors.h"
#include "core/common/FileIo.h"
#include "core/device/ImageLayout.h"
#include "core/image/BankFile.h"
#include "core/image/ImageComposer.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace zz::cli {

namespace {

const QString kUsage = QStringLiteral("usage: zevazerazu-cli compose CONFIG_DIR [--output FILE|-]");

bool writeToStdout(const QByteArray& bytes) {
    // The write counts only when every byte went out and the flush succeeded, so a full pipe or
    // disk is reported before any summary.
    const auto size = static_cast<size_t>(bytes.size());
    return std::fwrite(bytes.constData(), 1, size, stdout) == size && std::fflush(stdout) == 0;
}

} // namespace

int runCompose(const QStringList& args) {
    QString configDir;
    QString output;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // --output takes the next argument as its value, and only once. A trailing --output, or a
        // second one, falls through to the usage error, because it starts with "--".
        if (arg == QStringLiteral("--output") && i + 1 < args.size() && output.isEmpty())
            output = args[++i];
        else if (configDir.isEmpty() && !arg.startsWith(QStringLiteral("--")))
            configDir = arg;
        else {
            printErr(kUsage);
            return kExitError;
        }
    }
    // The second test catches --output given an empty value, which leaves output empty even though
    // the flag was present.
    if (configDir.isEmpty() || (args.contains(QStringLiteral("--output")) && output.isEmpty())) {
        printErr(kUsage);
        return kExitError;
    }
    if (!QFileInfo(configDir).isDir()) {
        printErr(QStringLiteral("%1: not a configuration folder").arg(QDir::toNativeSeparators(configDir)));
        return kExitError;
    }

    try {
        const QByteArray image = image::Compose_Image(image::sourcesOfConfiguration(configDir));
        // "-" keeps standard output for the image bytes alone; the summary moves to standard error.
        const bool toStdout = output == QStringLiteral("-");
        // target is the name shown in the summary: the folder's bank file path, "-", or the file
        // that was given.
        const QString target = output.isEmpty() ? image::bankFilePath(configDir)
                               : toStdout       ? QStringLiteral("-")
                                                : output;
        if (output.isEmpty())
            image::Write_Bank_File(configDir, image);
        else if (toStdout) {
            if (!writeToStdout(image)) {
                printErr(QStringLiteral("-: cannot write to standard output"));
                return kExitError;
            }
        } else
            writeFileAtomically(output, image);
        (toStdout ? printErr
                  : printOut)(QStringLiteral("%1: %2 bytes, Header_Checksum %3, Table_Row_Count %4")
                                  .arg(QDir::toNativeSeparators(target))
                                  .arg(image.size())
                                  .arg(image::readLittleEndian(image, image::offset::Header_Checksum, 4))
                                  .arg(image::readLittleEndian(image, image::offset::Table_Row_Count, 4)));
    } catch (const Error& e) {
        printErr(e.message());
        return kExitError;
    }
    return kExitOk;
}

} // namespace zz::cli
