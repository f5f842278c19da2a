// The paste splitter both grids use: what it splits, written back as tab-separated text with
// the grids' own quoting, splits again into the same records.
#include "FuzzSupport.h"
#include "core/tables/TableCsv.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zz;
    const QString text = QString::fromUtf8(fuzz::asBytes(data, size));
    const QVector<QStringList> records = splitPastedText(text);
    QString encoded;
    for (const QStringList& record : records) {
        QStringList fields;
        for (const QString& field : record)
            fields.append(tabSeparatedField(field));
        encoded += fields.join(u'\t') + u'\n';
    }
    fuzz::require(splitPastedText(encoded) == records, "split, written back and split again differ");
    fuzz::require(splitTabSeparated(encoded).has_value(), "written-back text leaves a quote open");
    return 0;
}
