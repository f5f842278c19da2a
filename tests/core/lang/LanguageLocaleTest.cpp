/*
 * Tests languageNamed, which maps a language file's name to a QLocale language, matching the
 * language's own name or its English name without regard to case and giving nothing otherwise. It
 * also tests languageForLocale, which picks from a list the name whose language is the locale's
 * language, so de_CH picks Deutsch, and nothing when no name matches or the list is empty.
 */
#include "core/lang/LanguageLocale.h"

#include <gtest/gtest.h>

namespace zz {
namespace {

TEST(LanguageLocaleTest, AFileIsNamedAfterItsLanguageInItsOwnWordsOrInEnglish) {
    const std::pair<const char*, QLocale::Language> cases[] = {
        {"Deutsch", QLocale::German},   {"Español", QLocale::Spanish}, {"Français", QLocale::French},
        {"Italiano", QLocale::Italian}, {"English", QLocale::English}, {"german", QLocale::German},
        {"ITALIANO", QLocale::Italian}, {"Polski", QLocale::Polish},   {"Nederlands", QLocale::Dutch},
    };
    for (const auto& [name, language] : cases)
        EXPECT_EQ(languageNamed(QString::fromUtf8(name)), language) << name;
    // Deutsch2 shows that the whole name must match, not just its start.
    for (const char* none : {"", "Klingonisch", "Deutsch2", "DefaultFlag"})
        EXPECT_FALSE(languageNamed(QString::fromUtf8(none))) << none;
}

TEST(LanguageLocaleTest, TheFileOfTheLocalesLanguageIsChosenElseNone) {
    const QStringList names = {QStringLiteral("Deutsch"), QStringLiteral("English"),
                               QStringLiteral("Italiano")};
    EXPECT_EQ(languageForLocale(names, QLocale(QStringLiteral("de_CH"))), QStringLiteral("Deutsch"));
    EXPECT_EQ(languageForLocale(names, QLocale(QStringLiteral("en_US"))), QStringLiteral("English"));
    EXPECT_FALSE(languageForLocale(names, QLocale(QStringLiteral("fr_FR"))));
    EXPECT_FALSE(languageForLocale({}, QLocale(QStringLiteral("de_DE"))));
}

} // namespace
} // namespace zz
