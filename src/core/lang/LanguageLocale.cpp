#include "core/lang/LanguageLocale.h"

#include <QHash>

namespace zz {

namespace {

// Every name of every language Qt knows, folded to lower case, built once. A language's own
// name varies with the country ("español de España", "español"), so every locale adds its own.
const QHash<QString, QLocale::Language>& languagesByName() {
    static const QHash<QString, QLocale::Language> names = [] {
        QHash<QString, QLocale::Language> byName;
        const QList<QLocale> locales =
            QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
        for (const QLocale& locale : locales) {
            const QLocale::Language language = locale.language();
            if (language == QLocale::C || language == QLocale::AnyLanguage)
                continue;
            byName.insert(QLocale::languageToString(language).toCaseFolded(), language);
            byName.insert(locale.nativeLanguageName().toCaseFolded(), language);
        }
        return byName;
    }();
    return names;
}

} // namespace

std::optional<QLocale::Language> languageNamed(const QString& name) {
    const auto found = languagesByName().constFind(name.trimmed().toCaseFolded());
    if (name.trimmed().isEmpty() || found == languagesByName().constEnd())
        return std::nullopt;
    return *found;
}

std::optional<QString> languageForLocale(const QStringList& names, const QLocale& locale) {
    for (const QString& name : names) {
        if (languageNamed(name) == locale.language())
            return name;
    }
    return std::nullopt;
}

} // namespace zz
