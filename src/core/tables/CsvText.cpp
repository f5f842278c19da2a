/*
 * Turns a device's bytes into CSV records in two stages. CsvTextSource reads 1 MiB parts and picks
 * UTF-8 or UTF-16 from the byte-order mark. It decodes each part into a piece of text, carrying a
 * character split across parts into the next part, and ends the text at its first invalid
 * sequence. CsvRecordSplitter takes those pieces one character at a time through a quote state
 * machine and hands each record to its callback with its starting line. A caller calls next until
 * it returns false, feeds each piece, then calls finish.
 */
#include "core/tables/CsvText.h"

#include "core/common/Errors.h"

#include <QFileDevice>
#include <algorithm>
#include <utility>

namespace zz {

namespace {

// The size limit is checked after every part, so reading stops at most one part past it.
constexpr qint64 kPartBytes = 1024 * 1024;

bool startsWith(const QByteArray& bytes, const char* prefix, qsizetype size) {
    return bytes.size() >= size && std::equal(prefix, prefix + size, bytes.constData());
}

// Where a sequence cut off by the end of `bytes` begins; bytes.size() when none is.
qsizetype incompleteTailStart(QByteArrayView bytes) {
    const qsizetype size = bytes.size();
    // Looks back at most three bytes for a lead byte: when the text ends E2 82, the E2 at size-2
    // needs 3 bytes, so the cut is at size-2 and both bytes wait for the next part.
    for (qsizetype i = size - 1; i >= 0 && i >= size - 3; --i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80)
            return size;
        if (c >= 0xC0) {
            const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            return i + length > size ? i : size;
        }
    }
    return size;
}

// The first unit of an unpaired surrogate, or -1.
qsizetype firstUnpairedSurrogate(QStringView text) {
    // A high surrogate followed by a low one skips both units; a lone low or a high with no
    // partner is reported.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return i;
    }
    return -1;
}

} // namespace

qsizetype firstInvalidUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int following = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // C0 and C1 could only start overlong forms, and F5 and above start nothing, so they fall
        // through to the else branch and are invalid.
        if (c >= 0xC2 && c <= 0xDF) {
            following = 1;
        } else if (c == 0xE0) {
            following = 2;
            low = 0xA0; // shorter forms are overlong
        } else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) {
            following = 2;
        } else if (c == 0xED) {
            following = 2;
            high = 0x9F; // past it, surrogates
        } else if (c == 0xF0) {
            following = 3;
            low = 0x90;
        } else if (c >= 0xF1 && c <= 0xF3) {
            following = 3;
        } else if (c == 0xF4) {
            following = 3;
            high = 0x8F; // past it, beyond U+10FFFF
        } else {
            return i;
        }
        // Only the second byte has a narrowed range: E0 9F 80 fails at E0 because 9F is below A0.
        // Later bytes need only the form 10xxxxxx.
        if (i + following >= size || p[i + 1] < low || p[i + 1] > high)
            return i;
        for (int k = 2; k <= following; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return i;
        }
        i += following + 1;
    }
    return -1;
}

CsvTextSource::CsvTextSource(QIODevice& device, qint64 maxBytes, QString fileName)
    : m_device(device)
    , m_maxBytes(maxBytes)
    , m_fileName(std::move(fileName)) {}

QByteArray CsvTextSource::readPart(bool& atEnd) {
    // An empty read marks the end. Errors are only checked when the device is a file.
    const QByteArray part = m_device.read(kPartBytes);
    const auto* file = qobject_cast<const QFileDevice*>(&m_device);
    if (file && file->error() != QFileDevice::NoError)
        throw FileError(m_fileName, QStringLiteral("cannot be read: %1").arg(file->errorString()));
    m_read += part.size();
    // Checked as it is read: a file that grows meanwhile still cannot fill the memory.
    if (m_read > m_maxBytes)
        throw FileError(m_fileName,
                        QStringLiteral("cannot be read: it is more than the %1 bytes a file of its "
                                       "kind may have")
                            .arg(m_maxBytes));
    atEnd = part.isEmpty();
    return part;
}

bool CsvTextSource::next(QString& piece, bool& invalid) {
    piece.clear();
    invalid = false;
    if (m_done)
        return false;
    bool atEnd = false;
    QByteArray bytes = m_carry + readPart(atEnd);
    m_carry.clear();
    if (!m_started) {
        // The mark decides, read whole even when the first part is short.
        while (!atEnd && bytes.size() < 4) {
            const QByteArray more = readPart(atEnd);
            bytes += more;
        }
        m_started = true;
        if (startsWith(bytes, "\xFF\xFE\x00\x00", 4) || startsWith(bytes, "\x00\x00\xFE\xFF", 4)) {
            m_encoding = Encoding::Unknown; // UTF-32: not a text a spreadsheet writes
        } else if (startsWith(bytes, "\xEF\xBB\xBF", 3)) {
            // Only the mark is removed; without a mark the text is read as UTF-8.
            bytes.remove(0, 3);
        } else if (startsWith(bytes, "\xFF\xFE", 2)) {
            m_encoding = Encoding::Utf16Le;
            bytes.remove(0, 2);
        } else if (startsWith(bytes, "\xFE\xFF", 2)) {
            m_encoding = Encoding::Utf16Be;
            bytes.remove(0, 2);
        }
        // A U+FEFF after the mark is text, not another mark.
        m_decoder = QStringDecoder(m_encoding == Encoding::Utf16Le   ? QStringConverter::Utf16LE
                                   : m_encoding == Encoding::Utf16Be ? QStringConverter::Utf16BE
                                                                     : QStringConverter::Utf8,
                                   QStringConverter::Flag::ConvertInitialBom);
    }
    // UTF-32 yields one empty piece marked invalid, and every later call returns false.
    if (m_encoding == Encoding::Unknown) {
        invalid = true;
        m_done = true;
        return true;
    }
    if (m_encoding == Encoding::Utf8)
        decodeUtf8(std::move(bytes), atEnd, piece, invalid);
    else
        decodeUtf16(std::move(bytes), atEnd, piece, invalid);
    if (atEnd || invalid)
        m_done = true;
    return true;
}

void CsvTextSource::decodeUtf8(QByteArray bytes, bool atEnd, QString& piece, bool& invalid) {
    // At the end nothing is carried, so a sequence cut short there is caught by firstInvalidUtf8
    // instead.
    if (!atEnd) {
        const qsizetype cut = incompleteTailStart(bytes);
        m_carry = bytes.mid(cut);
        bytes.truncate(cut);
    }
    const qsizetype bad = firstInvalidUtf8(bytes);
    if (bad >= 0) {
        // The piece keeps the valid text before the bad byte.
        bytes.truncate(bad);
        invalid = true;
    }
    piece = m_decoder(bytes);
}

void CsvTextSource::decodeUtf16(QByteArray bytes, bool atEnd, QString& piece, bool& invalid) {
    bool oddByteLeft = false;
    // An odd byte at the end can never be completed, so it marks the text invalid after the
    // decoded piece.
    if (bytes.size() % 2 != 0) {
        if (atEnd)
            oddByteLeft = true;
        else
            m_carry = bytes.right(1);
        bytes.chop(1);
    }
    piece = m_decoder(bytes);
    // A high surrogate at the end of a part waits for its partner in the next.
    if (!atEnd && !piece.isEmpty() && piece.back().isHighSurrogate()) {
        // The surrogate's two bytes go in front of any odd byte already carried, keeping the byte
        // order.
        m_carry.prepend(bytes.right(2));
        piece.chop(1);
    }
    const qsizetype bad = firstUnpairedSurrogate(piece);
    if (bad >= 0) {
        piece.truncate(bad);
        invalid = true;
    } else if (oddByteLeft) {
        invalid = true;
    }
}

CsvRecordSplitter::CsvRecordSplitter(QChar delimiter, OnRecord onRecord)
    : m_delimiter(delimiter)
    , m_onRecord(std::move(onRecord)) {}

bool CsvRecordSplitter::feed(QStringView text) {
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size && !m_stopped; ++i) {
        const QChar c = text[i];
        // Remembering a preceding CR lets CR LF count as one line break.
        const bool lineFeedAfterCr = c == u'\n' && m_previousWasCr;
        m_previousWasCr = c == u'\r';
        if (m_quoted) {
            // After a quote inside quotes, a second quote is an escaped one ("a""b" gives a"b);
            // any other character closes the field and is read as unquoted.
            if (m_quoteInQuotes) {
                m_quoteInQuotes = false;
                if (c == u'"') {
                    m_field += u'"';
                    continue;
                }
                m_quoted = false; // that was the closing quote; c is read outside quotes
            } else if (c == u'"') {
                m_quoteInQuotes = true;
                continue;
            } else {
                if (c == u'\r' || (c == u'\n' && !lineFeedAfterCr))
                    ++m_line;
                const qsizetype run = ordinaryRun(text, i, true);
                m_field += text.mid(i, run);
                i += run - 1;
                // A run can start with a CR and go on with other characters, so the flag follows
                // the run's last character.
                m_previousWasCr = text[i] == u'\r';
                continue;
            }
        }
        // A quote opens quoting only at the start of a field; elsewhere it is kept as text, so
        // ab"c stays ab"c.
        if (c == u'"' && m_field.isEmpty() && !m_fieldStarted) {
            m_quoted = true;
            m_fieldStarted = true;
        } else if (c == m_delimiter) {
            endField();
        } else if (c == u'\r' || c == u'\n') {
            // The LF of CR LF does not end a second, empty record.
            if (!lineFeedAfterCr)
                endRecord(m_line + 1);
        } else {
            const qsizetype run = ordinaryRun(text, i, false);
            m_field += text.mid(i, run);
            m_fieldStarted = true;
            i += run - 1;
        }
    }
    return !m_stopped;
}

bool CsvRecordSplitter::finish() {
    if (m_stopped)
        return true;
    // A final quote inside quotes closed the field, so only an open quote fails.
    if (m_quoted && !m_quoteInQuotes)
        return false;
    // A trailing line break has already ended the last record; text without one ends its last
    // record here, on the current line.
    if (m_fieldStarted || !m_field.isEmpty() || !m_fields.isEmpty())
        endRecord(m_line);
    return true;
}

// At least 1: the run starts with the character at `at`, whatever it is.
qsizetype CsvRecordSplitter::ordinaryRun(QStringView text, qsizetype at, bool quoted) const {
    qsizetype end = at + 1;
    while (end < text.size()) {
        const QChar c = text[end];
        if (c == u'"' || c == u'\r' || c == u'\n' || (!quoted && c == m_delimiter))
            break;
        ++end;
    }
    return end - at;
}

void CsvRecordSplitter::endField() {
    // A field grows by doubling; what a row keeps is its text, not that room.
    m_field.squeeze();
    m_fields.append(std::move(m_field));
    m_field = QString();
    m_fieldStarted = false;
}

void CsvRecordSplitter::endRecord(int nextLine) {
    endField();
    // The callback gets the fields by reference; they are cleared right after, so it may take
    // them.
    if (!m_onRecord(m_recordLine, m_fields))
        m_stopped = true;
    m_fields.clear();
    m_line = nextLine;
    m_recordLine = nextLine;
}

} // namespace zz
