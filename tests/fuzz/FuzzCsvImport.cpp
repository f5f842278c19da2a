// The CSV import of the translate table: a file it accepts holds 1 to 2000 rows, every one of
// them is saved and reads back from var.xml as it was taken, and its export imports back to
// the same rows and exports again to the same bytes.
#include "FuzzSupport.h"
#include "core/common/Errors.h"
#include "core/lang/TextTable.h"
#include "core/tables/TableCsv.h"
#include "core/tables/TranslateTableFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zz;
    const CsvImport imported = translateTableFromCsv(fuzz::asBytes(data, size), englishTexts());
    if (!imported.passed())
        return 0;
    fuzz::require(!imported.rows.isEmpty() && imported.rows.size() <= kTranslateRowCount,
                  "an accepted import holds no row or more than the table");
    TranslateTable table;
    table.assign(imported.rows);
    fuzz::require(table.length() == imported.rows.size(), "an accepted row is not part of the table proper");

    const QString path = fuzz::freshPath(QStringLiteral("var.xml"));
    try {
        writeTranslateTableFile(table, path);
    } catch (const FileError&) {
        return 0; // too large to be read back: refused before anything is written
    }
    TranslateTable again;
    again.assign(readTranslateTableFile(path).rows);
    for (int number = 1; number <= table.length(); ++number) {
        for (int column = ColSlaveIdTcp; column <= ColMnemonic; ++column)
            fuzz::require(again.cell(number, column) == table.cell(number, column),
                          "a saved cell reads back different");
    }

    const QByteArray csv = translateTableToCsv(again);
    const CsvImport reimported = translateTableFromCsv(csv, englishTexts());
    fuzz::require(reimported.passed(), "an export does not import");
    TranslateTable third;
    third.assign(reimported.rows);
    fuzz::require(translateTableToCsv(third) == csv, "export, import and export again differ");
    return 0;
}
