/*
 * Lists what differs between two images and turns those differences into text lines. compareImages
 * decodes both images, which throws on a wrong length. It compares header values at matching
 * positions, raw bytes of the reserved ranges, and the six fields of kEntryFields for every table
 * entry, all-zero ones included. differenceLines formats header changes one per line. It merges
 * adjacent reserved-byte differences into one range line and gathers table changes into one line
 * per entry.
 */
#include "core/image/ImageDiff.h"

#include "core/common/Errors.h"
#include "core/image/ImageDecoder.h"

namespace zz::image {

namespace {

struct EntryField {
    const char* name;
    int offset;
    int size;
};

// The entry fields in the order their differences are reported, with byte offsets inside an entry
// and sizes in bytes.
constexpr EntryField kEntryFields[] = {
    {"DATA_TYPE", entry_offset::DATA_TYPE, 1},     {"TCP_ADD_DEV", entry_offset::TCP_ADD_DEV, 1},
    {"RTU_ADD_DEV", entry_offset::RTU_ADD_DEV, 1}, {"N_POINT", entry_offset::N_POINT, 1},
    {"TCP_ADDRESS", entry_offset::TCP_ADDRESS, 2}, {"RTU_ADDRESS", entry_offset::RTU_ADDRESS, 2},
};

// XOR yields the differing bits. Each gets "+" when set in b or "-" when cleared, then the meaning
// flagMeanings gives for that single mask. Example: a 0x0001 and b 0x0004 give "-0x0001 …" then
// "+0x0004 …". For a flag field flagMeanings does not name, value(0) is empty and only the sign
// remains.
QStringList changedBits(const DecodedField& a, const DecodedField& b) {
    QStringList out;
    const std::uint32_t changed = a.value ^ b.value;
    for (int bit = 0; bit < 32; ++bit) {
        const std::uint32_t mask = std::uint32_t{1} << bit;
        if (!(changed & mask))
            continue;
        const QStringList meaning = flagMeanings(QString::fromLatin1(a.layout.name), mask);
        out.append(((b.value & mask) ? QStringLiteral("+") : QStringLiteral("-")) + meaning.value(0));
    }
    return out;
}

// Joins the run's bytes from side a or b as two-digit hex with spaces between, e.g. "0x01 0x00".
QString byteList(const std::vector<ReservedDifference>& run, bool fromB) {
    QStringList bytes;
    for (const ReservedDifference& d : run)
        bytes.append(QStringLiteral("0x%1").arg(fromB ? d.b : d.a, 2, 16, QLatin1Char('0')));
    return bytes.join(QLatin1Char(' '));
}

} // namespace

ImageDifferences compareImages(const QByteArray& a, const QByteArray& b) {
    const DecodedImage decodedA = decodeImage(a);
    const DecodedImage decodedB = decodeImage(b);
    ImageDifferences out;
    // Pairing by index works because both headers come from headerFields() in the same order and
    // count. Only values are compared; an IPv4 value already holds all four bytes.
    for (std::size_t i = 0; i < decodedA.header.size(); ++i) {
        const DecodedField& fa = decodedA.header[i];
        const DecodedField& fb = decodedB.header[i];
        if (fa.value == fb.value)
            continue;
        HeaderDifference d{fa.layout, fa.value, fb.value, fa.text, fb.text, {}};
        if (fa.layout.kind == FieldKind::BitFlags)
            d.changedBits = changedBits(fa, fb);
        out.header.push_back(d);
    }
    for (const ByteRange& range : reservedRanges()) {
        for (int at = range.offset; at < range.offset + range.size; ++at) {
            if (a[at] != b[at])
                out.reserved.push_back(
                    {at, static_cast<std::uint8_t>(a[at]), static_cast<std::uint8_t>(b[at])});
        }
    }
    // Unlike decodeImage, this covers every entry, so an entry cleared in b is reported field by
    // field.
    for (int i = 0; i < kTableEntryCount; ++i) {
        const int at = kHeaderSize + i * kTableEntrySize;
        for (const EntryField& field : kEntryFields) {
            const std::uint32_t va = readLittleEndian(a, at + field.offset, field.size);
            const std::uint32_t vb = readLittleEndian(b, at + field.offset, field.size);
            if (va != vb)
                out.table.push_back({i, field.name, va, vb});
        }
    }
    return out;
}

QStringList differenceLines(const ImageDifferences& differences) {
    QStringList lines;
    for (const HeaderDifference& d : differences.header) {
        QString line = QStringLiteral("%1: %2 -> %3").arg(QLatin1String(d.layout.name), d.aText, d.bText);
        if (!d.changedBits.isEmpty())
            line += QStringLiteral(" (%1)").arg(d.changedBits.join(QStringLiteral("; ")));
        lines.append(line);
    }
    // Consecutive differing bytes are named together by their offset range.
    std::vector<ReservedDifference> run;
    // Writes the current run as one line and empties it. Three bytes at 40 to 42 going from 01 02
    // 03 to zeros give "reserved 40-42: 0x01 0x02 0x03 -> 0x00 0x00 0x00", and a single byte shows
    // just its offset.
    const auto flush = [&]() {
        if (run.empty())
            return;
        const int first = run.front().offset;
        const int last = run.back().offset;
        lines.append(
            QStringLiteral("reserved %1: %2 -> %3")
                .arg(first == last ? QString::number(first) : QStringLiteral("%1-%2").arg(first).arg(last),
                     byteList(run, false), byteList(run, true)));
        run.clear();
    };
    for (const ReservedDifference& d : differences.reserved) {
        // A gap in offsets closes the run. Only neighbours in the vector can join, so the offsets
        // must be ascending.
        if (!run.empty() && run.back().offset + 1 != d.offset)
            flush();
        run.push_back(d);
    }
    flush();

    // The outer loop has no step; the inner loop advances i past every difference of the same
    // entry. Entry 5 with DATA_TYPE 1 -> 2 and N_POINT 4 -> 8 gives "entry 5: DATA_TYPE 1 -> 2,
    // N_POINT 4 -> 8". This relies on compareImages emitting the differences grouped by entry.
    for (std::size_t i = 0; i < differences.table.size();) {
        const int entry = differences.table[i].entry;
        QStringList changes;
        for (; i < differences.table.size() && differences.table[i].entry == entry; ++i) {
            const EntryDifference& d = differences.table[i];
            changes.append(QStringLiteral("%1 %2 -> %3").arg(QLatin1String(d.field)).arg(d.a).arg(d.b));
        }
        lines.append(QStringLiteral("entry %1: %2").arg(entry).arg(changes.join(QStringLiteral(", "))));
    }
    return lines;
}

} // namespace zz::image
