/*
 * Checks the language files shipped with the program against the table of built-in English texts.
 * It checks which entries each file sets, that no entry line is rejected, that translations are
 * not mostly English, that certain wordings are gone, that the flags match the default picture,
 * and that the build copies the folder. Entries are found by filling a table with a sentinel,
 * loading the file over it, and seeing which entries changed. LanguageFileReport gives the count
 * of applied lines and the skipped lines with their reasons.
 */
#include "core/lang/AddedTexts.h"
#include "core/lang/TextTable.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace zz {
namespace {

const QString kEnglishLng = QStringLiteral(ZZ_SOURCE_DIR "/data/LANGUAGE/English.lng");

// Every entry a window shows or a message says: the windows' index ranges of the string
// table, without the entries no window shows, plus the program's own messages.
QSet<int> entriesTheWindowsUse() {
    // Each pair is an inclusive range, so {0, 72} covers 73 entries.
    const int ranges[][2] = {{0, 72},    {89, 184},  {225, 226}, {244, 252},
                             {260, 261}, {264, 498}, {500, 517}, {600, 611}};
    QSet<int> indices;
    for (const auto& [first, last] : ranges) {
        for (int i = first; i <= last; ++i)
            indices.insert(i);
    }
    for (const AddedText& added : addedTexts())
        indices.insert(added.index);
    return indices;
}

QString expectedLine(int index, const QString& text) {
    // A text that is empty, or that begins or ends with a blank or control character, is wrapped
    // in ¶ marks in the proposed line, so its edge blanks can be seen in the failure message.
    const bool marked = text.isEmpty() || text.front().unicode() <= 32 || text.back().unicode() <= 32;
    return QStringLiteral("STR%1 = %2").arg(index).arg(marked ? u'\u00B6' + text + u'\u00B6' : text);
}

class ShippedLanguageFileTest : public ::testing::Test {
protected:
    TextTable english;
    void SetUp() override { english.LoadDefaultTexts(); }
};

// Loading English.lng over the defaults must leave every entry exactly as it was.
TEST_F(ShippedLanguageFileTest, EnglishFileChangesNothing) {
    TextTable table;
    table.LoadDefaultTexts();
    table.LoadLanguageFile(kEnglishLng);
    EXPECT_EQ(table.entries(), english.entries());
}

TEST_F(ShippedLanguageFileTest, EnglishFileSetsEveryShownEntryToItsEnglishText) {
    const QString sentinel = QStringLiteral("\u0001not set");
    TextTable table;
    table.LoadDefaultTexts();
    for (int i = 0; i < table.TextCount(); ++i)
        table.set(i, sentinel);

    const LanguageFileReport report = table.LoadLanguageFile(kEnglishLng);

    const QSet<int> expected = entriesTheWindowsUse();
    for (int i = 0; i < table.TextCount(); ++i) {
        if (expected.contains(i))
            EXPECT_EQ(table[i], english[i])
                << "English.lng needs the line: " << expectedLine(i, english[i]).toStdString();
        else
            EXPECT_EQ(table[i], sentinel) << "English.lng lists entry " << i << ", which no window shows";
    }
    // One line per entry, and every entry line applies.
    EXPECT_EQ(report.appliedLines, expected.size());
}

// Skipped line numbers count from 1, which is why line lineNumber - 1 of the decoded text is
// checked for the ';' comment mark.
TEST_F(ShippedLanguageFileTest, OnlyCommentLinesAreSkipped) {
    const QStringList lines = decodeTextLines(test::readFile(kEnglishLng));
    TextTable table;
    table.LoadDefaultTexts();
    const LanguageFileReport report = table.LoadLanguageFile(kEnglishLng);
    for (const SkippedLine& skipped : report.skipped) {
        ASSERT_LE(skipped.lineNumber, lines.size());
        const QString line = lines[skipped.lineNumber - 1];
        EXPECT_TRUE(line.startsWith(u';')) << "line " << skipped.lineNumber << ": " << line.toStdString()
                                           << " (" << skipped.reason.toStdString() << ")";
    }
}

// The entries a language file names: those it sets over a table that holds none of them.
QSet<int> entriesNamedBy(const QString& file, LanguageFileReport* report) {
    const QString sentinel = QStringLiteral("\u0001not set");
    TextTable table;
    table.LoadDefaultTexts();
    for (int i = 0; i < table.TextCount(); ++i)
        table.set(i, sentinel);
    *report = table.LoadLanguageFile(file);
    QSet<int> named;
    for (int i = 0; i < table.TextCount(); ++i) {
        if (table[i] != sentinel)
            named.insert(i);
    }
    return named;
}

// Every translation that ships names what English.lng names, and every one of its entry lines
// applies, so no window text it names falls back to English.
TEST_F(ShippedLanguageFileTest, EveryShippedFileCoversEveryEnglishEntry) {
    LanguageFileReport englishReport;
    const QSet<int> englishEntries = entriesNamedBy(kEnglishLng, &englishReport);
    const QDir shipped(QStringLiteral(ZZ_SOURCE_DIR "/data/LANGUAGE"));
    // Only plain files are taken, so a folder ending in .lng would not be checked.
    const QStringList files = shipped.entryList({QStringLiteral("*.lng")}, QDir::Files);
    ASSERT_TRUE(files.contains(QStringLiteral("English.lng")));
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QString path = shipped.filePath(name);
        // The file must start with the UTF-8 byte order mark.
        EXPECT_TRUE(test::readFile(path).startsWith("\xEF\xBB\xBF"));
        LanguageFileReport report;
        const QSet<int> named = entriesNamedBy(path, &report);
        for (const int index : englishEntries)
            EXPECT_TRUE(named.contains(index))
                << "needs STR" << index << " (" << english[index].toStdString() << ")";
        for (const SkippedLine& skipped : report.skipped)
            EXPECT_FALSE(skipped.entryLine)
                << "line " << skipped.lineNumber << ": " << skipped.reason.toStdString();

        if (name == QStringLiteral("English.lng"))
            continue;
        // A copy of English.lng with a few lines changed would leave the windows in English;
        // Modbus terms, numbers and OK may stay as they are.
        TextTable table;
        table.LoadDefaultTexts();
        table.LoadLanguageFile(path);
        QStringList stillEnglish;
        for (const int index : named) {
            // Only entries longer than 12 characters count as still in English, so short terms may
            // match. At most a tenth of the English entries may be unchanged.
            if (englishEntries.contains(index) && table[index] == english[index] &&
                english[index].size() > 12)
                stillEnglish.append(QStringLiteral("STR%1").arg(index));
        }
        EXPECT_LE(stillEnglish.size(), englishEntries.size() / 10) << stillEnglish.join(u' ').toStdString();
    }
}

// The file is loaded over the defaults, so any entry it does not name reads as English.
TextTable shippedTexts(const QString& language) {
    TextTable table;
    table.LoadDefaultTexts();
    table.LoadLanguageFile(QStringLiteral(ZZ_SOURCE_DIR "/data/LANGUAGE/") + language +
                           QStringLiteral(".lng"));
    return table;
}

// Wordings that read wrong in a language: every entry checked, so that none comes back.
TEST_F(ShippedLanguageFileTest, NoTranslationUsesAWordingThatReadsWrong) {
    struct Rule {
        const char* language;
        QRegularExpression wrong;
        const char* why;
    };
    // Each rule is searched for in every used entry of that language, and a match fails with the
    // rule's reason.
    const Rule rules[] = {
        {"Deutsch", QRegularExpression(QStringLiteral("Umsetzungstabelle")),
         "the dialog is the Übersetzungstabelle"},
        {"Deutsch", QRegularExpression(QStringLiteral("Freigegebene Funktionen")),
         "the dialog is Aktivierte Funktionen"},
        {"Deutsch", QRegularExpression(QStringLiteral("^Mnemonic$")), "left in English"},
        {"Español", QRegularExpression(QStringLiteral("¿[^?]*$")), "opens ¿ and never closes it"},
        {"Español", QRegularExpression(QStringLiteral("un blanco")), "a blank is un espacio"},
        {"Français", QRegularExpression(QStringLiteral("un blanc|parité (autre que )?Aucune")),
         "une espace; the list shows NONE"},
        {"Français", QRegularExpression(QStringLiteral("[^\\s!]!!")), "a space goes before !!"},
        {"Italiano", QRegularExpression(QStringLiteral("%\\d righe")), "1 righe: the number must agree"},
        {"Italiano", QRegularExpression(QStringLiteral("riservato da")), "riservato a Windows"},
    };
    for (const Rule& rule : rules) {
        const TextTable table = shippedTexts(QString::fromUtf8(rule.language));
        for (const int i : entriesTheWindowsUse()) {
            // Text 54 is the first part of a question that text 56 ends.
            if (i == 54 && table[56].contains(u'?'))
                continue;
            EXPECT_FALSE(rule.wrong.match(table[i]).hasMatch())
                << rule.language << " STR" << i << " = " << table[i].toStdString() << ": " << rule.why;
        }
    }
}

TEST_F(ShippedLanguageFileTest, TheCorrectedWordingsRead) {
    const struct {
        const char* language;
        int index;
        const char* text;
    } cases[] = {
        {"Deutsch", 316, "Änderungen verwerfen und schließen?"},
        {"Deutsch", 54, "Sprache von "},
        {"Deutsch", 55, " auf "},
        {"Deutsch", 56, " umstellen?"},
        {"Deutsch", 650, "Aus &Bank-Datei erstellen"},
        {"Deutsch", 652, "Bank-Datei als Ausgangspunkt wählen…"},
        {"Deutsch", 175, "Kürzel"},
        {"Deutsch", 506, "Kürzel"},
        {"Español", 184, "Confirme la eliminación de la fila número "},
        {"Español", 92, "Modo de enrutamiento"},
        {"Español", 106, "Sin trama TCP al agotarse el tiempo de espera RTU"},
        {"Français", 99, "Adresse IP"},
        {"Français", 101, "Passerelle"},
        {"Français", 178, " !! Le Slave ID TCP doit être compris entre 1 et 247"},
        {"Italiano", 650, "Partire da un &file banco"},
        {"Italiano", 652, "Scegliere il file banco…"},
        {"Italiano", 623, "Il nome %1 è riservato a Windows."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shippedTexts(QString::fromUtf8(c.language))[c.index], QString::fromUtf8(c.text))
            << c.language << " STR" << c.index;
    // The German question puts its mark after the row number; the Spanish ones use the same tense.
    EXPECT_TRUE(shippedTexts(QStringLiteral("Deutsch"))[184].endsWith(
        QStringLiteral("%1 wirklich gelöscht werden?")));
    for (int index : {654, 655, 656})
        EXPECT_TRUE(shippedTexts(QStringLiteral("Español"))[index].startsWith(QStringLiteral("No se ha")))
            << index;
    EXPECT_TRUE(
        shippedTexts(QStringLiteral("Français"))[660].contains(QStringLiteral("ne dispose d'aucun moyen")));
}

TEST_F(ShippedLanguageFileTest, EveryShippedLanguageHasAFlagPictureLikeTheDefault) {
    const QDir shipped(QStringLiteral(ZZ_SOURCE_DIR "/data/LANGUAGE"));
    const QByteArray defaultFlag = test::readFile(shipped.filePath(QStringLiteral("DefaultFlag.bmp")));
    // The file must be at least 54 bytes long, so that comparing the first 54 bytes compares whole
    // leading blocks, not shorter ones.
    ASSERT_GE(defaultFlag.size(), 54);
    for (const QString& language : {QStringLiteral("Italiano"), QStringLiteral("Deutsch"),
                                    QStringLiteral("Fran\u00E7ais"), QStringLiteral("Espa\u00F1ol")}) {
        const QByteArray flag = test::readFile(shipped.filePath(language + QStringLiteral(".bmp")));
        // Same size, depth and header as the default flag: only the pixels differ.
        ASSERT_EQ(flag.size(), defaultFlag.size()) << language.toStdString();
        EXPECT_EQ(flag.left(54), defaultFlag.left(54)) << language.toStdString();
        // Equal size and leading bytes but different contents mean each flag is its own picture in
        // the same format.
        EXPECT_NE(flag, defaultFlag) << language.toStdString();
    }
}

TEST_F(ShippedLanguageFileTest, HasAByteOrderMarkSoEveryReaderTakesItAsUtf8) {
    EXPECT_TRUE(test::readFile(kEnglishLng).startsWith("\xEF\xBB\xBF"));
}

// The files beside the built program must match the source bytes exactly, and the source must not
// be empty.
TEST_F(ShippedLanguageFileTest, BuildCopiesTheLanguageFolderBesideTheProgram) {
    for (const char* name : {"English.lng", "DefaultFlag.bmp"}) {
        const QByteArray source = test::readFile(QStringLiteral(ZZ_SOURCE_DIR "/data/LANGUAGE/") + name);
        ASSERT_FALSE(source.isEmpty()) << name;
        EXPECT_EQ(test::readFile(test::binDir() + QStringLiteral("/LANGUAGE/") + name), source) << name;
    }
}

} // namespace
} // namespace zz
