/*
 * Implements decode, which reads a bank file and decodes its header fields, checksum, reserved
 * bytes and table entries. It reports them as text lines or as one JSON object.
 * imageInconsistencies lists what sets the image apart from one this system writes; these are
 * reported along with the decode and make the status 1 instead of 0. A file that cannot be read or
 * decoded gives status 2.
 */
#include "cli/CliOutput.h"
#include "cli/Commands.h"
#include "core/common/Errors.h"
#include "core/image/ImageConsistency.h"
#include "core/image/ImageDecoder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zz::cli {

namespace {

const QString kUsage = QStringLiteral("usage: zevazerazu-cli decode BANK_FILE [--json]");

// Prints eight zero-padded lowercase hexadecimal digits; for example, 255 gives "0x000000ff".
QString hex32(std::uint32_t value) {
    return QStringLiteral("0x%1").arg(value, 8, 16, QLatin1Char('0'));
}

QJsonObject entryAsJson(const image::DecodedEntry& e) {
    return QJsonObject{{QStringLiteral("index"), e.index},
                       {QStringLiteral("DATA_TYPE"), e.DATA_TYPE},
                       {QStringLiteral("TCP_ADD_DEV"), e.TCP_ADD_DEV},
                       {QStringLiteral("RTU_ADD_DEV"), e.RTU_ADD_DEV},
                       {QStringLiteral("N_POINT"), e.N_POINT},
                       {QStringLiteral("TCP_ADDRESS"), e.TCP_ADDRESS},
                       {QStringLiteral("RTU_ADDRESS"), e.RTU_ADDRESS}};
}

void printJson(const image::DecodedImage& image, const QStringList& inconsistencies) {
    // header maps each field name to its value: IPv4 fields as their text, all others as a number
    // cast to qint64. meanings collects the bit meanings of flag fields only.
    QJsonObject header;
    QJsonObject meanings;
    for (const image::DecodedField& f : image.header) {
        const QString name = QString::fromLatin1(f.layout.name);
        if (f.layout.kind == image::FieldKind::IPv4)
            header.insert(name, f.text);
        else
            header.insert(name, static_cast<qint64>(f.value));
        // A bit-flag field also gets its list of meanings under "flags"; no other kind of field
        // has an entry there.
        if (f.layout.kind == image::FieldKind::BitFlags)
            meanings.insert(name, QJsonArray::fromStringList(f.meanings));
    }
    QJsonArray reserved;
    // Each reserved byte that is not zero is listed with its offset and value; the array is empty
    // when every reserved byte is zero.
    for (const image::NonZeroByte& b : image.reservedNonZero)
        reserved.append(
            QJsonObject{{QStringLiteral("offset"), b.offset}, {QStringLiteral("value"), b.value}});
    QJsonArray table;
    for (const image::DecodedEntry& e : image.table)
        table.append(entryAsJson(e));

    // The checksum object carries both the stored and the recomputed value, plus whether they
    // match, so a reader need not compare them.
    const QJsonObject root{
        {QStringLiteral("header"), header},
        {QStringLiteral("flags"), meanings},
        {QStringLiteral("checksum"),
         QJsonObject{{QStringLiteral("stored"), static_cast<qint64>(image.storedChecksum)},
                     {QStringLiteral("computed"), static_cast<qint64>(image.computedChecksum)},
                     {QStringLiteral("matches"), image.checksumMatches()}}},
        {QStringLiteral("reservedNonZero"), reserved},
        {QStringLiteral("table"), table},
        {QStringLiteral("inconsistencies"), QJsonArray::fromStringList(inconsistencies)},
    };
    printOut(QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented)).trimmed());
}

void printText(const image::DecodedImage& image, const QStringList& inconsistencies) {
    for (const image::DecodedField& f : image.header) {
        QString line = QStringLiteral("%1 = %2").arg(QString::fromLatin1(f.layout.name), f.text);
        if (f.layout.kind == image::FieldKind::BitFlags)
            line += f.meanings.isEmpty() ? QStringLiteral(" (no bit set)")
                                         : QStringLiteral(" (%1)").arg(f.meanings.join(QStringLiteral("; ")));
        printOut(line);
    }
    printOut(QStringLiteral("stored checksum: %1 (%2)")
                 .arg(image.storedChecksum)
                 .arg(hex32(image.storedChecksum)));
    printOut(QStringLiteral("recomputed checksum: %1 (%2)")
                 .arg(image.computedChecksum)
                 .arg(hex32(image.computedChecksum)));
    printOut(image.checksumMatches() ? QStringLiteral("checksum: OK") : QStringLiteral("checksum: MISMATCH"));
    if (image.reservedNonZero.empty())
        printOut(QStringLiteral("reserved ranges: all zero"));
    for (const image::NonZeroByte& b : image.reservedNonZero)
        printOut(QStringLiteral("reserved byte at offset %1 is not zero: 0x%2")
                     .arg(b.offset)
                     .arg(b.value, 2, 16, QLatin1Char('0')));
    printOut(QStringLiteral("table: %1 non-zero entries").arg(image.table.size()));
    // image.table holds only the non-zero entries, each printed with its own index.
    for (const image::DecodedEntry& e : image.table)
        printOut(
            QStringLiteral("entry %1: DATA_TYPE=%2 TCP_ADD_DEV=%3 RTU_ADD_DEV=%4 N_POINT=%5 TCP_ADDRESS=%6 "
                           "RTU_ADDRESS=%7")
                .arg(e.index)
                .arg(e.DATA_TYPE)
                .arg(e.TCP_ADD_DEV)
                .arg(e.RTU_ADD_DEV)
                .arg(e.N_POINT)
                .arg(e.TCP_ADDRESS)
                .arg(e.RTU_ADDRESS));
    // Each inconsistency gets its own line, after the decoded content.
    for (const QString& reason : inconsistencies)
        printOut(QStringLiteral("not an image this system writes: ") + reason);
}

} // namespace

int runDecode(const QStringList& args) {
    bool json = false;
    QString file;
    // When parsing fails, the usage has already been printed.
    if (!parseFileAndJsonFlag(args, kUsage, &file, &json))
        return kExitError;

    // Declared outside the try block so that the results remain available after it.
    image::DecodedImage image;
    QStringList inconsistencies;
    try {
        // Reading, decoding and the consistency checks all run inside the try block; any Error
        // among them means nothing reaches standard output and the status is 2.
        const QByteArray bytes = image::readBankFile(file);
        image = image::decodeImage(bytes);
        inconsistencies = image::imageInconsistencies(bytes);
    } catch (const Error& e) {
        printErr(e.message());
        return kExitError;
    }
    if (json)
        printJson(image, inconsistencies);
    else
        printText(image, inconsistencies);
    // Decoded, but not an image this system would write.
    return inconsistencies.isEmpty() ? kExitOk : kExitCheckFailed;
}

} // namespace zz::cli
