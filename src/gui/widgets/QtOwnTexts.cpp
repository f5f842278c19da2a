/*
 * Owns at most one installed qtbase translator: follow removes the old one, then loads and
 * installs one for the language of the named language file; the destructor uninstalls it.
 */
#include "gui/widgets/QtOwnTexts.h"

#include "core/lang/LanguageLocale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace zz {

QtOwnTexts::QtOwnTexts() = default;

QtOwnTexts::~QtOwnTexts() {
    remove();
}

void QtOwnTexts::remove() {
    // Uninstalled before reset deletes it, so the application is not left with a deleted
    // translator.
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
    m_translator.reset();
}

bool QtOwnTexts::follow(const QString& languageName) {
    remove();
    const std::optional<QLocale::Language> language = languageNamed(languageName);
    if (!language || *language == QLocale::English)
        return false;
    auto translator = std::make_unique<QTranslator>();
    // A failed load returns false with nothing installed.
    if (!translator->load(QLocale(*language), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    m_translator = std::move(translator);
    return true;
}

} // namespace zz
