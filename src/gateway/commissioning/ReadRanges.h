#pragma once

#include "gateway/commissioning/CheckTarget.h"

#include <QString>
#include <optional>
#include <vector>

namespace zz::commissioning {

// "SLAVE:TYPE:START:COUNT": slave 1 to 247; TYPE coil, discrete, holding or input (or 1 to 4,
// either letter case); START 0 to 65535; COUNT from 1, not past address 65535. Nothing when the
// text is not such a range.
std::optional<ReadRange> parseReadRange(const QString& text);

// Ranges separated by blanks, commas or semicolons, as typed into the commissioning window.
struct ReadRangesReading {
    std::vector<ReadRange> ranges;
    QString firstInvalid; // the first item that is not a range; empty when every one is
};
ReadRangesReading parseReadRanges(const QString& text);

// The ranges as parseReadRanges reads them back: "1:holding:0:10 2:coil:0:16".
QString readRangesText(const std::vector<ReadRange>& ranges);

} // namespace zz::commissioning
