/*
 * Tests how the language folder becomes a paged list of choices. languageFileNames lists and sorts
 * the .lng files, languageChoices falls back to English.lng when there are none, and languagePage
 * turns the choices and a page number into a LanguagePageView of six slots. That view carries the
 * page label, the selected label, the page buttons and each slot's name and flag. The label texts
 * come from a TextTable, and flagPicture picks each slot's picture. Smaller helpers cover the page
 * count, slot lookup, page buttons and the change question.
 */
#include "core/options/LanguageList.h"

#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zz {
namespace {

// Each test gets a fresh temporary folder and a TextTable holding the built-in English texts,
// which the expected labels are spelled in.
class LanguageFolderTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TextTable english;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        english.LoadDefaultTexts();
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    // Every language file gets the same one-entry body, so only the file's name, kind and
    // permissions decide whether it is listed.
    void addFile(const QString& name) { test::writeFile(path(name), "STR0 = x\r\n"); }
    void addFiles(const QStringList& names) {
        for (const QString& name : names)
            addFile(name);
    }
};

// Seven files at six slots a page give two pages: A to F on page 1 and G alone on page 2.
TEST_F(LanguageFolderTest, SevenFilesMakeTwoPages) {
    addFiles({"A.lng", "B.lng", "C.lng", "D.lng", "E.lng", "F.lng", "G.lng"});
    const QStringList entries = languageChoices(dir.path());
    ASSERT_EQ(entries.size(), 7);

    // The last argument is the name of the language in use, and it ends up after the
    // selected-language prefix.
    const LanguagePageView first = languagePage(entries, 1, english, dir.path(), QStringLiteral("English"));
    EXPECT_EQ(first.pageCount, 2);
    EXPECT_EQ(first.pageLabel, QStringLiteral("Page 1 / 2"));
    EXPECT_EQ(first.selectedLabel, QStringLiteral("Selected Language : English"));
    EXPECT_FALSE(first.previousVisible);
    EXPECT_TRUE(first.nextVisible);
    ASSERT_EQ(first.languages.size(), 6);
    EXPECT_EQ(first.languages[0].name, QStringLiteral("A"));
    EXPECT_EQ(first.languages[5].name, QStringLiteral("F"));

    const LanguagePageView second = languagePage(entries, 2, english, dir.path(), QStringLiteral("English"));
    EXPECT_EQ(second.pageLabel, QStringLiteral("Page 2 / 2"));
    EXPECT_TRUE(second.previousVisible);
    EXPECT_FALSE(second.nextVisible);
    ASSERT_EQ(second.languages.size(), 1);
    EXPECT_EQ(second.languages[0].name, QStringLiteral("G"));
}

// Exactly six files fill one page, so both page buttons stay hidden.
TEST_F(LanguageFolderTest, SixFilesMakeOnePageWithoutPageButtons) {
    addFiles({"A.lng", "B.lng", "C.lng", "D.lng", "E.lng", "F.lng"});
    const LanguagePageView page =
        languagePage(languageChoices(dir.path()), 1, english, dir.path(), QStringLiteral("B"));
    EXPECT_EQ(page.pageCount, 1);
    EXPECT_EQ(page.pageLabel, QStringLiteral("Page 1 / 1"));
    EXPECT_FALSE(page.previousVisible);
    EXPECT_FALSE(page.nextVisible);
    EXPECT_EQ(page.languages.size(), 6);
}

// Only plain files the user can write are listed, and they must have a name before ".lng". Hidden
// files are kept. The read-only file, the folder, the symbolic link, ".lng", the ".bak" copy and
// the text files are all left out.
TEST_F(LanguageFolderTest, ListsPlainWritableFilesHiddenOnesIncluded) {
    addFiles({"Italiano.lng", ".Hidden.lng", "Locked.lng", "notes.txt", "English.lng.bak", "lng"});
    ASSERT_TRUE(QFile::setPermissions(path("Locked.lng"), QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                              QFileDevice::ReadOther));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Folder.lng")));
    ASSERT_TRUE(QFile::link(path("Italiano.lng"), path("Link.lng")));
    addFile(QStringLiteral(".lng")); // no language name

    EXPECT_EQ(languageFileNames(dir.path()), (QStringList{".Hidden.lng", "Italiano.lng"}));
}

#ifndef Q_OS_WIN
// On file systems that tell case apart, the upper-case ".LNG" file is not listed; only the
// lower-case suffix counts.
TEST_F(LanguageFolderTest, OnlyTheSpellingTheLoaderOpensIsListed) {
    addFiles({"Deutsch.LNG", "Italiano.lng"});
    EXPECT_EQ(languageFileNames(dir.path()), QStringList{"Italiano.lng"});
}
#endif

// Names are ordered as if all were one case, so "alpha" comes before "Deutsch" and "italiano"
// before "Zulu".
TEST_F(LanguageFolderTest, SortsWithoutRegardToCase) {
    addFiles({"italiano.lng", "Zulu.lng", "English.lng", "alpha.lng", "Deutsch.lng", "francais.lng"});
    EXPECT_EQ(languageFileNames(dir.path()), (QStringList{"alpha.lng", "Deutsch.lng", "English.lng",
                                                          "francais.lng", "italiano.lng", "Zulu.lng"}));
}

// Accented initials sort by their letter, not after Z as their code points would.
TEST_F(LanguageFolderTest, SortsByTheAlphabetOfTheUsersLocale) {
    // The default locale is saved here and put back at the end, so the locales set by the loop do
    // not leak into later tests.
    const QLocale before;
    for (const char* locale : {"en_GB", "cs_CZ", "de_DE"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        // The same six names are written on each round, so the folder and the expected list stay
        // the same under every locale. Only the sort order is checked.
        addFiles({QStringLiteral("Español.lng"), QStringLiteral("Dansk.lng"), QStringLiteral("Čeština.lng"),
                  QStringLiteral("Ελληνικά.lng"), QStringLiteral("deutsch.lng"),
                  QStringLiteral("Íslenska.lng")});
        EXPECT_EQ(languageFileNames(dir.path()),
                  (QStringList{QStringLiteral("Čeština.lng"), QStringLiteral("Dansk.lng"),
                               QStringLiteral("deutsch.lng"), QStringLiteral("Español.lng"),
                               QStringLiteral("Íslenska.lng"), QStringLiteral("Ελληνικά.lng")}))
            << locale;
    }
    QLocale::setDefault(before);
}

// A folder with no language files still offers English.lng. Its slot shows "English" with an empty
// flag path, because the folder holds no flag picture.
TEST_F(LanguageFolderTest, WithoutLanguageFilesEnglishIsTheOneChoice) {
    addFile(QStringLiteral("readme.txt"));
    EXPECT_TRUE(languageFileNames(dir.path()).isEmpty());
    const QStringList entries = languageChoices(dir.path());
    EXPECT_EQ(entries, QStringList{"English.lng"});

    const LanguagePageView page = languagePage(entries, 1, english, dir.path(), QStringLiteral("English"));
    EXPECT_EQ(page.pageLabel, QStringLiteral("Page 1 / 1"));
    EXPECT_FALSE(page.previousVisible);
    EXPECT_FALSE(page.nextVisible);
    ASSERT_EQ(page.languages.size(), 1);
    EXPECT_EQ(page.languages[0].name, QStringLiteral("English"));
    EXPECT_TRUE(page.languages[0].flagPath.isEmpty());

    // A folder that does not exist gives the same single English choice.
    EXPECT_EQ(languageChoices(dir.filePath(QStringLiteral("missing"))), QStringList{"English.lng"});
}

// Paging arithmetic over `count` entries named L1.lng, L2.lng, ...
struct PagingCase {
    int count;
    int page;
    int pageCount;
    bool previousVisible;
    bool nextVisible;
    int firstShown; // number of the first language on the page, 0 when none
    int shown;
    const char* label;
};

class LanguagePagingTest : public ::testing::TestWithParam<PagingCase> {};

TEST_P(LanguagePagingTest, FollowsTheSixSlotPages) {
    const PagingCase& c = GetParam();
    QStringList entries;
    for (int i = 1; i <= c.count; ++i)
        entries.append(QStringLiteral("L%1.lng").arg(i));
    TextTable english;
    english.LoadDefaultTexts();

    // The folder does not exist, so only names and paging are checked here, not flags.
    const LanguagePageView view =
        languagePage(entries, c.page, english, QStringLiteral("/nonexistent"), "L1");
    EXPECT_EQ(view.pageCount, c.pageCount);
    EXPECT_EQ(view.previousVisible, c.previousVisible);
    EXPECT_EQ(view.nextVisible, c.nextVisible);
    EXPECT_EQ(view.pageLabel, QString::fromLatin1(c.label));
    ASSERT_EQ(view.languages.size(), c.shown);
    for (int k = 0; k < c.shown; ++k)
        EXPECT_EQ(view.languages[k].name, QStringLiteral("L%1").arg(c.firstShown + k));
}

// For example, 13 entries on page 3 give three pages, no next button, and only L13 shown. A page
// past the end is clamped, so page 5 of 7 entries draws page 2 with L7. Zero entries give zero
// pages but still label the page as 1.
INSTANTIATE_TEST_SUITE_P(Table, LanguagePagingTest,
                         ::testing::Values(PagingCase{1, 1, 1, false, false, 1, 1, "Page 1 / 1"},
                                           PagingCase{5, 1, 1, false, false, 1, 5, "Page 1 / 1"},
                                           PagingCase{12, 2, 2, true, false, 7, 6, "Page 2 / 2"},
                                           PagingCase{13, 1, 3, false, true, 1, 6, "Page 1 / 3"},
                                           PagingCase{13, 2, 3, true, true, 7, 6, "Page 2 / 3"},
                                           PagingCase{13, 3, 3, true, false, 13, 1, "Page 3 / 3"},
                                           // a page past the end draws the last page
                                           PagingCase{7, 5, 2, true, false, 7, 1, "Page 2 / 2"},
                                           // no entry at all: nothing to page through
                                           PagingCase{0, 1, 0, false, false, 0, 0, "Page 1 / 0"}));

// The page count is the number of entries divided by six, rounded up. For example, 37 entries give
// 6 full pages plus one more, so 7.
TEST(LanguagePagesTest, PageCountHoldsEveryLanguage) {
    const int expected[][2] = {{0, 0}, {1, 1}, {6, 1}, {7, 2}, {12, 2}, {13, 3}, {36, 6}, {37, 7}};
    for (const auto& [count, pages] : expected)
        EXPECT_EQ(languagePageCount(count), pages) << count;
}

// entryAtSlot takes a page and a slot numbered from 1 and returns the entry at index (page - 1) *
// 6 + slot - 1. For page 2, slot 1 that is index 6, "G.lng". Slot 0, slot 7, page 0 and slots past
// the last entry give no entry.
TEST(LanguagePagesTest, SlotsAddressTheEntriesOfTheirPage) {
    const QStringList entries{"A.lng", "B.lng", "C.lng", "D.lng", "E.lng", "F.lng", "G.lng"};
    EXPECT_EQ(entryAtSlot(entries, 1, 1), QStringLiteral("A.lng"));
    EXPECT_EQ(entryAtSlot(entries, 1, 6), QStringLiteral("F.lng"));
    EXPECT_EQ(entryAtSlot(entries, 2, 1), QStringLiteral("G.lng"));
    EXPECT_EQ(entryAtSlot(entries, 2, 2), std::nullopt);
    EXPECT_EQ(entryAtSlot(entries, 1, 0), std::nullopt);
    EXPECT_EQ(entryAtSlot(entries, 1, 7), std::nullopt);
    EXPECT_EQ(entryAtSlot(entries, 0, 1), std::nullopt);
    EXPECT_EQ(languageNameOfEntry(QStringLiteral("Italiano.lng")), QStringLiteral("Italiano"));
}

// The next button stops at the last page and the previous button stops at page 1, so the page
// number never leaves 1..pageCount.
TEST(LanguagePagesTest, PageButtonsStayWithinThePages) {
    EXPECT_EQ(nextLanguagePage(1, 2), 2);
    EXPECT_EQ(nextLanguagePage(2, 2), 2);
    EXPECT_EQ(nextLanguagePage(1, 1), 1);
    EXPECT_EQ(previousLanguagePage(2), 1);
    EXPECT_EQ(previousLanguagePage(1), 1);
}

// Texts 42, 43 and 44 supply the selected-language prefix and the two parts around the page
// number. Here that gives "Pagina " + 2 + " di " + 2.
TEST(LanguagePagesTest, PageIsDrawnInTheLanguageOfTheTable) {
    TextTable italian;
    italian.LoadDefaultTexts();
    italian.set(42, QStringLiteral("Lingua selezionata : "));
    italian.set(43, QStringLiteral("Pagina "));
    italian.set(44, QStringLiteral(" di "));
    const QStringList entries{"A.lng", "B.lng", "C.lng", "D.lng", "E.lng", "F.lng", "Italiano.lng"};

    const LanguagePageView view =
        languagePage(entries, 2, italian, QStringLiteral("/nonexistent"), "Italiano");
    EXPECT_EQ(view.page, 2);
    EXPECT_EQ(view.pageLabel, QStringLiteral("Pagina 2 di 2"));
    EXPECT_EQ(view.selectedLabel, QStringLiteral("Lingua selezionata : Italiano"));
}

// The question is text 54, the old name, text 55, the new name and text 56 joined in that order,
// as the "<a|b>" case shows.
TEST(LanguagePagesTest, AsksWithTheOldAndTheNewLanguage) {
    TextTable texts;
    texts.LoadDefaultTexts();
    EXPECT_EQ(languageChangeQuestion(texts, QStringLiteral("English"), QStringLiteral("Italiano")),
              QStringLiteral("Do you want to change the Language from English to Italiano?"));
    texts.set(54, QStringLiteral("<"));
    texts.set(55, QStringLiteral("|"));
    texts.set(56, QStringLiteral(">"));
    EXPECT_EQ(languageChangeQuestion(texts, QStringLiteral("a"), QStringLiteral("b")),
              QStringLiteral("<a|b>"));
}

// A file name ending in '/' is made as a folder, so the case can check that a folder named like a
// flag is not used.
struct FlagCase {
    const char* name;
    QStringList files; // present in the folder
    const char* flag;  // the picture shown, empty when the flag is hidden
};

class FlagPictureTest : public LanguageFolderTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(FlagPictureTest, OwnFlagElseDefaultElseNone) {
    const FlagCase& c = GetParam();
    for (const QString& file : c.files) {
        if (file.endsWith(u'/'))
            ASSERT_TRUE(QDir(dir.path()).mkdir(file.chopped(1)));
        else
            addFile(file);
    }
    // An empty flag in the case means flagPicture must return an empty string.
    const QString expected = *c.flag ? QDir(dir.path()).filePath(QString::fromLatin1(c.flag)) : QString();
    // Separators are made uniform first, so a path with backslashes on Windows still compares
    // equal.
    EXPECT_EQ(QDir::fromNativeSeparators(flagPicture(dir.path(), QString::fromLatin1(c.name))), expected);
}

// Each case checks the rule in order: the language's own .bmp is used first, then DefaultFlag.bmp,
// and otherwise no picture. A folder named Deutsch.bmp does not count as a picture.
INSTANTIATE_TEST_SUITE_P(
    Table, FlagPictureTest,
    ::testing::Values(FlagCase{"Italiano", {"Italiano.bmp", "DefaultFlag.bmp"}, "Italiano.bmp"},
                      FlagCase{"Italiano", {"Italiano.bmp"}, "Italiano.bmp"},
                      FlagCase{"Deutsch", {"Italiano.bmp", "DefaultFlag.bmp"}, "DefaultFlag.bmp"},
                      FlagCase{"Deutsch", {"Deutsch.bmp/", "DefaultFlag.bmp"}, "DefaultFlag.bmp"},
                      FlagCase{"Deutsch", {"Italiano.bmp"}, ""}, FlagCase{"Deutsch", {}, ""}));

// Deutsch sorts first and has no picture of its own, so it gets the default flag. Italiano gets
// its own.
TEST_F(LanguageFolderTest, SlotsCarryTheirFlags) {
    addFiles({"Deutsch.lng", "Italiano.lng", "Italiano.bmp", "DefaultFlag.bmp"});
    const LanguagePageView view =
        languagePage(languageChoices(dir.path()), 1, english, dir.path(), "Deutsch");
    ASSERT_EQ(view.languages.size(), 2);
    EXPECT_EQ(QDir::fromNativeSeparators(view.languages[0].flagPath), path("DefaultFlag.bmp"));
    EXPECT_EQ(QDir::fromNativeSeparators(view.languages[1].flagPath), path("Italiano.bmp"));
}

} // namespace
} // namespace zz
