/*
 * Reads a SCADA poll list from CSV into PollRequest values. parsePollList splits the text into
 * lines and skips blanks, comments and a leading heading. Each remaining line must hold exactly
 * four integers, whose ranges are checked in a fixed order, and only a line's first problem is
 * reported. readPollList reads a whole file and hands its bytes to parsePollList.
 */
#include "gateway/commissioning/PollList.h"

#include "core/common/Errors.h"
#include "core/common/FileIo.h"
#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"

#include <QRegularExpression>

namespace zz::commissioning {

namespace {

bool toNumber(const QString& text, int* value) {
    bool ok = false;
    *value = text.trimmed().toInt(&ok);
    return ok;
}

} // namespace

std::vector<PollRequest> parsePollList(const QByteArray& csv, const TextTable& texts, QStringList* errors) {
    std::vector<PollRequest> requests;
    // CR LF, LF or CR each end a line, so line numbers come out the same whatever the file's line
    // endings.
    const QStringList lines = QString::fromUtf8(csv).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    static const QRegularExpression separator(QStringLiteral("[,;]"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i + 1);
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(separator);
        int numbers[4] = {};
        bool allNumbers = fields.size() == 4;
        for (int f = 0; allNumbers && f < 4; ++f)
            allNumbers = toNumber(fields[f], &numbers[f]);
        // A line is taken as a heading only when no request has been read yet, no error has been
        // reported yet, and it does not start with a digit. So "unit,fn,start,count" is skipped,
        // while "1,3,x,5" is reported.
        if (!allNumbers) {
            // A heading line names the columns.
            if (requests.empty() && errors && errors->isEmpty() && !line.front().isDigit())
                continue;
            if (errors)
                errors->append(texts[added::PollLineNotFourNumbers].arg(lineNumber).arg(line));
            continue;
        }
        const PollRequest request{lineNumber, numbers[0], numbers[1], numbers[2], numbers[3]};
        // The count must keep the last address within 65535: with start 65530, at most 6 fit.
        QString problem;
        if (request.unit < 0 || request.unit > 255)
            problem = texts[added::PollUnitOutOfRange].arg(lineNumber).arg(request.unit);
        else if (request.function < 1 || request.function > 4)
            problem = texts[added::PollNotARead].arg(lineNumber).arg(request.function);
        else if (request.start < 0 || request.start > 65535)
            problem = texts[added::PollStartOutOfRange].arg(lineNumber).arg(request.start);
        else if (request.count < 1 || request.count > 65536 - request.start)
            problem = texts[added::PollCountDoesNotFit].arg(lineNumber).arg(request.count).arg(request.start);
        if (!problem.isEmpty()) {
            if (errors)
                errors->append(problem);
            continue;
        }
        requests.push_back(request);
    }
    return requests;
}

std::vector<PollRequest> readPollList(const QString& path, const TextTable& texts, QStringList* errors) {
    return parsePollList(readWholeFile(path), texts, errors);
}

} // namespace zz::commissioning
