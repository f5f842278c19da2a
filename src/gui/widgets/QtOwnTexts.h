#pragma once

#include <QString>
#include <memory>

class QTranslator;

namespace zz {

// Qt's own texts (the file chooser with its buttons and columns, the standard buttons) in the
// program's language: the qtbase translation that Qt ships (Debian: qt6-translations-l10n),
// installed into the application while this lives and replaced at every change of language.
// English, or a language Qt has no translation for, leaves Qt's own English.
class QtOwnTexts {
public:
    QtOwnTexts();
    ~QtOwnTexts();
    QtOwnTexts(const QtOwnTexts&) = delete;
    QtOwnTexts& operator=(const QtOwnTexts&) = delete;

    // Follows the language of the language file `languageName`; true when Qt's texts are now in it.
    bool follow(const QString& languageName);

private:
    void remove();

    std::unique_ptr<QTranslator> m_translator;
};

} // namespace zz
