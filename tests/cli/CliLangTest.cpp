/*
 * Checks the lang command, which reads a .lng language file into a text table. With --json it
 * prints every entry; otherwise it prints only entries that differ from the defaults, as lines
 * that read back into the same table. Entry lines that set nothing are named on standard error by
 * line number. One test feeds the same content as UTF-8, as UTF-8 with a byte-order mark and as
 * UTF-16LE with one. Every shipped language file must load without a skipped line.
 */
#include "core/lang/TextTable.h"
#include "support/CliRunner.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zz {
namespace {

// Each test writes its input as Test.lng in its own temporary directory, removed with the fixture.
class CliLangTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString write(const QByteArray& bytes) {
        const QString path = dir.filePath(QStringLiteral("Test.lng"));
        test::writeFile(path, bytes);
        return path;
    }

    // Turns a JSON array of strings into a list: a non-string element becomes an empty string, and
    // output that is not an array gives an empty list.
    static QStringList jsonStrings(const QByteArray& out) {
        QStringList list;
        for (const QJsonValue& v : QJsonDocument::fromJson(out).array())
            list.append(v.toString());
        return list;
    }
};

// Every row of the language-file edge cases, in one file each way it may be encoded.
TEST_F(CliLangTest, JsonReproducesTheEdgeCasesInEveryEncoding) {
    // Cases covered: STR14 still counts despite leading spaces, text from /#/ on is dropped, the ¶
    // marks keep the spaces so STR44 gives " / ", a bare ¶ gives an empty entry, and a repeated
    // STR15 keeps its last value, B.
    const QString lines =
        QStringLiteral("STR12 = Hello\nSTR20=Hello\nSTR5=Hi\nSTR1000 = x\nSTR-1 = x\nstr13 = x\n  STR14 = x\n"
                       "STR9 = None /#/ shown when nothing is open\nSTR10 = /#/ note\nSTR44 =\u00B6 / "
                       "\u00B6\nSTR43 =\u00B6\n"
                       "STR15 = A\nSTR15 = B\n");
    // Builds UTF-16LE by hand after its byte-order mark, low byte then high byte of each code
    // unit; every character here fits one unit.
    QByteArray utf16("\xFF\xFE");
    for (const QChar c : lines)
        utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    const QByteArray encodings[] = {lines.toUtf8(), QByteArray("\xEF\xBB\xBF") + lines.toUtf8(), utf16};

    // The defaults are loaded first, then each accepted line is applied in file order.
    TextTable expected;
    expected.LoadDefaultTexts();
    expected.set(12, QStringLiteral("Hello"));
    expected.set(2, QStringLiteral("Hello"));
    expected.set(14, QStringLiteral("x"));
    expected.set(9, QStringLiteral("None"));
    expected.set(44, QStringLiteral(" / "));
    expected.set(43, QString());
    expected.set(15, QStringLiteral("B"));

    for (const QByteArray& bytes : encodings) {
        const test::CliResult result =
            test::runCli({QStringLiteral("lang"), QStringLiteral("--json"), write(bytes)});
        ASSERT_EQ(result.exitCode, 0) << result.err.constData();
        const QStringList entries = jsonStrings(result.out);
        // The JSON array holds all 1000 entries, unchanged defaults included.
        ASSERT_EQ(entries.size(), 1000);
        EXPECT_EQ(entries, expected.entries());
        // Lines 3, 4, 5, 6 and 9 were skipped and named.
        for (const char* line : {":3:", ":4:", ":5:", ":6:", ":9:"})
            EXPECT_TRUE(result.err.contains(line)) << line << "\n" << result.err.constData();
        EXPECT_FALSE(result.err.contains(":1:"));
    }
}

// A translator hears only of entry lines that set nothing, not of comments and headings.
TEST_F(CliLangTest, NamesOnlyFailedEntryLines) {
    const test::CliResult result =
        test::runCli({QStringLiteral("lang"), write("; Main window\n\nHeading without a mark\nSTR12 = "
                                                    "Ciao\nSTR12 Hello\nstr13 = x\n; STR14 = y\n")});
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    // Only the two malformed entry lines, 5 and 6, give a message; comments, the blank line, the
    // heading and the commented-out STR14 give none.
    EXPECT_EQ(result.err.count('\n'), 2) << result.err.constData();
    EXPECT_TRUE(result.err.contains(":5: skipped")) << result.err.constData();
    EXPECT_TRUE(result.err.contains(":6: skipped")) << result.err.constData();
}

TEST_F(CliLangTest, EveryShippedLanguageFileSkipsNoLine) {
    const QDir shipped(QStringLiteral(ZZ_SOURCE_DIR "/data/LANGUAGE"));
    const QStringList files = shipped.entryList({QStringLiteral("*.lng")}, QDir::Files);
    // An empty list would let the loop pass without checking anything, so at least one file must
    // be found.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        const test::CliResult result = test::runCli({QStringLiteral("lang"), shipped.filePath(name)});
        EXPECT_EQ(result.exitCode, 0) << name.toStdString();
        EXPECT_TRUE(result.err.isEmpty()) << name.toStdString() << ": " << result.err.constData();
    }
}

TEST_F(CliLangTest, PlainOutputListsOnlyChangedEntriesAsLinesThatReadBack) {
    const test::CliResult result = test::runCli(
        {QStringLiteral("lang"), write("STR12 = Ciao\nSTR44 =\xC2\xB6 - \xC2\xB6\nSTR0 = Begin\n")});
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    // Only entries 12 and 44 are printed; STR44 gets a space after = that the input lacked, and
    // the ¶ marks stay so the inner spaces survive a reread.
    EXPECT_EQ(result.out, QByteArray("STR12 = Ciao\nSTR44 = \xC2\xB6 - \xC2\xB6\n"));

    // The printed lines, read as a language file, give the same table.
    const test::CliResult again = test::runCli({QStringLiteral("lang"), write(result.out)});
    EXPECT_EQ(again.out, result.out);
}

TEST_F(CliLangTest, MissingFileAndBadUsageFail) {
    const test::CliResult missing =
        test::runCli({QStringLiteral("lang"), dir.filePath(QStringLiteral("none.lng"))});
    // Only a non-zero status is required here, not a particular code.
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_TRUE(missing.err.contains("none.lng")) << missing.err.constData();
    EXPECT_NE(test::runCli({QStringLiteral("lang")}).exitCode, 0);
    EXPECT_NE(test::runCli({QStringLiteral("nonsense")}).exitCode, 0);
}

TEST_F(CliLangTest, HelpAndVersion) {
    const test::CliResult help = test::runCli({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("lang"));
    const test::CliResult version = test::runCli({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.contains("1.002"));
}

} // namespace
} // namespace zz
