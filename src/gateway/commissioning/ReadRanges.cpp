/*
 * Parses and prints read ranges written SLAVE:TYPE:START:COUNT. parseReadRange checks one item.
 * parseReadRanges splits typed text and gives up on the first bad item. readRangesText writes
 * ranges back in the form the parser accepts, with the type as its lowercase name.
 */
#include "gateway/commissioning/ReadRanges.h"

#include "gateway/ModbusCodes.h"

#include <QRegularExpression>
#include <QStringList>
#include <array>

namespace zz::commissioning {

namespace {

// The names by data type code 1 to 4.
constexpr std::array<const char*, 4> kTypeNames = {"coil", "discrete", "holding", "input"};

// Matches the name in any letter case, or the type code, so "Holding" and "3" both give 3.
std::optional<int> typeOf(const QString& text) {
    for (size_t i = 0; i < kTypeNames.size(); ++i) {
        if (text.compare(QLatin1String(kTypeNames[i]), Qt::CaseInsensitive) == 0 ||
            text == QString::number(i + 1))
            return static_cast<int>(i + 1);
    }
    return std::nullopt;
}

// Digits only: no sign, no blanks, no other base.
std::optional<int> numberOf(const QString& text, int low, int high) {
    // At most six digits keeps toInt from overflowing before the range check.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,6}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const int value = text.toInt();
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<ReadRange> parseReadRange(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 4)
        return std::nullopt;
    const std::optional<int> slave =
        numberOf(parts[0], gateway::kFirstSlaveAddress, gateway::kLastSlaveAddress);
    const std::optional<int> type = typeOf(parts[1]);
    const std::optional<int> start = numberOf(parts[2], 0, 65535);
    const std::optional<int> count = numberOf(parts[3], 1, 65536);
    // The end must not pass 65536: 1:holding:65530:6 is taken, 1:holding:65530:7 is not.
    if (!slave || !type || !start || !count || *start + *count > 65536)
        return std::nullopt;
    return ReadRange{*slave, *type, *start, *count};
}

ReadRangesReading parseReadRanges(const QString& text) {
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    ReadRangesReading reading;
    for (const QString& item : text.split(separators, Qt::SkipEmptyParts)) {
        const std::optional<ReadRange> range = parseReadRange(item);
        if (!range) {
            reading.firstInvalid = item;
            // All or nothing: a bad item clears the ranges already read, so a caller gets either
            // every range, or none with firstInvalid set.
            reading.ranges.clear();
            return reading;
        }
        reading.ranges.push_back(*range);
    }
    return reading;
}

QString readRangesText(const std::vector<ReadRange>& ranges) {
    // dataType must be 1 to 4, as parseReadRange gives, because it indexes kTypeNames directly.
    QStringList items;
    for (const ReadRange& r : ranges)
        items.append(QStringLiteral("%1:%2:%3:%4")
                         .arg(r.slave)
                         .arg(QLatin1String(kTypeNames[static_cast<size_t>(r.dataType - 1)]))
                         .arg(r.start)
                         .arg(r.count));
    return items.join(u' ');
}

} // namespace zz::commissioning
