#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace zz {
class TextTable;
}

namespace zz::commissioning {

// One request of a SCADA's poll list, as the SCADA is configured: protocol addresses from 0.
struct PollRequest {
    int line = 0; // in the CSV file, from 1
    int unit = 0;
    int function = 0;
    int start = 0;
    int count = 0;

    bool operator==(const PollRequest&) const = default;
};

// Reads "unit,function,start,count" lines (';' separates too; blank lines, lines starting with
// '#' and a first line that is not numbers are skipped). Only reads (functions 1 to 4) are
// taken: the replay never writes. A line it cannot use is named in `errors`, in the words of
// `texts` ("line 4: ..."), and left out.
std::vector<PollRequest> parsePollList(const QByteArray& csv, const TextTable& texts, QStringList* errors);

// The same from a file; throws FileError when it cannot be read.
std::vector<PollRequest> readPollList(const QString& path, const TextTable& texts, QStringList* errors);

} // namespace zz::commissioning
