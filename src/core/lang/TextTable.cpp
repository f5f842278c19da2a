/*
 * Builds the program's text table: the built-in English texts first, then overrides read from a
 * language file. LoadLanguage resets the table to the defaults, picks the requested ".lng" file or
 * falls back to English.lng, and calls LoadLanguageFile. That method decodes the file bytes and
 * splits them into lines with decodeTextLines, then turns each "STR<index> = text" line into an
 * override or a skip entry in the report. englishTexts keeps one shared table holding only the
 * defaults, and atMostLines uses a table to shorten a list.
 */
#include "core/lang/TextTable.h"

#include "core/common/Errors.h"
#include "core/common/FileIo.h"
#include "core/common/TextRules.h"
#include "core/lang/AddedTexts.h"
#include "core/lang/DefaultTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

namespace zz {

namespace {

constexpr char16_t kProtectedBlank = u'\u00B6'; // ¶

// Windows-1252 code points for the bytes 0x80 to 0x9F; the five unassigned bytes map to
// the C1 control of the same value, as Windows itself decodes them.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString decodeWindows1252(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // Only bytes 0x80 to 0x9F go through the table; every other byte keeps its own value as
        // the code point, so 0xE9 becomes U+00E9.
        out += QChar(b >= 0x80 && b <= 0x9F ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return out;
}

QString decodeText(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringConverter::Utf16LE);
        return decoder(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringConverter::Utf16BE);
        return decoder(bytes.mid(2));
    }
    // The decoder is stateless so that hasError covers the whole input; any invalid UTF-8 sends
    // the entire file to the Windows-1252 decoder.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return decodeWindows1252(bytes);
}

bool isPlainFile(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

} // namespace

QStringList decodeTextLines(const QByteArray& bytes) {
    const QString text = decodeText(bytes);
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    // A line ends at CR, LF or CRLF, and CRLF counts as one break. "a\n\nb" gives "a", "", "b",
    // and a final line break adds no empty last line.
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            lines.append(text.mid(start, i - start));
            if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

TextTable::TextTable() = default;

void TextTable::LoadDefaultTexts() {
    m_texts.clear();
    m_texts.reserve(kTextCount);
    for (const std::u16string_view text : kDefaultTexts)
        m_texts.append(QStringView(text).toString());
    // The padding gives every index up to kTextCount - 1 a single blank; added texts then
    // overwrite their own indices.
    while (m_texts.size() < kTextCount)
        m_texts.append(QStringLiteral(" "));
    for (const AddedText& added : addedTexts())
        m_texts[added.index] = QStringView(added.text).toString();
    m_textCount = kTextCount;
    m_language = QStringLiteral("English");
}

QString TextTable::operator[](int index) const {
    if (index < 0 || index >= m_texts.size())
        return {};
    return m_texts[index];
}

void TextTable::set(int index, const QString& text) {
    if (index >= 0 && index < m_texts.size())
        m_texts[index] = text;
}

LanguageFileReport TextTable::LoadLanguageFile(const QString& path) {
    const QStringList lines = decodeTextLines(readWholeFile(path));
    LanguageFileReport report;
    int lineNumber = 0;
    for (const QString& rawLine : lines) {
        ++lineNumber;
        const auto skip = [&](const QString& reason, bool entryLine = true) {
            report.skipped.append({lineNumber, reason, entryLine});
        };

        const QString line = trimBlanks(rawLine);
        // A non-empty line that starts with "str" in some other letter case is recorded as an
        // entry line, unlike other stray text.
        if (!line.startsWith(QStringLiteral("STR"))) {
            if (!line.isEmpty())
                skip(QStringLiteral("does not start with \"STR\""),
                     line.startsWith(QStringLiteral("STR"), Qt::CaseInsensitive));
            continue;
        }
        // p is the 1-based position of the first "="; the index is at positions 4 to p - 2,
        // since the character just before "=" is a separator.
        const qsizetype p = line.indexOf(u'=') + 1;
        if (p == 0) {
            skip(QStringLiteral("has no \"=\""));
            continue;
        }
        // For "STR12 =Hallo", '=' is at 0-based 6, so p = 7 and mid(3, 2) gives "12". When p <= 5
        // there is no room for an index, and the empty text fails the number check.
        const QString indexText = p <= 5 ? QString() : trimBlanks(QStringView(line).mid(3, p - 5));
        const auto index = toWholeNumber(indexText);
        if (!index) {
            skip(QStringLiteral("index is not a number"));
            continue;
        }
        // m_textCount is only set by LoadDefaultTexts, so valid indices run from 0 to kTextCount -
        // 1 after defaults are loaded.
        if (*index < 0 || *index >= m_textCount) {
            skip(QStringLiteral("index %1 is out of range 0 to %2").arg(*index).arg(m_textCount - 1));
            continue;
        }
        QString text = trimBlanks(QStringView(line).mid(p));
        if (text.isEmpty()) {
            skip(QStringLiteral("empty text"));
            continue;
        }
        const qsizetype comment = text.indexOf(QStringLiteral("/#/"));
        if (comment >= 0) {
            text = trimBlanks(QStringView(text).left(comment));
            if (text.isEmpty()) {
                skip(QStringLiteral("empty text once the comment is removed"));
                continue;
            }
        }
        // trimBlanks has already run, so the marks keep edge blanks. "¶  Hi" becomes "  Hi", and
        // "Hi  ¶" becomes "Hi  " because everything from a later mark on is cut.
        if (text.startsWith(QChar(kProtectedBlank)))
            text.remove(0, 1);
        const qsizetype mark = text.indexOf(QChar(kProtectedBlank));
        if (mark >= 0)
            text.truncate(mark);

        // A later line for the same index replaces an earlier one.
        m_texts[*index] = text;
        ++report.appliedLines;
    }
    return report;
}

LanguageLoadResult LoadLanguage(TextTable& table, const QString& languageDir, QString& languageName) {
    // Resetting first means any index the file leaves out keeps its English default.
    table.LoadDefaultTexts();
    QString path = languageDir + QDir::separator() + languageName + QStringLiteral(".lng");
    if (!isPlainFile(path)) {
        languageName = QStringLiteral("English");
        path = languageDir + QDir::separator() + QStringLiteral("English.lng");
        // The table keeps the defaults, no file is recorded, and languageName already says
        // English.
        if (!isPlainFile(path))
            return {};
    }
    LanguageLoadResult result;
    try {
        table.LoadLanguageFile(path);
        table.m_language = languageName;
        result.fileUsed = path;
    } catch (const FileError& e) {
        // A FileError leaves the table with the defaults alone, so texts from a partly read file
        // are discarded.
        table.LoadDefaultTexts();
        result.failure = e.message();
    }
    return result;
}

const TextTable& englishTexts() {
    // The table is built on the first call and shared by every later call.
    static const TextTable table = [] {
        TextTable t;
        t.LoadDefaultTexts();
        return t;
    }();
    return table;
}

QStringList atMostLines(const QStringList& lines, const TextTable& texts, int shown) {
    // With 5 lines and shown = 3, the first 3 are kept and the "more lines" text is appended with
    // %1 = 2.
    QStringList kept = lines.mid(0, shown);
    if (lines.size() > shown)
        kept.append(texts[added::AnalysisMoreLines].arg(QString::number(lines.size() - shown)));
    return kept;
}

} // namespace zz
