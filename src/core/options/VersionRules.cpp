/*
 * Turns version texts into comparable numbers and decides whether the server's answer names a
 * newer version than the running or a given one.
 */
#include "core/options/VersionRules.h"

#include "core/common/ProgramIdentity.h"
#include "core/common/TextRules.h"

namespace zz {

int Conv_Version(QStringView Ver_str) {
    const qsizetype blank = Ver_str.indexOf(u' ');
    const QString t = trimBlanks(blank < 0 ? Ver_str : Ver_str.mid(blank + 1));
    if (t.size() < 5)
        return -1;
    // Character 1, the point, is skipped: "1.002" gives "1002", which is read as 1002.
    const QString digits = QString(t[0]) + t[2] + t[3] + t[4];
    return wholeNumberOr(digits, -1);
}

bool isNewerVersionAnswer(QStringView answer, QStringView localVersion) {
    const QString trimmed = trimBlanks(answer);
    // Upper-casing lets "ver. 0.000" in any letter case count as the no-version answer.
    const QString r = upperAsciiLetters(trimmed);
    if (r.isEmpty() || r == QStringLiteral("VER. 0.000"))
        return false;
    const int local = Conv_Version(localVersion);
    const int remote = Conv_Version(trimmed);
    return local != -1 && remote != -1 && remote > local;
}

bool isNewerVersionAnswer(QStringView answer) {
    return isNewerVersionAnswer(answer, ProgramVersion);
}

} // namespace zz
