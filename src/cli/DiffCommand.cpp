/*
 * Implements diff, which compares two images and lists their differences in header fields,
 * reserved bytes and table entries, as text lines or as JSON. Each image is either read from a
 * bank file or composed from a configuration folder. The status is 0 when the images are equal, 1
 * when they differ, and 2 on a usage error or an input that cannot be read.
 */
#include "cli/CliOutput.h"
#include "cli/Commands.h"
#include "core/common/Errors.h"
#include "core/image/ImageComposer.h"
#include "core/image/ImageDecoder.h"
#include "core/image/ImageDiff.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zz::cli {

namespace {

const QString kUsage = QStringLiteral("usage: zevazerazu-cli diff A B [--json]");

QJsonValue fieldValue(const image::HeaderDifference& d, bool fromB) {
    // IPv4 fields are reported in their text form, and other fields as numbers cast to qint64;
    // fromB picks the B side of the pair.
    if (d.layout.kind == image::FieldKind::IPv4)
        return fromB ? d.bText : d.aText;
    return static_cast<qint64>(fromB ? d.b : d.a);
}

void printJson(const image::ImageDifferences& differences) {
    QJsonArray header;
    for (const image::HeaderDifference& d : differences.header)
        header.append(QJsonObject{{QStringLiteral("field"), QString::fromLatin1(d.layout.name)},
                                  {QStringLiteral("a"), fieldValue(d, false)},
                                  {QStringLiteral("b"), fieldValue(d, true)}});
    QJsonArray reserved;
    for (const image::ReservedDifference& d : differences.reserved)
        reserved.append(QJsonObject{
            {QStringLiteral("offset"), d.offset}, {QStringLiteral("a"), d.a}, {QStringLiteral("b"), d.b}});
    QJsonArray table;
    for (const image::EntryDifference& d : differences.table)
        table.append(QJsonObject{{QStringLiteral("entry"), d.entry},
                                 {QStringLiteral("field"), QString::fromLatin1(d.field)},
                                 {QStringLiteral("a"), static_cast<qint64>(d.a)},
                                 {QStringLiteral("b"), static_cast<qint64>(d.b)}});
    const QJsonObject root{{QStringLiteral("header"), header},
                           {QStringLiteral("reserved"), reserved},
                           {QStringLiteral("table"), table}};
    printOut(QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented)).trimmed());
}

} // namespace

int runDiff(const QStringList& args) {
    bool json = false;
    QStringList inputs;
    for (const QString& arg : args) {
        // At most two inputs are taken. A third input, a second --json, or any other argument
        // starting with "--" is a usage error.
        if (arg == QStringLiteral("--json") && !json)
            json = true;
        else if (inputs.size() < 2 && !arg.startsWith(QStringLiteral("--")))
            inputs.append(arg);
        else {
            printErr(kUsage);
            return kExitError;
        }
    }
    // Fewer than two inputs is also a usage error.
    if (inputs.size() != 2) {
        printErr(kUsage);
        return kExitError;
    }

    image::ImageDifferences differences;
    try {
        // Each input is turned into an image independently; if either one throws, its message is
        // printed and no comparison is shown.
        differences = image::compareImages(image::imageOfBankFileOrConfiguration(inputs[0]),
                                           image::imageOfBankFileOrConfiguration(inputs[1]));
    } catch (const Error& e) {
        printErr(e.message());
        return kExitError;
    }
    if (json)
        printJson(differences);
    else
        for (const QString& line : image::differenceLines(differences))
            printOut(line);
    // The status depends only on whether any difference was found, and is the same for text and
    // JSON output.
    return differences.empty() ? kExitOk : kExitCheckFailed;
}

} // namespace zz::cli
