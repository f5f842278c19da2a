#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <functional>

namespace zz {

// The position of the first byte that does not belong to valid UTF-8 (an overlong form, a
// surrogate, past U+10FFFF, a sequence cut short), or -1 when all of `bytes` is valid.
// Qt has no public check that says where a text stops being UTF-8.
qsizetype firstInvalidUtf8(QByteArrayView bytes);

// The text of a file in pieces, decoded by its byte-order mark: UTF-8 with or without one, or
// UTF-16 little- or big-endian with one (the "Unicode text" spreadsheets write). Anything else
// that is not valid UTF-8 stops the text where it stops being valid. Reads at most `maxBytes`.
class CsvTextSource {
public:
    CsvTextSource(QIODevice& device, qint64 maxBytes, QString fileName);

    // The next piece of text; false at the end. `invalid` is set on the last piece when the
    // text stops there because what follows is not valid in its encoding. Throws FileError
    // naming the file when it cannot be read or passes `maxBytes`.
    bool next(QString& piece, bool& invalid);

private:
    enum class Encoding { Utf8, Utf16Le, Utf16Be, Unknown };

    QByteArray readPart(bool& atEnd);
    void decodeUtf8(QByteArray bytes, bool atEnd, QString& piece, bool& invalid);
    void decodeUtf16(QByteArray bytes, bool atEnd, QString& piece, bool& invalid);

    QIODevice& m_device;
    qint64 m_maxBytes;
    QString m_fileName;
    qint64 m_read = 0;
    bool m_started = false;
    bool m_done = false;
    Encoding m_encoding = Encoding::Utf8;
    QByteArray m_carry; // the start of a character the next part completes
    QStringDecoder m_decoder;
};

// RFC 4180 records from text fed in pieces; CR LF, LF or CR end a record outside quotes. Each
// record goes to `onRecord` with the line it starts on as soon as it ends; `onRecord` returns
// false to stop. The fields of one record are all the splitter holds, so blank lines cost nothing.
class CsvRecordSplitter {
public:
    using OnRecord = std::function<bool(int line, QStringList& fields)>;

    CsvRecordSplitter(QChar delimiter, OnRecord onRecord);

    // False once `onRecord` asked to stop.
    bool feed(QStringView text);
    // Ends the text: false when a quote is left open.
    bool finish();

    int line() const { return m_line; }             // the line the text has reached
    int recordLine() const { return m_recordLine; } // the line the open record starts on

private:
    qsizetype ordinaryRun(QStringView text, qsizetype at, bool quoted) const;
    void endField();
    void endRecord(int nextLine);

    QChar m_delimiter;
    OnRecord m_onRecord;
    QStringList m_fields;
    QString m_field;
    int m_line = 1;
    int m_recordLine = 1;
    bool m_quoted = false;
    bool m_quoteInQuotes = false; // a quote inside quotes: the closing one, or the first of two
    bool m_fieldStarted = false;
    bool m_previousWasCr = false;
    bool m_stopped = false;
};

} // namespace zz
