/*
 * Converts the translate table to CSV and back, and splits clipboard text into records. Import
 * first reads only the first line to choose the delimiter, rewinds the device, then streams text
 * through CsvRecordSplitter into TableFromRecords. TableFromRecords holds back blank records until
 * data follows, defers the check of a row without a key until it knows whether rows follow, and
 * replaces everything with one failure on overflow, invalid encoding or an open quote. Export
 * writes the byte-order mark, the header and one quoted, formula-guarded line per row; the
 * import's startsWithQuotedFormula undoes the guard.
 */
#include "core/tables/TableCsv.h"

#include "core/common/Errors.h"
#include "core/common/FileIo.h"
#include "core/common/TextRules.h"
#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"
#include "core/tables/CsvText.h"
#include "core/tables/TableMessages.h"

#include <QBuffer>
#include <QStringList>
#include <array>
#include <optional>
#include <utility>

namespace zz {

namespace {

// The UTF-8 byte-order mark that the export puts in front of its text.
constexpr char kBom[] = "\xEF\xBB\xBF";

// An empty field is never quoted. "a,b" and " x" are quoted, the second because of its leading
// blank; any code up to 32 at either end counts as a blank.
bool needsQuotes(const QString& field) {
    if (field.isEmpty())
        return false;
    for (const QChar c : field) {
        if (c == u',' || c == u';' || c == u'"' || c == u'\t' || c == u'\r' || c == u'\n')
            return true;
    }
    // Blanks at either end would be lost by spreadsheets that trim unquoted fields.
    return field.front().unicode() <= 32 || field.back().unicode() <= 32;
}

// Quotes inside are doubled, so a"b is written as "a""b".
void appendField(QString& out, const QString& field) {
    if (!needsQuotes(field)) {
        out += field;
        return;
    }
    out += u'"';
    for (const QChar c : field) {
        if (c == u'"')
            out += u'"';
        out += c;
    }
    out += u'"';
}

// A spreadsheet runs a cell that begins with one of these as a formula.
bool isFormulaStart(QChar c) {
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

// True for a cell that begins with quotes and then a formula start ("'=", "''+"): the
// export's one added quote is taken off again on import.
bool startsWithQuotedFormula(const QString& field) {
    // Counts the leading single quotes: "''+1" stops at i = 2 on '+' and is true; "'" alone ends
    // at the string's end and is false; "=1" has i = 0 and is false.
    qsizetype i = 0;
    while (i < field.size() && field[i] == u'\'')
        ++i;
    return i > 0 && i < field.size() && isFormulaStart(field[i]);
}

// The export's guard against formulas: a cell a spreadsheet would run, or one that already
// begins with quotes before such a start, gets one more quote in front.
QString withoutFormulaStart(const QString& field) {
    // "=SUM(A1)" becomes "'=SUM(A1)" and "'=x" becomes "''=x"; the import strips exactly one
    // quote, which gives back the cell as it was.
    if (!field.isEmpty() && (isFormulaStart(field.front()) || startsWithQuotedFormula(field)))
        return u'\'' + field;
    return field;
}

bool isHeader(const QStringList& fields) {
    // The header matches only with exactly as many fields, each equal after trimming blanks and
    // ignoring ASCII letter case.
    const QStringList names = kTranslateCsvHeader.split(u',');
    if (fields.size() != names.size())
        return false;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (!equalsFoldingAsciiLetters(trimBlanks(fields[i]), names[i]))
            return false;
    }
    return true;
}

bool holdsNothing(const QStringList& fields) {
    for (const QString& field : fields) {
        if (!trimBlanks(field).isEmpty())
            return false;
    }
    return true;
}

// The table as it fills from records, one record at a time; keeps no more than the table's rows.
class TableFromRecords {
public:
    TableFromRecords(CsvImport& result, const TextTable& texts)
        : m_result(result)
        , m_texts(texts) {}

    // False when the table is already refused.
    bool take(int line, const QStringList& fields) {
        // Only the very first record may be the header; the same text later is treated as data.
        if (m_first) {
            m_first = false;
            if (isHeader(fields))
                return true;
        }
        if (holdsNothing(fields)) {
            // Counts as rows only when data follows it; until then only its shape is kept.
            if (m_result.rows.size() + m_blank.size() < kTranslateRowCount)
                m_blank.append(BlankRecord{line, int(fields.size())});
            ++m_blankCount;
            return true;
        }
        // A data record counts together with every blank record before it: with rows at the limit
        // minus two and two pending blanks, one more row passes the limit and the whole table is
        // refused.
        if (m_result.rows.size() + m_blankCount + 1 > kTranslateRowCount) {
            refuse(CsvFailure{line, m_texts[added::CsvMoreRowsThanTheTable].arg(kTranslateRowCount)});
            return false;
        }
        // A keyless row with data after it is reported now, because it would end the table early.
        settleKeylessRow(true);
        // Pending blank records become empty rows, keeping later rows at their file positions.
        for (const BlankRecord& blank : std::as_const(m_blank))
            addRow(blank.line, QStringList(blank.fields));
        m_blank.clear();
        m_blankCount = 0;
        addRow(line, fields);
        return true;
    }

    void finish() {
        // After a refusal, the single failure stands and no further checks are added.
        if (!m_result.failures.isEmpty() && m_refused)
            return;
        settleKeylessRow(false);
        if (m_result.rows.isEmpty() && m_result.failures.isEmpty())
            m_result.failures.append(CsvFailure{0, m_texts[added::CsvNoDataRow]});
    }

    // Nothing is taken: this failure alone is reported.
    void refuse(const CsvFailure& failure) {
        m_result.rows.clear();
        m_result.failures = {failure};
        m_refused = true;
    }

private:
    struct BlankRecord {
        int line;
        int fields;
    };

    void addRow(int line, const QStringList& fields) {
        const int number = int(m_result.rows.size()) + 1;
        TranslateRow row;
        // A record with the wrong field count still adds an empty row, so later row numbers stay
        // equal to their positions.
        if (fields.size() != kTranslateFieldCount) {
            m_result.failures.append(
                CsvFailure{line, m_texts[added::CsvWrongFieldCount].arg(QString::number(number),
                                                                        QString::number(fields.size()))});
            m_result.rows.append(row);
            return;
        }
        // Field i fills column i + 1; one leading quote is stripped where the export added it.
        for (int column = ColDataType; column <= ColMnemonic; ++column) {
            const QString& field = fields[column - 1];
            row.cell(column) = startsWithQuotedFormula(field) ? field.mid(1) : field;
        }
        row.cell(ColDataType) = dataTypeCellOf(row.cell(ColDataType));
        m_result.rows.append(row);
        // Whether a row without its key may stand is known only once it is clear whether rows follow.
        if (!row.hasKey()) {
            m_keyless = Keyless{line, number};
            return;
        }
        check(line, number);
    }

    // A row without its key would end the table and silently drop the rows after it.
    void settleKeylessRow(bool rowsFollow) {
        if (!m_keyless)
            return;
        // The pending row is cleared before it is acted on, so it is settled exactly once.
        const Keyless keyless = *std::exchange(m_keyless, std::nullopt);
        if (rowsFollow)
            m_result.failures.append(CsvFailure{
                keyless.line, m_texts[added::CsvRowWithoutKey].arg(QString::number(keyless.number))});
        else
            check(keyless.line, keyless.number);
    }

    // At most one failure per row: the first failing table check, otherwise the first cell with
    // refused characters.
    void check(int line, int number) {
        const TranslateRow& row = m_result.rows[number - 1];
        if (const std::optional<int> failed = firstFailingCheck(row)) {
            m_result.failures.append(CsvFailure{line, RowFailure{number, *failed}.message(m_texts)});
            return;
        }
        for (int column = ColDataType; column <= ColMnemonic; ++column) {
            if (auto refusal = cellCharacterRefusal(row.cell(column), number, column, m_texts)) {
                m_result.failures.append(CsvFailure{line, *refusal});
                return;
            }
        }
    }

    struct Keyless {
        int line;
        int number;
    };

    CsvImport& m_result;
    const TextTable& m_texts;
    bool m_first = true;
    bool m_refused = false;
    QVector<BlankRecord> m_blank;
    qsizetype m_blankCount = 0;
    std::optional<Keyless> m_keyless;
};

// The delimiter for which the first line splits into the seven fields of a row; comma when
// none does. Reads no further than the end of the first line.
QChar detectDelimiter(CsvTextSource& source) {
    const QChar candidates[] = {u',', u';', u'\t'};
    // Each count starts at 1 because n delimiters give n + 1 fields: "a;b;c;d;e;f;g" gives 7 for
    // ';'.
    int fields[] = {1, 1, 1};
    bool quoted = false;
    QString piece;
    bool invalid = false;
    bool lineEnded = false;
    while (!lineEnded && source.next(piece, invalid)) {
        for (const QChar c : std::as_const(piece)) {
            if (c == u'"') {
                // Delimiters inside quotes are not counted; a doubled quote toggles twice and has
                // no net effect.
                quoted = !quoted;
            } else if (!quoted && (c == u'\n' || c == u'\r')) {
                lineEnded = true;
                break;
            } else if (!quoted) {
                for (int i = 0; i < 3; ++i)
                    fields[i] += c == candidates[i] ? 1 : 0;
            }
        }
    }
    // Candidates are tried in the order comma, semicolon, tab, so the first one that gives the
    // full field count wins.
    for (int i = 0; i < 3; ++i) {
        if (fields[i] == kTranslateFieldCount)
            return candidates[i];
    }
    return u',';
}

CsvImport readCsv(QIODevice& device, qint64 maxBytes, const QString& fileName, const TextTable& texts) {
    QChar delimiter;
    {
        CsvTextSource firstLine(device, maxBytes, fileName);
        delimiter = detectDelimiter(firstLine);
    }
    // The first pass may have read past the first line, so the full read must start from the
    // beginning again; a failed rewind is a FileError.
    if (!device.reset())
        throw FileError(fileName, QStringLiteral("cannot be read: %1").arg(device.errorString()));

    CsvImport result;
    TableFromRecords table(result, texts);
    CsvRecordSplitter splitter(delimiter,
                               [&table](int line, QStringList& fields) { return table.take(line, fields); });
    CsvTextSource source(device, maxBytes, fileName);
    QString piece;
    bool invalid = false;
    while (source.next(piece, invalid)) {
        // When feeding stops, the result is returned as it stands, without finish(), so no
        // trailing checks run.
        if (!splitter.feed(piece))
            return result;
        if (invalid) {
            // Invalid text refuses the whole table and names the splitter's current line.
            table.refuse(CsvFailure{splitter.line(), texts[added::CsvNotUtf8].arg(splitter.line())});
            return result;
        }
    }
    if (!splitter.finish()) {
        // A quote still open at the end refuses the table and names the line where that record
        // began.
        table.refuse(CsvFailure{splitter.recordLine(), texts[added::CsvQuoteNotClosed]});
        return result;
    }
    table.finish();
    return result;
}

} // namespace

QString dataTypeCellOf(const QString& field) {
    // " 2 " becomes the text of code 2; a number outside 1 to 4 falls through to the name lookup
    // and, failing that, is kept unchanged.
    if (const std::optional<int> code = toWholeNumber(trimBlanks(field)); code && *code >= 1 && *code <= 4)
        return dataTypeTextOfCode(*code);
    if (const std::optional<int> code = dataTypeCodeOfCell(field))
        return dataTypeTextOfCode(*code);
    return field;
}

QVector<QStringList> splitPastedText(QStringView text) {
    if (std::optional<QVector<QStringList>> records = splitTabSeparated(text))
        return *records;
    // The fallback turns CR LF and lone CR into LF, drops one final break, and splits by lines and
    // tabs with no quote handling: "a\tb\r\nc\r\n" gives [a, b] and [c].
    QString plain = text.toString();
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(u'\r', u'\n');
    if (plain.endsWith(u'\n'))
        plain.chop(1);
    QVector<QStringList> records;
    for (const QString& line : plain.split(u'\n'))
        records.append(line.split(u'\t'));
    return records;
}

std::optional<QVector<QStringList>> splitTabSeparated(QStringView text) {
    QVector<QStringList> records;
    CsvRecordSplitter splitter(u'\t', [&records](int, QStringList& fields) {
        records.append(fields);
        return true;
    });
    splitter.feed(text);
    if (!splitter.finish())
        return std::nullopt;
    return records;
}

// Unlike appendField, blanks at the ends alone never cause quoting; quotes are doubled inside.
QString tabSeparatedField(const QString& field) {
    const bool quote =
        field.contains(u'\t') || field.contains(u'"') || field.contains(u'\n') || field.contains(u'\r');
    if (!quote)
        return field;
    QString quoted = field;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QByteArray translateTableToCsv(const TranslateTable& table) {
    QString out = kTranslateCsvHeader + QStringLiteral("\r\n");
    const int length = table.length();
    out.reserve(out.size() + length * 64);
    for (int number = 1; number <= length; ++number) {
        const TranslateRow& row = table.row(number);
        // The data type is written from its code, so a cell naming no type exports as an empty
        // field.
        const std::optional<int> code = dataTypeCodeOfCell(row.cell(ColDataType));
        appendField(out, withoutFormulaStart(code ? dataTypeTextOfCode(*code) : QString()));
        for (int column = ColSlaveIdTcp; column <= ColMnemonic; ++column) {
            out += u',';
            appendField(out, withoutFormulaStart(row.cell(column)));
        }
        out += QStringLiteral("\r\n");
    }
    QByteArray csv = QByteArray(kBom) + out.toUtf8();
    // Refusing an oversized CSV here keeps every export within what the import will read.
    refuseLargerThanReadable(csv.size());
    return csv;
}

CsvImport translateTableFromCsv(const QByteArray& bytes, const TextTable& texts) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Bytes already in memory were bounded by whoever read them.
    return readCsv(buffer, bytes.size(), QString(), texts);
}

CsvImport readTranslateTableCsvFile(const QString& path, const TextTable& texts) {
    const std::unique_ptr<QFile> file = openForReading(path);
    // kMaxTextFileBytes bounds how much of the file is read.
    return readCsv(*file, kMaxTextFileBytes, path, texts);
}

QStringList CsvImport::failureLines(const QString& file) const {
    QStringList lines;
    for (const CsvFailure& failure : failures)
        lines.append(failure.line > 0
                         ? QStringLiteral("%1:%2: %3").arg(file).arg(failure.line).arg(failure.message)
                         : QStringLiteral("%1: %2").arg(file, failure.message));
    return lines;
}

} // namespace zz
